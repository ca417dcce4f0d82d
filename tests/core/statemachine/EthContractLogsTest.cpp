// What the per-swap contract's logs and a token's transfer logs tell, as the node writes them.

#include "core/statemachine/swaps/coinswap/v1/EthContractLogs.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::ethereum::web3::TransactionLog;
using namespace core::statemachine::swaps::coinswap::v1::ethcontract;
using boost::multiprecision::uint256_t;

const std::string kContract = "0x5fbdb2315678afecb367f032d93f642f64180aa3";
const std::string kToken = "0xe7f1725e7734ce288f8367e1bb143e90bb3f0512";
const std::string kPayee = "0x70997970c51812dc3a010c7d01b50e0d17dc79c8";

std::string Word(const std::string& address) {
    return "0x000000000000000000000000" + address.substr(2);
}

TransactionLog Log(const std::string& address, std::vector<std::string> topics, const std::string& data,
                   const std::string& tx, const std::string& block, const std::string& index, bool removed = false) {
    TransactionLog log;
    log.address = address;
    log.topics = std::move(topics);
    log.data = data;
    log.transactionHash = tx;
    log.blockNumber = block;
    log.logIndex = index;
    log.removed = removed;
    return log;
}

std::vector<uint8_t> Secret() {
    return std::vector<uint8_t>(32, 0x5a);
}

std::string SecretHash() {
    const auto digest = core::crypto::Sha256(Secret());
    return utils::ToHex(std::vector<uint8_t>(digest.begin(), digest.end()));
}

// The first logged call is found by its position on the chain, whatever order the node lists
// the logs in; logs a reorganisation took back, of another contract or of another event, and
// logs without a position are no calls.
TEST(EthContractLogs, CallsComeInChainOrderAndOnlyTheContractsOwnLiveEventsCount) {
    const std::string secret = "0x" + utils::ToHex(Secret());
    const std::vector<TransactionLog> logs = {
        Log(kContract, {kRefundedTopic}, "0x", "0xB3", "0x12", "0x0"),
        Log(kContract, {kRedeemedTopic}, secret, "0xA2", "0x11", "0x4"),
        Log(kContract, {kRefundedTopic}, "0x", "0xA1", "0x11", "0x3", true),
        Log("0x0000000000000000000000000000000000000001", {kRefundedTopic}, "0x", "0xC0", "0x10", "0x0"),
        Log(kContract, {kTransferTopic}, "0x", "0xD0", "0x10", "0x0"),
        Log("0x5FBDB2315678AFECB367F032D93F642F64180AA3", {kRefundedTopic}, "0x", "0xA0", "0x11", "0x2"),
        Log(kContract, {kRedeemedTopic}, secret, "0xE0", "not a number", "0x0"),
    };
    const auto calls = ContractCallsOf(logs, kContract);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].txid, "0xa0");
    EXPECT_FALSE(calls[0].redeem);
    EXPECT_EQ(calls[1].txid, "0xa2");
    EXPECT_TRUE(calls[1].redeem);
    EXPECT_EQ(calls[1].data, Secret());
    EXPECT_EQ(calls[2].txid, "0xb3");
    EXPECT_TRUE(ContractCallsOf({}, kContract).empty());
}

// Only a redeem whose data hashes to the hash lock shows the secret: refunds and redeems with
// other data are passed over, also when they come first.
TEST(EthContractLogs, TheSecretIsTheDataOfARedeemThatHashesToTheLock) {
    const std::vector<ContractCall> calls = {
        {"0x01", false, {}},
        {"0x02", true, std::vector<uint8_t>(32, 0x11)},
        {"0x03", true, std::vector<uint8_t>(31, 0x5a)},
        {"0x04", true, Secret()},
    };
    const auto revealed = RevealedSecretOf(calls, SecretHash());
    ASSERT_TRUE(revealed);
    EXPECT_EQ(revealed->txid, "0x04");
    EXPECT_EQ(revealed->secret, Secret());
    EXPECT_EQ(RevealedSecretOf(calls, "0x" + SecretHash())->txid, "0x04");
    EXPECT_FALSE(RevealedSecretOf({calls[0], calls[1], calls[2]}, SecretHash()));
    EXPECT_FALSE(RevealedSecretOf(calls, "not a hash"));
}

// The transfers of the one token from and to the named addresses are summed; other tokens,
// other senders or receivers, other events, removed logs and malformed amounts are not.
TEST(EthContractLogs, TokenTransfersCountOnlyTheTokenBetweenTheNamedAddresses) {
    const auto amount = [](unsigned value) {
        std::string hex = utils::ToHex(std::vector<uint8_t>{uint8_t(value >> 8), uint8_t(value)});
        return "0x" + std::string(64 - hex.size(), '0') + hex;
    };
    const std::string other = "0x0000000000000000000000000000000000000007";
    const std::vector<TransactionLog> logs = {
        Log(kToken, {kTransferTopic, Word(kContract), Word(kPayee)}, amount(300), "0x1", "0x1", "0x0"),
        Log(kToken, {kTransferTopic, Word(kContract), Word(kPayee)}, amount(200), "0x1", "0x1", "0x1"),
        Log(kToken, {kTransferTopic, Word(kContract), Word(other)}, amount(1000), "0x1", "0x1", "0x2"),
        Log(kToken, {kTransferTopic, Word(other), Word(kPayee)}, amount(1000), "0x1", "0x1", "0x3"),
        Log(other, {kTransferTopic, Word(kContract), Word(kPayee)}, amount(1000), "0x1", "0x1", "0x4"),
        Log(kToken, {kRedeemedTopic, Word(kContract), Word(kPayee)}, amount(1000), "0x1", "0x1", "0x5"),
        Log(kToken, {kTransferTopic, Word(kContract), Word(kPayee)}, amount(1000), "0x1", "0x1", "0x6", true),
        Log(kToken, {kTransferTopic, Word(kContract), Word(kPayee)}, "0x1234", "0x1", "0x1", "0x7"),
        Log(kToken, {kTransferTopic, Word(kContract)}, amount(1000), "0x1", "0x1", "0x8"),
    };
    EXPECT_EQ(TokenTransferred(logs, kToken, kContract, kPayee), uint256_t(500));
    EXPECT_EQ(TokenTransferred(logs, kToken, kContract, ""), uint256_t(1500));
    EXPECT_EQ(TokenTransferred(logs, kToken, "", kPayee), uint256_t(1500));
    EXPECT_EQ(TokenTransferred(logs, kToken, kPayee, ""), uint256_t(0));
    // A sum past the largest number stays there instead of wrapping to a small one.
    const std::string huge = "0x" + std::string(64, 'f');
    const std::vector<TransactionLog> twice = {
        Log(kToken, {kTransferTopic, Word(kContract), Word(kPayee)}, huge, "0x1", "0x1", "0x0"),
        Log(kToken, {kTransferTopic, Word(kContract), Word(kPayee)}, huge, "0x1", "0x1", "0x1"),
    };
    EXPECT_EQ(TokenTransferred(twice, kToken, kContract, kPayee), std::numeric_limits<uint256_t>::max());
}

}  // namespace
}  // namespace velkor::test
