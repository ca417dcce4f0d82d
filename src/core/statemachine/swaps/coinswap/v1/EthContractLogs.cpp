/*
 * Turns a node's raw log records into facts about a swap contract, with no network access or state
 * of its own. The small text helpers in the unnamed namespace bring addresses, topics and numbers
 * into one comparable form, and both log scans depend on them. Contract events go through
 * ContractCallsOf, whose ordered result is the input RevealedSecretOf searches for a preimage of
 * the secret hash. TokenTransferred stands apart and sums transfer logs directly. A log that is
 * malformed or does not match is skipped rather than reported, so an empty result or a zero sum
 * may also mean unreadable input.
 */
#include "core/statemachine/swaps/coinswap/v1/EthContractLogs.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/Crypto.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <tuple>

namespace velkor::core::statemachine::swaps::coinswap::v1::ethcontract {

using velkor::core::ethereum::web3::TransactionLog;
using boost::multiprecision::uint256_t;

const char* const kTransferTopic = "0xddf252ad1be2c89b69c2b068fc378daa952ba7f163c4a11628f55a4df523b3ef";

namespace {

// Lower case and no "0x", so that two spellings of the same hex text compare equal.
std::string LogHex(const std::string& text) {
    const std::string lower = velkor::utils::ToLower(text);
    return lower.rfind("0x", 0) == 0 ? lower.substr(2) : lower;
}

// The whole text must be hex that fits 64 bits: "0x1b4" gives 436, while "0x", a stray character
// or an overflow gives nothing. The prefix has to go first because from_chars does not accept it.
std::optional<uint64_t> LogQuantity(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::string digits = LogHex(*text);
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

bool LogAddressIs(const std::optional<std::string>& a, const std::string& b) {
    return a && LogHex(*a) == LogHex(b);
}

// An address as an indexed topic: left-padded to a word.
bool TopicHoldsAddress(const std::string& topic, const std::string& address) {
    // A word is 64 digits: 24 zeros, then the 40 of the address. The length checks come first so
    // that a shortened address cannot match.
    const std::string word = LogHex(topic);
    const std::string bare = LogHex(address);
    return word.size() == 64 && bare.size() == 40 && word.compare(0, 24, std::string(24, '0')) == 0 &&
           word.compare(24, 40, bare) == 0;
}

bool IsRemovedLog(const TransactionLog& log) {
    // A record without the flag counts as still on the chain.
    return log.removed.value_or(false);
}

}  // namespace

std::vector<ContractCall> ContractCallsOf(const std::vector<TransactionLog>& logs, const std::string& contract) {
    struct Positioned {
        uint64_t block;
        uint64_t index;
        ContractCall call;
    };
    std::vector<Positioned> found;
    for (const TransactionLog& log : logs) {
        if (IsRemovedLog(log) || !LogAddressIs(log.address, contract) || !log.topics || log.topics->empty()) {
            continue;
        }
        const std::string topic = LogHex(log.topics->front());
        const bool redeem = topic == LogHex(kRedeemedTopic);
        if (!redeem && topic != LogHex(kRefundedTopic)) {
            continue;
        }
        const auto block = LogQuantity(log.blockNumber);
        const auto index = LogQuantity(log.logIndex);
        // Without both numbers the call cannot be placed in order, and a guessed place could make
        // the wrong call the first.
        if (!block || !index) {
            continue;
        }
        ContractCall call;
        call.txid = velkor::utils::ToLower(log.transactionHash);
        call.redeem = redeem;
        // Unreadable data leaves the bytes empty but keeps the call, since its place in the order
        // still counts.
        if (log.data) {
            const std::string data = LogHex(*log.data);
            if (data.size() % 2 == 0 && velkor::utils::IsPlainHex(data)) {
                call.data = velkor::utils::FromHex(data);
            }
        }
        found.push_back({*block, *index, std::move(call)});
    }
    // Compared as numbers, not text: block "0x9" comes before "0x10", which a text comparison
    // would reverse.
    std::stable_sort(found.begin(), found.end(), [](const Positioned& a, const Positioned& b) {
        return std::tie(a.block, a.index) < std::tie(b.block, b.index);
    });
    std::vector<ContractCall> calls;
    calls.reserve(found.size());
    for (Positioned& entry : found) {
        calls.push_back(std::move(entry.call));
    }
    return calls;
}

std::optional<RevealedSecret> RevealedSecretOf(const std::vector<ContractCall>& calls, const std::string& secretHash) {
    const std::string hashText = LogHex(secretHash);
    if (hashText.size() != 64 || !velkor::utils::IsPlainHex(hashText)) {
        return std::nullopt;
    }
    const std::vector<uint8_t> hash = velkor::utils::FromHex(hashText);
    for (const ContractCall& call : calls) {
        // The length is checked before hashing, so refunds and redeems with empty or odd-sized
        // data are passed over.
        if (!call.redeem || call.data.size() != 32) {
            continue;
        }
        const auto digest = velkor::core::crypto::Sha256(call.data);
        if (std::equal(digest.begin(), digest.end(), hash.begin(), hash.end())) {
            return RevealedSecret{call.data, call.txid};
        }
    }
    return std::nullopt;
}

uint256_t TokenTransferred(const std::vector<TransactionLog>& logs, const std::string& token, const std::string& from,
                           const std::string& to) {
    uint256_t total = 0;
    for (const TransactionLog& log : logs) {
        // Exactly three topics: the signature, the sender and the receiver. The size test must
        // stay ahead of the at(1) and at(2) reads.
        if (IsRemovedLog(log) || !LogAddressIs(log.address, token) || !log.topics || log.topics->size() != 3 ||
            LogHex(log.topics->at(0)) != LogHex(kTransferTopic) || (!from.empty() && !TopicHoldsAddress(log.topics->at(1), from)) ||
            (!to.empty() && !TopicHoldsAddress(log.topics->at(2), to)) || !log.data) {
            continue;
        }
        const std::string data = LogHex(*log.data);
        if (data.size() != 64 || !velkor::utils::IsPlainHex(data)) {
            continue;
        }
        // The "0x" makes the digits read as hexadecimal. The test below subtracts instead of
        // adding, so it cannot wrap itself: with the total 5 below the maximum, a value of 5 is
        // added and 6 is capped.
        const uint256_t value("0x" + data);
        // A sum that would wrap stays at the largest value instead.
        total = value > std::numeric_limits<uint256_t>::max() - total ? std::numeric_limits<uint256_t>::max()
                                                                      : total + value;
    }
    return total;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::ethcontract
