#include "core/accounts/AddressHistoryBuilder.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/ethereum/aleth/Address.h"
#include "core/ethereum/etherscan/Erc20HistoryElement.h"
#include "core/ethereum/etherscan/EthHistoryElement.h"
#include "core/ethereum/etherscan/EthInternalHistoryElement.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"

#include <gtest/gtest.h>

namespace velkor::test::ethereum_transfer_test {

using namespace velkor::core;
using namespace velkor::core::accounts;

namespace {

dev::eth::TransactionBase Attempt(const uint256_t& amount, const uint256_t& gasPrice) {
    dev::eth::TransactionDraft draft;
    draft.to = dev::toAddress("0x" + std::string(40, 'd'));
    draft.value = amount;
    draft.nonce = 0;
    draft.gas = 21000;
    draft.gasPrice = gasPrice;
    return SignTransaction(draft, std::vector<uint8_t>(32, 7), 1);
}

coins::CoinPtr TestnetCoin(const std::string& code) {
    static const coins::Coins coins(true);
    for (const auto& coin : coins.testnet_coins) {
        if (coin->code == code) {
            return coin;
        }
    }
    return nullptr;
}

}  // namespace

TEST(EthereumTransfer, SendGasPriceIsRaisedAndCapped) {
    const std::vector<std::pair<uint256_t, uint256_t>> cases = {
        {uint256_t("10000000000"), uint256_t("11500000000")},
        {uint256_t("90000000000"), uint256_t("100000000000")},
        {1, 1},
        {0, 0}};
    for (const auto& [node, send] : cases) {
        EXPECT_EQ(SendGasPrice(node), send) << node;
    }
    // The high cap of swap transactions: what the standard cap would cut passes up to 500 gwei.
    const std::vector<std::pair<uint256_t, uint256_t>> high = {
        {uint256_t("90000000000"), uint256_t("103500000000")},
        {uint256_t("434782608695"), uint256_t("499999999999")},
        {uint256_t("434782608696"), uint256_t("500000000000")},
        {uint256_t("900000000000"), uint256_t("500000000000")}};
    for (const auto& [node, send] : high) {
        EXPECT_EQ(SendGasPrice(node, ethereum::HighMaxGasPrice()), send) << node;
    }
    EXPECT_EQ(MultipliedGasPrice(101, float100_t("1.15")), 116);
    EXPECT_EQ(MultipliedGasPrice(101, std::nullopt), 101);
}

TEST(EthereumTransfer, FeeAttemptsFitTheAmountAndFeeIntoTheBalance) {
    const auto attempt = [](const uint256_t& amount) { return Attempt(amount, 10); };
    EXPECT_THROW(
        {
            try {
                RunFeeAttempts(1000000, 1000000, false, "limit", attempt);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "insufficient funds");
                throw;
            }
        },
        std::runtime_error);
    const FeeAttempts fitted = RunFeeAttempts(1000000, 1000000, true, "limit", attempt);
    EXPECT_EQ(fitted.transaction->value(), 790000);
    EXPECT_EQ(fitted.fee, 210000);
    try {
        RunFeeAttempts(1000, 210000, true, "limit", attempt);
        ADD_FAILURE() << "a balance equal to the fee leaves nothing to send";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "wei amount after tx fee subtraction is zero");
    }
    // A fee that rises between attempts is never counted lower again.
    uint256_t price = 10;
    const FeeAttempts rising = RunFeeAttempts(1000000, 1000000, true, "limit", [&](const uint256_t& amount) {
        auto tx = Attempt(amount, price);
        price = price == 10 ? 20 : 5;
        return tx;
    });
    EXPECT_EQ(rising.fee, 420000);
    EXPECT_EQ(rising.transaction->value() + rising.fee, 1000000);
}

TEST(EthereumTransfer, UnsignableKeysFailTheBuild) {
    dev::eth::TransactionDraft draft;
    draft.to = dev::toAddress("0x" + std::string(40, 'd'));
    draft.nonce = 0;
    draft.gas = 21000;
    draft.gasPrice = 1;
    for (const auto& key : {std::vector<uint8_t>(32, 0), std::vector<uint8_t>(31, 7), std::vector<uint8_t>(32, 0xff)}) {
        EXPECT_THROW(SignTransaction(draft, key, 1), std::runtime_error);
    }
    EXPECT_TRUE(SignTransaction(draft, std::vector<uint8_t>(32, 7), 1).isSigned());
}

TEST(EthereumTransfer, CallDataAndHexForms) {
    const std::string d40(40, 'd');
    EXPECT_EQ(dev::toHex(Erc20TransferData(dev::toAddress("0x" + d40), 1)),
              "a9059cbb" + std::string(24, '0') + d40 + std::string(63, '0') + "1");
    const std::string holder = "0x00112233445566778899aabbccddeeff00112233";
    EXPECT_EQ(BalanceOfCallData(holder), "0x70a08231" + std::string(24, '0') + holder.substr(2));
    EXPECT_ANY_THROW(BalanceOfCallData("0x" + std::string(39, 'a')));
    EXPECT_EQ(QuantityToHex(1, 32), std::string(63, '0') + "1");
    EXPECT_EQ(QuantityToHex(0, 0), "");
    EXPECT_EQ(QuantityToHex(0x1234, 1), "1234");
    const std::vector<std::pair<std::string, std::string>> quantities = {
        {"0x0000ff", "0xff"}, {"000", "0x0"}, {"0XAb", "0xAb"}, {"12", "0x12"}, {"xyz", "xyz"}, {"", ""}};
    for (const auto& [in, out] : quantities) {
        EXPECT_EQ(HexQuantity(in), out) << in;
    }
    EXPECT_EQ(HexData("abc"), "0xabc");
    EXPECT_EQ(HexData("0xabc"), "0xabc");
    EXPECT_EQ(HexData("not hex"), "not hex");
    EXPECT_EQ(AddressBytesToHex(dev::toAddress(holder), true).substr(0, 4), "3322");
}

TEST(EthereumTransfer, ExplorerRowsBecomeHistoryItems) {
    const auto eth = TestnetCoin("ETH");
    const auto usdt = TestnetCoin("USDT");
    const std::string own = "0x" + std::string(40, 'a');
    const std::string other = "0x" + std::string(40, 'b');
    AddressHistoryBuilder builder({own});

    ethereum::etherscan::EthHistoryElement zero{.timeStamp = "1", .hash = "z", .from = own, .to = other, .value = "0",
                                                .confirmations = "20"};
    builder.AddEthTransaction(eth, zero);
    ethereum::etherscan::EthHistoryElement creation{.timeStamp = "5000000000", .hash = "c", .from = own,
                                                    .value = "1000000000000000000",
                                                    .contractAddress = other, .confirmations = "9"};
    builder.AddEthTransaction(eth, creation);
    ethereum::etherscan::EthInternalHistoryElement internal{.timeStamp = "7", .hash = "i", .from = other,
                                                            .to = own, .value = "1500000000000000"};
    builder.AddEthInternalTransaction(eth, internal);
    ethereum::etherscan::Erc20HistoryElement token{.timeStamp = "8", .hash = "t", .from = other, .to = own,
                                                   .value = "2500000", .confirmations = "10"};
    builder.AddErc20Transfer(usdt, token);

    const auto& items = builder.GetHistory().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].tx_hash, "c");
    EXPECT_EQ(items[0].direction, 1);
    EXPECT_EQ(items[0].to, std::vector<std::string>{other});
    EXPECT_EQ(items[0].amount, "1");
    EXPECT_EQ(items[0].timestamp, 5000000000);
    EXPECT_FALSE(items[0].mined);
    EXPECT_EQ(items[1].direction, 0);
    EXPECT_EQ(items[1].amount, "0.0015");
    EXPECT_TRUE(items[1].mined);
    EXPECT_EQ(items[2].amount, "2.5");
    EXPECT_EQ(items[2].coin_uid, usdt->coin_uid);
    EXPECT_TRUE(items[2].mined);

    // Time stamps beyond 32 bits are refused in internal and token rows; letter case counts.
    internal.timeStamp = "5000000000";
    EXPECT_THROW(builder.AddEthInternalTransaction(eth, internal), std::out_of_range);
    token.timeStamp = "x";
    EXPECT_THROW(builder.AddErc20Transfer(usdt, token), std::invalid_argument);
    EXPECT_FALSE(builder.ContainsAddress("0x" + std::string(40, 'A')));
}

TEST(EthereumTransfer, BuildAndSendResultsAnswerTheirKeys) {
    transaction::EthBuildResult built;
    for (const char* key : {"send-amount", "send-total-amount", "send-tx-fee", "send-tx-fee-coin-uid", "send-txid"}) {
        EXPECT_FALSE(built.GetValue(key)) << key;
    }
    built.SetSendAmount(15000).SetSendTxFee(0).SetSendTxFeeCoin(nullptr);
    EXPECT_EQ(built.GetValue("send-amount"), "15000");
    EXPECT_EQ(built.GetValue("send-tx-fee"), "0");
    EXPECT_FALSE(built.GetValue("send-total-amount"));
    EXPECT_FALSE(built.GetValue("send-tx-fee-coin-uid"));
    EXPECT_FALSE(built.GetValue("Send-amount"));
    built.SetSendTxFeeCoin(TestnetCoin("USDT")->parent);
    EXPECT_EQ(built.GetValue("send-tx-fee-coin-uid"), TestnetCoin("ETH")->coin_uid);
    transaction::EthSendResult sent;
    EXPECT_FALSE(sent.GetValue("send-txid"));
    sent.SetTxid("0xabc");
    EXPECT_EQ(sent.GetValue("send-txid"), "0xabc");
    EXPECT_FALSE(sent.GetValue("send-amount"));
}
}  // namespace velkor::test::ethereum_transfer_test
