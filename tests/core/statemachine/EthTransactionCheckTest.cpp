// The bookkeeping of a swap's Ethereum transactions: the stored list's JSON operations, the
// wait-confirm checks and replacements, and the building of swap transactions, against geth in
// dev mode. A transaction stays unmined there only while a nonce before it is missing, so the
// replaced ones are sent one nonce ahead.

#include "EthereumWalletTest.h"

#include "chains/SpinUntil.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionBuilder.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"
#include "core/transaction/XmrBuildParams.h"

#include <QJsonObject>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <future>

using namespace velkor::core;
using namespace velkor::core::statemachine::swaps::coinswap::v1;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClock;

namespace {

const uint256_t kGwei(1000000000);
constexpr int64_t kDelayMs = 600000;

nlohmann::json Entry(const std::string& txid, const std::string& nonce = "1", int64_t timestamp = 5) {
    return {{"gas-price", "7"}, {"nonce", nonce}, {"timestamp-ms", timestamp}, {"txid", txid}};
}

std::vector<std::string> Txids(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const auto& element : list) {
        out.push_back(element.at("txid").get<std::string>());
    }
    return out;
}

}  // namespace

TEST(SentEthTransaction, EntriesAreReadOnlyWhenWhole) {
    const auto entry = ParseSentEthTransaction(Entry("0xa", "0x1f", 1700000000000));
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry, (SentEthTransaction{1700000000000, 7, 31, "0xa"}));
    EXPECT_EQ(SentEthTransactionToJson(*entry).dump(),
              R"({"gas-price":"7","nonce":"31","timestamp-ms":1700000000000,"txid":"0xa"})");

    struct Case {
        const char* name;
        nlohmann::json element;
        std::optional<SentEthTransaction> expected;
    };
    nlohmann::json floatTime = Entry("0xa");
    floatTime["timestamp-ms"] = 1234.9;
    nlohmann::json leadingZero = Entry("0xa", "010");
    const auto without = [](const char* key) {
        nlohmann::json e = Entry("0xa");
        e.erase(key);
        return e;
    };
    const auto with = [](const char* key, nlohmann::json value) {
        nlohmann::json e = Entry("0xa");
        e[key] = std::move(value);
        return e;
    };
    const std::vector<Case> cases = {
        {"float time truncated", floatTime, SentEthTransaction{1234, 7, 1, "0xa"}},
        {"leading zero is decimal", leadingZero, SentEthTransaction{5, 7, 10, "0xa"}},
        {"no txid", without("txid"), std::nullopt},
        {"no nonce", without("nonce"), std::nullopt},
        {"no gas price", without("gas-price"), std::nullopt},
        {"no time", without("timestamp-ms"), std::nullopt},
        {"txid a number", with("txid", 5), std::nullopt},
        {"nonce a number", with("nonce", 5), std::nullopt},
        {"nonce not a number", with("nonce", "12a"), std::nullopt},
        {"nonce empty", with("nonce", ""), std::nullopt},
        {"bare 0x", with("gas-price", "0x"), std::nullopt},
        {"price above 256 bits", with("gas-price", "0x1" + std::string(64, '0')), std::nullopt},
        {"time a text", with("timestamp-ms", "5"), std::nullopt},
        {"time out of range", with("timestamp-ms", 1e30), std::nullopt},
        {"not an object", nlohmann::json::array({1}), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseSentEthTransaction(c.element), c.expected) << c.name;
    }
}

TEST(SentEthTransaction, ListsGrowAndMoveOutInOrder) {
    nlohmann::json value;
    EXPECT_FALSE(GetLastSentEthTransaction("alice", "fund-tx", value));
    AppendSentEthTransaction("alice", "fund-tx", Entry("0x1"), value);
    AppendSentEthTransaction("alice", "fund-tx", Entry("0x2"), value);
    AppendSentEthTransaction("alice", "fund-tx", Entry("0x3"), value);
    AppendSentEthTransaction("bob", "redeem-tx", Entry("0x9"), value);
    EXPECT_EQ(GetLastSentEthTransaction("alice", "fund-tx", value)->at("txid"), "0x3");
    EXPECT_FALSE(GetLastSentEthTransaction("alice", "redeem-tx", value));
    ASSERT_TRUE(GetSentEthTransactions("alice", "fund-tx", value));
    EXPECT_EQ(GetSentEthTransactions("alice", "fund-tx", value)->size(), 3u);

    RevertLastSentEthTransaction("alice", "fund-tx", value);
    EXPECT_EQ(Txids(value["alice"]["fund-tx"]["txs"]), (std::vector<std::string>{"0x1", "0x2"}));
    EXPECT_EQ(Txids(value["alice"]["fund-tx"]["txs_rm"]), (std::vector<std::string>{"0x3"}));
    ArchiveSentEthTransactions("alice", "fund-tx", value);
    EXPECT_TRUE(value["alice"]["fund-tx"]["txs"].empty());
    EXPECT_EQ(Txids(value["alice"]["fund-tx"]["txs_rm"]), (std::vector<std::string>{"0x3", "0x1", "0x2"}));
    EXPECT_FALSE(GetLastSentEthTransaction("alice", "fund-tx", value));
    // Nothing left to move: nothing changes.
    const nlohmann::json before = value;
    ArchiveSentEthTransactions("alice", "fund-tx", value);
    RevertLastSentEthTransaction("alice", "fund-tx", value);
    RevertLastSentEthTransaction("carol", "fund-tx", value);
    EXPECT_EQ(value, before);
    EXPECT_EQ(Txids(value["bob"]["redeem-tx"]["txs"]), (std::vector<std::string>{"0x9"}));

    // One unreadable entry makes the whole list unreadable, not a shorter one.
    AppendSentEthTransaction("bob", "redeem-tx", Entry("0xa", "x"), value);
    EXPECT_FALSE(GetSentEthTransactions("bob", "redeem-tx", value));
    // A level of another kind is the JSON library's error.
    nlohmann::json broken = {{"alice", "text"}};
    EXPECT_THROW(AppendSentEthTransaction("alice", "fund-tx", Entry("0x1"), broken), nlohmann::json::type_error);
}

// An entry recorded before its broadcast keeps its signed bytes only until the node has answered
// for it, and reads as an ordinary entry all along; only the last one can be marked answered.
TEST(SentEthTransaction, AnUnansweredBroadcastKeepsItsSignedBytesUntilAnswered) {
    const SentEthTransaction sent{5, 7, 3, "0xa"};
    nlohmann::json value;
    AppendSentEthTransaction("alice", "fund-tx", Entry("0x1"), value);
    AppendSentEthTransaction("alice", "fund-tx", UnansweredEthBroadcastToJson(sent, "0xf86b"), value);
    const auto last = GetLastSentEthTransaction("alice", "fund-tx", value);
    ASSERT_TRUE(last);
    EXPECT_EQ(ParseSentEthTransaction(*last), sent);
    EXPECT_EQ(GetUnansweredEthBroadcastRaw(*last), "0xf86b");
    EXPECT_FALSE(GetUnansweredEthBroadcastRaw(Entry("0x1")));
    const auto with = [&](const char* key, nlohmann::json field) {
        nlohmann::json element = UnansweredEthBroadcastToJson(sent, "0xf86b");
        element[key] = std::move(field);
        return element;
    };
    for (const auto& [name, element] : std::vector<std::pair<const char*, nlohmann::json>>{
             {"answered", with("unanswered", false)},
             {"flag a text", with("unanswered", "true")},
             {"bytes without 0x", with("raw", "f86b")},
             {"bytes a number", with("raw", 5)},
             {"no bytes", with("raw", "0x")}}) {
        EXPECT_FALSE(GetUnansweredEthBroadcastRaw(element)) << name;
    }

    MarkLastSentEthTransactionAnswered("alice", "fund-tx", value);
    EXPECT_EQ(value["alice"]["fund-tx"]["txs"].back(), SentEthTransactionToJson(sent));
    EXPECT_EQ(value["alice"]["fund-tx"]["txs"].front(), Entry("0x1"));
    const nlohmann::json before = value;
    MarkLastSentEthTransactionAnswered("bob", "fund-tx", value);
    EXPECT_EQ(value, before);
}

TEST(SentEthTransaction, AResendIsAllowedOnlyWhileTheCapLeavesRoomForAReplacementNodesTake) {
    // Nodes take a replacement that pays at least 10% more than the transaction it replaces, so
    // under the cap of 100 gwei a resend has room up to 90909090909 wei.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"0", true},           {"20000000000", true},  {"90000000000", true},   {"90909090909", true},
        {"90909090910", false}, {"95000000000", false}, {"100000000000", false}, {"200000000000", false}};
    for (const auto& [price, allowed] : cases) {
        CoinSwap swap;
        nlohmann::json value;
        AppendSentEthTransaction("alice", "fund-tx", Entry("0xa"), value);
        AppendSentEthTransaction("alice", "fund-tx", SentEthTransactionToJson({5, uint256_t(price), 3, "0xb"}), value);
        swap.SetTransactionData(SentTxInfoKey, value);
        EXPECT_EQ(CanResendEthTransaction("alice", "fund-tx", swap, ethereum::MaxGasPrice()), allowed) << price;
        // Only the last entry counts, and only under its own role and key.
        EXPECT_TRUE(CanResendEthTransaction("bob", "fund-tx", swap, ethereum::MaxGasPrice())) << price;
    }
    EXPECT_TRUE(CanResendEthTransaction("alice", "fund-tx", CoinSwap(), ethereum::MaxGasPrice()));
}

namespace {

// An ETH account of a Wallet on geth in dev mode, funded, and a swap record on a clock the test
// moves.
class EthTransactionCheckTest : public velkor::test::EthereumWalletTest {
protected:
    void SetUp() override {
        SwapClock::SetClock([this] { return now_.load(); });
        EthereumWalletTest::SetUp();
        Connect();
        if (HasFatalFailure()) {
            return;
        }
        account_ = Make<accounts::EthereumAccount>(Coin("ETH"));
        own_ = QString::fromStdString(*account_->GetCurrentAddress());
        ASSERT_EQ(chain_.WaitForReceipt(chain_.Send(chain_.Accounts()[0], own_, "5000000000000000000"))["status"],
                  "0x1");
    }

    void TearDown() override {
        EthereumWalletTest::TearDown();
        SwapClock::SetClock({});
    }

    // Runs `work` on a worker thread, as the swap worker does, serving the observer meanwhile.
    template <typename Work>
    auto OnWorker(Work&& work) {
        auto future = std::async(std::launch::async, std::forward<Work>(work));
        EXPECT_TRUE(velkor::test::SpinUntil(
            [&] { return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 120000));
        return future.get();
    }

    // A transfer of 1000 wei built and broadcast by the account with the given nonce and price.
    std::shared_ptr<transaction::EthSendResult> Send(const uint256_t& nonce, const std::optional<uint256_t>& price) {
        auto params = std::make_shared<transaction::EthBuildParams>("send");
        params->address = chain_.Accounts()[1].address.toStdString();
        params->amount = uint256_t(1000);
        params->nonce = nonce;
        params->gas_price = price;
        auto built = OnWorker([&] { return account_->BuildTransaction(params).get(); });
        EXPECT_FALSE(built->HasError()) << built->GetError();
        auto sent = Broadcast(built);
        EXPECT_TRUE(sent && !sent->HasError()) << (sent ? sent->GetError() : "no send result");
        return sent;
    }

    std::shared_ptr<transaction::EthSendResult> Broadcast(const std::shared_ptr<transaction::IBuildResult>& built) {
        return std::dynamic_pointer_cast<transaction::EthSendResult>(
            OnWorker([&] { return account_->SendTransaction(built).get(); }));
    }

    // A swap transaction built by the swap builder on the worker thread.
    std::shared_ptr<transaction::EthBuildResult> Build(const transaction::EthBuildParams& params) {
        return OnWorker([&] { return BuildTransactionEth(account_, MakeEthBuildParams(params)); });
    }

    // A call of `to` with 1000 wei as a swap transaction's parameters, on the node's chain.
    transaction::EthBuildParams CallParams(const QString& to) const {
        transaction::EthBuildParams params("refund-tx");
        const dev::bytes bytes = dev::fromHex(to.toStdString());
        transaction::EthBuildParams::Recipient recipient{};
        std::copy(bytes.begin(), bytes.end(), recipient.begin());
        params.SetChainId(chain_.ChainId()).SetTo(recipient).SetValue(1000).SetGasLimit(30000);
        return params;
    }

    EthTransactionCheck Check(const std::string& role = "alice", const std::string& key = "fund-tx") {
        return OnWorker([&] {
            return CheckEthTransaction(role, key, *account_, swap_, kDelayMs, ethereum::MaxGasPrice());
        });
    }

    std::vector<std::string> StepLog() const {
        std::vector<std::string> out;
        for (const auto& entry : swap_.GetSwapLogs()) {
            out.push_back(entry.log);
        }
        return out;
    }

    uint256_t NodeQuantity(const QString& method, const QJsonArray& params = {}) const {
        return uint256_t(chain_.Call(method, params).toString().toStdString());
    }

    std::atomic<int64_t> now_{1'800'000'000'000};
    accounts::EthereumAccount* account_ = nullptr;
    QString own_;
    CoinSwap swap_;
};

}  // namespace

// A redeem or refund that waits in the pool while the node asks more than the standard cap is
// replaced up to the high cap; and no replacement pays less than the transaction it replaces (the
// node would refuse it and the spend would wait below its price for good).
TEST_F(EthTransactionCheckTest, AWayBackIsRepricedPastTheStandardCapAndNoReplacementPaysLess) {
    const uint256_t next = NodeQuantity("eth_getTransactionCount", {own_, "pending"});
    const auto stuck = Send(next + 1, 150 * kGwei);
    for (const char* key : {"refund-tx", "fund-tx"}) {
        ASSERT_TRUE(RecordEthTransaction("alice", key, stuck, swap_));
    }
    std::optional<uint256_t> nonce, price;
    ASSERT_TRUE(OnWorker([&] {
        return GetResendNonceAndGasPrice("alice", "refund-tx", *account_, swap_, nonce, price, float100_t("1.2"),
                                         EthGasPriceCap("refund-tx"));
    }));
    EXPECT_EQ(nonce, uint256_t(next + 1));
    EXPECT_EQ(price, 180 * kGwei);
    ASSERT_TRUE(OnWorker([&] {
        return GetResendNonceAndGasPrice("alice", "fund-tx", *account_, swap_, nonce, price, float100_t("1.2"),
                                         EthGasPriceCap("fund-tx"));
    }));
    EXPECT_EQ(price, 150 * kGwei);
    EXPECT_FALSE(CanResendEthTransaction("alice", "fund-tx", swap_, EthGasPriceCap("fund-tx")));
    EXPECT_TRUE(CanResendEthTransaction("alice", "refund-tx", swap_, EthGasPriceCap("refund-tx")));

    // The swap's builder marks a way back for the high cap and the node takes its replacement.
    transaction::EthBuildParams params = CallParams(chain_.Accounts()[1].address);
    OnWorker([&] { RequestEthNonceAndGasPrice("alice", "refund-tx", *account_, swap_, params); });
    EXPECT_EQ(params.high_gas_price_cap, std::optional<uint8_t>(1));
    EXPECT_EQ(params.nonce, uint256_t(next + 1));
    EXPECT_EQ(params.gas_price, 180 * kGwei);
    const auto replacement = Broadcast(Build(params));
    ASSERT_TRUE(replacement && !replacement->HasError()) << (replacement ? replacement->GetError() : "no send result");
    EXPECT_EQ(uint256_t(chain_.Call("eth_getTransactionByHash", {QString::fromStdString(*replacement->GetTxid())})
                            .toObject()["gasPrice"]
                            .toString()
                            .toStdString()),
              180 * kGwei);
}

TEST_F(EthTransactionCheckTest, AnUnminedTransactionIsReplacedWithItsNonceAtAHigherCappedPrice) {
    // Without bookkeeping nothing is decided and nothing is replaced.
    EXPECT_EQ(Check(), EthTransactionCheck{});
    std::optional<uint256_t> nonce = 1, price = 1;
    EXPECT_TRUE(OnWorker([&] {
        return GetResendNonceAndGasPrice("alice", "fund-tx", *account_, swap_, nonce, price, float100_t("1.2"), ethereum::MaxGasPrice());
    }));
    EXPECT_FALSE(nonce || price);
    EXPECT_FALSE(ArchiveEthTransactions("alice", "fund-tx", swap_));

    // Sent one nonce ahead, it waits in the node unmined. Half the network's price, times 1.2, is
    // still below it: the replacement pays the network's price.
    const uint256_t next = NodeQuantity("eth_getTransactionCount", {own_, "pending"});
    const uint256_t networkPrice = NodeQuantity("eth_gasPrice");
    ASSERT_GT(networkPrice, 1);
    const auto first = Send(next + 1, networkPrice / 2);
    EXPECT_FALSE(IsEthNonceRecorded("alice", "fund-tx", first, swap_));
    ASSERT_TRUE(RecordEthTransaction("alice", "fund-tx", first, swap_));
    const nlohmann::json stored = *swap_.GetTransactionData(SentTxInfoKey);
    EXPECT_EQ(stored["alice"]["fund-tx"]["txs"],
              nlohmann::json::array({SentEthTransactionToJson({now_, networkPrice / 2, next + 1, *first->GetTxid()})}));

    EXPECT_EQ(Check(), (EthTransactionCheck{*first->GetTxid(), 0, false, false}));
    now_ += kDelayMs - 1;
    EXPECT_EQ(Check(), (EthTransactionCheck{*first->GetTxid(), 0, false, false}));
    now_ += 1;
    EXPECT_EQ(Check(), (EthTransactionCheck{"", 0, true, true}));
    EXPECT_EQ(StepLog(), std::vector<std::string>{"Resend transaction"});
    ASSERT_TRUE(OnWorker([&] {
        return GetResendNonceAndGasPrice("alice", "fund-tx", *account_, swap_, nonce, price, float100_t("1.2"), ethereum::MaxGasPrice());
    }));
    EXPECT_EQ(nonce, uint256_t(next + 1));
    EXPECT_EQ(price, NodeQuantity("eth_gasPrice"));
    const auto second = Send(*nonce, price);
    EXPECT_TRUE(IsEthNonceRecorded("alice", "fund-tx", second, swap_));
    ASSERT_TRUE(RecordEthTransaction("alice", "fund-tx", second, swap_));
    // The node dropped the replaced transaction; the replacement is the one waited for.
    EXPECT_EQ(Check(), (EthTransactionCheck{*second->GetTxid(), 0, false, false}));

    // 90 gwei times 1.2 goes out at the cap of 100 gwei, and a transaction at the cap is never
    // replaced again: the check waits however long it has been.
    const auto third = Send(next + 1, 90 * kGwei);
    ASSERT_TRUE(RecordEthTransaction("alice", "fund-tx", third, swap_));
    now_ += kDelayMs;
    EXPECT_EQ(Check(), (EthTransactionCheck{"", 0, true, true}));
    ASSERT_TRUE(OnWorker([&] {
        return GetResendNonceAndGasPrice("alice", "fund-tx", *account_, swap_, nonce, price, float100_t("1.2"), ethereum::MaxGasPrice());
    }));
    EXPECT_EQ(nonce, uint256_t(next + 1));
    EXPECT_EQ(price, 100 * kGwei);
    const auto capped = Send(*nonce, price);
    ASSERT_TRUE(RecordEthTransaction("alice", "fund-tx", capped, swap_));
    now_ += 10 * kDelayMs;
    EXPECT_FALSE(CanResendEthTransaction("alice", "fund-tx", swap_, ethereum::MaxGasPrice()));
    EXPECT_EQ(Check(), (EthTransactionCheck{*capped->GetTxid(), 0, false, false}));

    // A list whose last entry the node no longer knows falls back to the one before it.
    nlohmann::json value = *swap_.GetTransactionData(SentTxInfoKey);
    AppendSentEthTransaction("bob", "fund-tx", SentEthTransactionToJson({now_, 100 * kGwei, next + 1, *capped->GetTxid()}),
                             value);
    AppendSentEthTransaction("bob", "fund-tx", SentEthTransactionToJson({now_, 5, next + 1, *first->GetTxid()}), value);
    AppendSentEthTransaction("bob", "redeem-tx", SentEthTransactionToJson({now_, 5, next + 1, *first->GetTxid()}),
                             value);
    swap_.SetTransactionData(SentTxInfoKey, value);
    const size_t logged = StepLog().size();
    EXPECT_EQ(Check("bob", "fund-tx"), (EthTransactionCheck{*capped->GetTxid(), 0, false, true}));
    const auto steps = StepLog();
    EXPECT_EQ(std::vector<std::string>(steps.begin() + static_cast<long>(logged), steps.end()),
              (std::vector<std::string>{"Transaction not found, txid: " + *first->GetTxid(),
                                        "Revert to previous transaction: " + *capped->GetTxid()}));
    value = *swap_.GetTransactionData(SentTxInfoKey);
    EXPECT_EQ(Txids(value["bob"]["fund-tx"]["txs_rm"]), std::vector<std::string>{*first->GetTxid()});
    // With nothing known left, a new transaction is asked for at once.
    EXPECT_EQ(Check("bob", "redeem-tx"), (EthTransactionCheck{"", 0, true, true}));
    EXPECT_EQ(StepLog().back(), "Resend transaction");

    // An entry stamped in the future has waited for nothing yet. One that the node holds with
    // another price than recorded is not replaced by these figures: the account chooses its own.
    value = *swap_.GetTransactionData(SentTxInfoKey);
    AppendSentEthTransaction("bob", "deploy-tx",
                             SentEthTransactionToJson({now_ + 10 * kDelayMs, 5, next + 1, *capped->GetTxid()}), value);
    swap_.SetTransactionData(SentTxInfoKey, value);
    EXPECT_EQ(Check("bob", "deploy-tx"), (EthTransactionCheck{*capped->GetTxid(), 0, false, false}));
    nonce = 1;
    price = 1;
    EXPECT_TRUE(OnWorker([&] {
        return GetResendNonceAndGasPrice("bob", "deploy-tx", *account_, swap_, nonce, price, float100_t("1.2"), ethereum::MaxGasPrice());
    }));
    EXPECT_FALSE(nonce || price);

    // The missing nonce goes out: both are mined, and the replacement counts its confirmations.
    const auto gap = Send(next, std::nullopt);
    EXPECT_FALSE(IsEthNonceRecorded("alice", "fund-tx", gap, swap_));
    const QJsonObject receipt = chain_.WaitForReceipt(QString::fromStdString(*capped->GetTxid()));
    ASSERT_EQ(receipt["status"].toString(), "0x1");
    // One block more, so the depth is more than one.
    chain_.WaitForReceipt(chain_.Send(chain_.Accounts()[0], own_, "1"));
    const uint256_t depth = NodeQuantity("eth_blockNumber") - uint256_t(receipt["blockNumber"].toString().toStdString()) + 1;
    ASSERT_GE(depth, 2);
    EXPECT_EQ(Check(), (EthTransactionCheck{*capped->GetTxid(), depth, false, false}));
    EXPECT_EQ(OnWorker([&] { return GetEthTransactionConfirmations(*account_, *first->GetTxid()); }), uint256_t(0));

    // After a failed transaction the list starts afresh.
    EXPECT_TRUE(ArchiveEthTransactions("alice", "fund-tx", swap_));
    EXPECT_FALSE(GetLastSentEthTransaction("alice", "fund-tx", *swap_.GetTransactionData(SentTxInfoKey)));
    EXPECT_EQ(Check(), (EthTransactionCheck{"", 0, true, true}));
}

TEST_F(EthTransactionCheckTest, ANodeThatCannotBeAskedDecidesNothingAndRemovesNothing) {
    const auto sent = Send(NodeQuantity("eth_getTransactionCount", {own_, "pending"}), std::nullopt);
    ASSERT_TRUE(RecordEthTransaction("alice", "deploy-tx", sent, swap_));
    chain_.WaitForReceipt(QString::fromStdString(*sent->GetTxid()));
    const nlohmann::json before = *swap_.GetTransactionData(SentTxInfoKey);
    chain_.StopNode();
    now_ += 2 * kDelayMs;
    std::optional<uint256_t> nonce, price;
    EXPECT_EQ(Check("alice", "deploy-tx"), EthTransactionCheck{});
    EXPECT_FALSE(OnWorker([&] {
        return GetResendNonceAndGasPrice("alice", "deploy-tx", *account_, swap_, nonce, price, float100_t("1.2"), ethereum::MaxGasPrice());
    }));
    EXPECT_EQ(*swap_.GetTransactionData(SentTxInfoKey), before);
    EXPECT_TRUE(swap_.GetSwapLogs().empty());
    // A send result without a broadcast transaction records nothing.
    EXPECT_FALSE(RecordEthTransaction("alice", "deploy-tx", std::make_shared<transaction::EthSendResult>(), swap_));
    EXPECT_FALSE(RecordEthTransaction("alice", "deploy-tx", nullptr, swap_));
    EXPECT_EQ(*swap_.GetTransactionData(SentTxInfoKey), before);
}

TEST_F(EthTransactionCheckTest, SwapTransactionsCreateAContractAndCallItAndAreMined) {
    // Creation code that returns a runtime answering every call with the word 42.
    const std::string runtime = "602a60005260206000f3";
    const dev::bytes creation = dev::fromHex("600a600c600039600a6000f3" + runtime);
    transaction::EthBuildParams create("fund-tx");
    create.SetChainId(chain_.ChainId()).SetCreatesContract(1).SetValue(12345).SetData(creation).SetGasLimit(150000);

    // Without nonce and price the account's next nonce and the network's price times 1.15 are used.
    const uint256_t nonce = NodeQuantity("eth_getTransactionCount", {own_, "pending"});
    const uint256_t raised = NodeQuantity("eth_gasPrice") * 115 / 100;
    ASSERT_LT(raised, ethereum::MaxGasPrice());
    const auto built = Build(create);
    ASSERT_FALSE(built->HasError()) << built->GetError();
    EXPECT_EQ(built->GetTransaction()->nonce(), nonce);
    EXPECT_EQ(built->GetTransaction()->gasPrice(), raised);
    const uint256_t fee = raised * 150000;
    EXPECT_EQ(built->GetSendTxFee(), fee);
    EXPECT_EQ(built->GetSendAmount(), uint256_t(12345));
    EXPECT_EQ(built->GetSendTotalAmount(), uint256_t(12345) + fee);
    EXPECT_FALSE(built->GetSendTxFeeCoin());
    const auto deployed = Broadcast(built);
    ASSERT_TRUE(deployed && !deployed->HasError()) << (deployed ? deployed->GetError() : "");
    const QString deployHash = QString::fromStdString(*deployed->GetTxid());
    const QJsonObject receipt = chain_.WaitForReceipt(deployHash);
    ASSERT_EQ(receipt["status"].toString(), "0x1");
    const QString contract = receipt["contractAddress"].toString();
    const QJsonObject deployTx = chain_.Call("eth_getTransactionByHash", {deployHash}).toObject();
    EXPECT_TRUE(deployTx["to"].isNull());
    EXPECT_EQ(deployTx["from"].toString(), own_);
    EXPECT_EQ(chain_.Call("eth_getCode", {contract, "latest"}).toString().toStdString(), "0x" + runtime);
    EXPECT_EQ(chain_.Balance(contract), "12345");

    // A call with data, at a nonce and price given, signed for the chain id.
    transaction::EthBuildParams call = CallParams(contract);
    call.SetData({0xde, 0xad}).SetNonce(nonce + 1).SetGasPrice(3 * kGwei).SetHighGasPriceCap(1);
    const auto called = Broadcast(Build(call));
    ASSERT_TRUE(called && !called->HasError()) << (called ? called->GetError() : "");
    const QString callHash = QString::fromStdString(*called->GetTxid());
    EXPECT_EQ(chain_.WaitForReceipt(callHash)["status"].toString(), "0x1");
    const QJsonObject callTx = chain_.Call("eth_getTransactionByHash", {callHash}).toObject();
    EXPECT_EQ(callTx["to"].toString(), contract);
    EXPECT_EQ(callTx["from"].toString(), own_);
    EXPECT_EQ(callTx["input"].toString(), "0xdead");
    EXPECT_EQ(uint256_t(callTx["nonce"].toString().toStdString()), uint256_t(nonce + 1));
    EXPECT_EQ(uint256_t(callTx["gasPrice"].toString().toStdString()), uint256_t(3 * kGwei));
    const uint256_t v(callTx["v"].toString().toStdString());
    EXPECT_TRUE(v == 2 * chain_.ChainId() + 35 || v == 2 * chain_.ChainId() + 36) << v;
    EXPECT_EQ(chain_.Balance(contract), "13345");
}

TEST_F(EthTransactionCheckTest, ASwapTransactionLackingWhatItNeedsIsNotBuilt) {
    const transaction::EthBuildParams whole = CallParams(chain_.Accounts()[1].address);
    auto noChain = whole;
    noChain.chain_id.reset();
    auto noGas = whole;
    noGas.gas_limit.reset();
    auto neither = noGas;
    neither.chain_id.reset();
    auto noRecipient = whole;
    noRecipient.to.reset();
    struct Case {
        const char* name;
        accounts::EthereumAccount* account;
        std::shared_ptr<transaction::IBuildParams> params;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"no account", nullptr, MakeEthBuildParams(whole), "invalid account"},
        {"no Ethereum parameters", account_, std::make_shared<transaction::XmrBuildParams>("fund-tx"), "invalid params"},
        {"no parameters", account_, nullptr, "invalid params"},
        {"no chain id", account_, MakeEthBuildParams(noChain), "invalid chain id"},
        {"no gas limit", account_, MakeEthBuildParams(noGas), "invalid gas"},
        {"chain id tested first", account_, MakeEthBuildParams(neither), "invalid chain id"},
        {"a call without recipient", account_, MakeEthBuildParams(noRecipient), "invalid address"},
    };
    for (const Case& c : cases) {
        const auto built = OnWorker([&] { return BuildTransactionEth(c.account, c.params); });
        EXPECT_TRUE(built->HasError()) << c.name;
        EXPECT_EQ(built->GetError(), c.error) << c.name;
        EXPECT_EQ(built->GetBuildParams(), c.params) << c.name;
        EXPECT_FALSE(built->GetTransaction()) << c.name;
    }
    const auto built = Build(whole);
    EXPECT_FALSE(built->HasError()) << built->GetError();
}

TEST_F(EthTransactionCheckTest, AReplacementTakesTheRecordedNonceAndARaisedPriceUntilTheCapLeavesNoRoom) {
    // Nothing recorded: the build chooses nonce and price itself.
    transaction::EthBuildParams params = CallParams(chain_.Accounts()[1].address);
    OnWorker([&] { RequestEthNonceAndGasPrice("alice", "fund-tx", *account_, swap_, params); });
    EXPECT_FALSE(params.nonce || params.gas_price);

    // Sent one nonce ahead at half the network's price, it waits unmined. Its replacement keeps
    // the nonce and pays at least the network's price, and the node takes it in its place.
    const uint256_t next = NodeQuantity("eth_getTransactionCount", {own_, "pending"});
    const uint256_t networkPrice = NodeQuantity("eth_gasPrice");
    auto first = params;
    first.SetNonce(next + 1).SetGasPrice(networkPrice / 2);
    const auto firstSent = Broadcast(Build(first));
    ASSERT_TRUE(firstSent && !firstSent->HasError()) << (firstSent ? firstSent->GetError() : "");
    ASSERT_TRUE(RecordEthTransaction("alice", "fund-tx", firstSent, swap_));
    OnWorker([&] { RequestEthNonceAndGasPrice("alice", "fund-tx", *account_, swap_, params); });
    EXPECT_EQ(params.nonce, uint256_t(next + 1));
    EXPECT_EQ(params.gas_price, networkPrice);
    const auto replaced = Broadcast(Build(params));
    ASSERT_TRUE(replaced && !replaced->HasError()) << (replaced ? replaced->GetError() : "");
    EXPECT_TRUE(IsEthNonceRecorded("alice", "fund-tx", replaced, swap_));
    ASSERT_TRUE(RecordEthTransaction("alice", "fund-tx", replaced, swap_));
    EXPECT_EQ(Check(), (EthTransactionCheck{*replaced->GetTxid(), 0, false, false}));

    // At 95 gwei a replacement within the cap of 100 gwei would pay less than the 10% more the
    // node asks for, and the node refuses it: the check keeps waiting on the transaction sent.
    auto nearCap = params;
    nearCap.SetGasPrice(95 * kGwei);
    const auto nearCapSent = Broadcast(Build(nearCap));
    ASSERT_TRUE(nearCapSent && !nearCapSent->HasError()) << (nearCapSent ? nearCapSent->GetError() : "");
    ASSERT_TRUE(RecordEthTransaction("alice", "fund-tx", nearCapSent, swap_));
    now_ += 10 * kDelayMs;
    EXPECT_EQ(Check(), (EthTransactionCheck{*nearCapSent->GetTxid(), 0, false, false}));
    auto refused = params;
    OnWorker([&] { RequestEthNonceAndGasPrice("alice", "fund-tx", *account_, swap_, refused); });
    EXPECT_EQ(refused.gas_price, ethereum::MaxGasPrice());
    const auto refusal = Broadcast(Build(refused));
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->HasError());
    EXPECT_NE(refusal->GetError().find("replacement transaction underpriced"), std::string::npos) << refusal->GetError();

    // A recorded transaction the node cannot be asked about fails the request.
    nlohmann::json value = *swap_.GetTransactionData(SentTxInfoKey);
    AppendSentEthTransaction("alice", "redeem-tx", Entry("0x" + std::string(64, '1')), value);
    swap_.SetTransactionData(SentTxInfoKey, value);
    auto unknown = CallParams(chain_.Accounts()[1].address);
    const std::string failure = OnWorker([&] {
        try {
            RequestEthNonceAndGasPrice("alice", "redeem-tx", *account_, swap_, unknown);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    });
    EXPECT_EQ(failure, "failed to request nonce and gas price");
    EXPECT_FALSE(unknown.nonce || unknown.gas_price);
}

TEST_F(EthTransactionCheckTest, AnEstimatedPriceStopsAtTheStandardCapOrWithTheHighCapFlagAtFiveHundredGwei) {
    // The node's price follows what recent blocks paid: blocks of transactions at 600 gwei raise
    // it to the node's own ceiling of 500 gwei, so 1.15 times it passes both caps.
    transaction::EthBuildParams expensive = CallParams(chain_.Accounts()[1].address);
    expensive.SetGasPrice(600 * kGwei);
    for (int block = 0; block < 25; ++block) {
        const auto sent = Broadcast(Build(expensive));
        ASSERT_TRUE(sent && !sent->HasError()) << (sent ? sent->GetError() : "");
        ASSERT_EQ(chain_.WaitForReceipt(QString::fromStdString(*sent->GetTxid()))["status"].toString(), "0x1");
    }
    ASSERT_GT(NodeQuantity("eth_gasPrice") * 115 / 100, ethereum::HighMaxGasPrice());

    transaction::EthBuildParams params = CallParams(chain_.Accounts()[1].address);
    const std::vector<std::pair<std::optional<uint8_t>, uint256_t>> cases = {
        {std::nullopt, ethereum::MaxGasPrice()}, {0, ethereum::MaxGasPrice()}, {1, ethereum::HighMaxGasPrice()}};
    for (const auto& [flag, price] : cases) {
        params.high_gas_price_cap = flag;
        const auto built = Build(params);
        ASSERT_FALSE(built->HasError()) << built->GetError();
        EXPECT_EQ(built->GetTransaction()->gasPrice(), price) << (flag ? int(*flag) : -1);
    }
    // What the high cap built is mined like any other.
    const auto sent = Broadcast(Build(params));
    ASSERT_TRUE(sent && !sent->HasError()) << (sent ? sent->GetError() : "");
    EXPECT_EQ(chain_.WaitForReceipt(QString::fromStdString(*sent->GetTxid()))["status"].toString(), "0x1");
}
