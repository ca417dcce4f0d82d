/*
 * Checks which steps and amounts FeeCalculator lists for a trade and a side, when it gives no
 * estimate, and how long it keeps trying a failing account. Helpers build a trade from two coin
 * codes, and the fixture adds test accounts with set fees to the wallet that the calculator reads.
 * Accounts and fees must be in place before Calculate runs, because the estimate is worked out
 * from them. The last test needs no wallet and reads size and gas constants, one of them from
 * eight threads.
 */
#include "app/wallet/Wallet.h"
#include "common/TestAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/identity/DatabaseSettings.h"
#include "core/orders/LimitOrder.h"
#include "core/swaps/FeeCalculator.h"
#include "core/swaps/SwapTxConstants.h"
#include "core/trades/Trade.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace velkor::test::fee_calculator_test {
namespace {

using core::FeeInfo;
using core::swaps::FeeCalculator;

// The static list is built on the first call and kept, so later calls return the same coin
// objects. An unlisted code gives null.
core::coins::CoinPtr Coin(const std::string& code) {
    static const core::coins::Coins coins(true);
    for (const auto& coin : coins.mainnet_coins) {
        if (coin->code == code) {
            return coin;
        }
    }
    return nullptr;
}

// An unlisted alpha code is used as its own uid, which lets a test build a trade with an unknown
// coin. Beta has no such fallback and must be a listed code, since its coin is dereferenced
// directly.
std::shared_ptr<core::trades::ITrade> Trade(const std::string& alpha, const std::string& beta) {
    using namespace core::orders;
    const std::string alphaUid = Coin(alpha) ? Coin(alpha)->coin_uid : alpha;
    const OrderAsset a(alphaUid, alpha, float100_t(1), float100_t(1), float100_t(0));
    const OrderAsset b(Coin(beta)->coin_uid, beta, float100_t(2), float100_t(2), float100_t(0));
    auto order = std::make_shared<LimitOrder>(OrderOperation::Sell, "order", a, b, float100_t(2),
                                              OrderMaker("client", "address"), 1700000000000);
    return std::make_shared<core::trades::Trade>("trade", a, b, order, order);
}

// The (step name, amount) list of a coin's entry.
std::vector<std::pair<std::string, uint256_t>> Steps(const FeeCalculator::Result& result, const std::string& code) {
    // Stays empty when the coin has no entry, so a missing entry shows up as a failed comparison
    // with the expected steps.
    std::vector<std::pair<std::string, uint256_t>> steps;
    const auto entry = result.find(Coin(code)->coin_uid);
    if (entry != result.end()) {
        for (const auto& step : entry->second.steps) {
            steps.emplace_back(step.name, step.amount);
        }
    }
    return steps;
}

class FeeCalculatorTest : public ::testing::Test {
protected:
    FeeCalculatorTest()
        : wallet_(core::WalletId(QUuid::createUuid()), core::database::DatabaseSettings(), nullptr, nullptr, nullptr) {}

    TestAccount& Account(const std::string& code, uint64_t fee) {
        auto* account = new TestAccount(&wallet_, wallet_.GetCoins()->FindByUid(Coin(code)->coin_uid),
                                        &wallet_.GetThreadPool());
        wallet_.AddAccount(account);
        // The fee is a rate whose unit depends on the chain: per 1000 vB for BTC, per unit of gas
        // for ETH, and a whole transaction's fee for XMR.
        account->SetNetworkFee(FeeInfo{account->GetCoin(), fee});
        return *account;
    }

    core::wallet::Wallet wallet_;
};

TEST_F(FeeCalculatorTest, EachPairListsTheStepsOfTheFundedSideByPayingCoin) {
    Account("BTC", 1500);
    Account("ORV", 2000);
    Account("ETH", 10);
    Account("XMR", 40000);
    FeeCalculator calculator(&wallet_);
    using StepList = std::vector<std::pair<std::string, uint256_t>>;

    // Side 1 sends the beta coin: BTC funds 200 vB at 1500 per 1000, 300 satoshi.
    const auto btcOrv = calculator.Calculate(Trade("ORV", "BTC"), 1);
    ASSERT_TRUE(btcOrv);
    EXPECT_EQ(btcOrv->size(), 1u);
    EXPECT_EQ(Steps(*btcOrv, "BTC"), (StepList{{"fund", 300}}));

    // ETH funded for BTC: the BTC redeem of 143 vB is 214.5, rounded up to 215.
    const auto ethBtc = calculator.Calculate(Trade("ETH", "BTC"), 0);
    ASSERT_TRUE(ethBtc);
    EXPECT_EQ(Steps(*ethBtc, "BTC"), (StepList{{"redeem", 215}}));
    EXPECT_EQ(Steps(*ethBtc, "ETH"), (StepList{{"fund", 150000 * 10}}));

    // USDT funded for BTC: its fees are paid in ETH; no USDT account is needed.
    const auto usdtBtc = calculator.Calculate(Trade("USDT", "BTC"), 0);
    ASSERT_TRUE(usdtBtc);
    EXPECT_EQ(Steps(*usdtBtc, "ETH"), (StepList{{"deploy", 200000 * 10}, {"fund erc20", 200000 * 10}}));
    // The coin's total is the sum of its steps, 2000000 + 2000000 = 4000000. A coin without an
    // entry costs 0 even if it has an account.
    EXPECT_EQ(usdtBtc->GetCoinFee(Coin("ETH")->coin_uid), 400000 * 10);
    EXPECT_EQ(usdtBtc->GetCoinFee(Coin("XMR")->coin_uid), 0);

    // Two assets of one chain: one ETH entry, the funding steps first.
    const auto ethUsdt = calculator.Calculate(Trade("ETH", "USDT"), 1);
    ASSERT_TRUE(ethUsdt);
    EXPECT_EQ(ethUsdt->size(), 1u);
    EXPECT_EQ(Steps(*ethUsdt, "ETH"),
              (StepList{{"deploy", 200000 * 10}, {"fund erc20", 200000 * 10}, {"redeem", 200000 * 10}}));

    // Monero/BTC-like: the Monero fee is one transaction's fee, taken whole.
    const auto xmrOrv = calculator.Calculate(Trade("XMR", "ORV"), 1);
    ASSERT_TRUE(xmrOrv);
    EXPECT_EQ(Steps(*xmrOrv, "ORV"), (StepList{{"fund", 400}}));
    EXPECT_EQ(Steps(*xmrOrv, "XMR"), (StepList{{"redeem", 40000}}));
    const auto xmrEth = calculator.Calculate(Trade("XMR", "ETH"), 0);
    ASSERT_TRUE(xmrEth);
    EXPECT_EQ(Steps(*xmrEth, "ETH"), (StepList{{"redeem", 200000 * 10}}));
    EXPECT_EQ(Steps(*xmrEth, "XMR"), (StepList{{"fund", 40000}}));
    const auto ethXmr = calculator.Calculate(Trade("XMR", "ETH"), 1);
    ASSERT_TRUE(ethXmr);
    // Funding with ETH against XMR takes two transactions, each 100000 * 10 = 1000000.
    EXPECT_EQ(Steps(*ethXmr, "ETH"), (StepList{{"fund create", 100000 * 10}, {"set ready", 100000 * 10}}));
    EXPECT_EQ(Steps(*ethXmr, "XMR"), (StepList{{"redeem", 40000}}));
}

TEST_F(FeeCalculatorTest, PairsWithoutAnEstimateAndUnknownCoinsGiveNothing) {
    Account("BTC", 1000);
    FeeCalculator calculator(&wallet_);
    // A coin paired with itself gets no estimate even though its account exists.
    EXPECT_FALSE(calculator.Calculate(Trade("BTC", "BTC"), 0));
    EXPECT_FALSE(calculator.Calculate(Trade("unknown-coin", "BTC"), 0));
    EXPECT_FALSE(calculator.Calculate(nullptr, 0));
    // An estimate needs the accounts of both fee coins.
    EXPECT_FALSE(calculator.Calculate(Trade("ORV", "BTC"), 1));
}

TEST_F(FeeCalculatorTest, AFailingAccountIsAskedTenTimesThenGivesNothing) {
    TestAccount& btc = Account("BTC", 1000);
    Account("ORV", 1000);
    // Only BTC fails; ORV keeps a working fee, so the one failing account is enough to lose the
    // estimate.
    btc.SetFailure(std::make_exception_ptr(std::runtime_error("server gone")));
    FeeCalculator calculator(&wallet_);
    // Calculate blocks its caller while it retries. Ten attempts have nine pauses between them, 9
    // * 500 = 4500 ms, and only this lower bound is checked, so a slow machine does not fail the
    // test.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(calculator.Calculate(Trade("ORV", "BTC"), 1));
    // Ten attempts, 500 ms apart.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
}

TEST(SwapTxConstantsTest, FirstUsesFromManyThreadsReadOneValue) {
    std::vector<std::thread> threads;
    // Sized before the threads start and not resized later, so each thread can write its own slot
    // without a lock.
    std::vector<uint256_t> seen(8);
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = core::swaps::bitcoin::BtcBtcFundTxVsize(); });
    }
    for (auto& thread : threads) {
        // The slots may be read only after the join, and destroying a thread that is still
        // joinable would end the program.
        thread.join();
    }
    for (const auto& value : seen) {
        EXPECT_EQ(value, 200);
    }
    EXPECT_EQ(core::swaps::orvelle::XmrBtcCancelTxVsize(), 179);
    EXPECT_EQ(core::swaps::ethereum::XmrEthFundGetAssetGas(), 380000);
    EXPECT_EQ(core::swaps::ethereum::XmrEthFundGetAssetPooledGas(), 75000);
}

}  // namespace
}  // namespace velkor::test::fee_calculator_test
