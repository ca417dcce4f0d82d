/*
 * Checks which balances let a swap start and what the validator reports when they fall short. A
 * test adds accounts with fixed balances and fees to the fixture's wallet, builds a swap whose
 * state leads back to that wallet, then validates the state for one role and compares the verdict,
 * the retry flag and the exact text. Check dereferences the state that Swap makes, so Swap has to
 * run first. Amounts sit exactly on a limit or just past it, so a small change in a fee or a
 * comparison shows up as a failure.
 */
#include "app/wallet/Wallet.h"
#include "common/TestAccount.h"
#include "core/Error.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/identity/DatabaseSettings.h"
#include "core/orders/LimitOrder.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateContext.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/BalanceValidator.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/trades/Trade.h"

#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace velkor::test {
namespace {

using core::Balance;
using core::FeeInfo;
using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::StateMachine;
using core::statemachine::swaps::coinswap::v1::BalanceValidator;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::Role;
using Result = BalanceValidator::Result;

// Gives nullptr for a code the mainnet list lacks, and the callers dereference the result at once,
// so tests may name only listed codes. The list is static, so it is built on the first call and
// reused.
core::coins::CoinPtr Coin(const std::string& code) {
    static const core::coins::Coins coins(true);
    for (const auto& coin : coins.mainnet_coins) {
        if (coin->code == code) {
            return coin;
        }
    }
    return nullptr;
}

// A wallet with test accounts and one swap whose alpha and beta assets the test names; this
// side gives `from`.
class ValidatorTest : public ::testing::Test {
protected:
    ValidatorTest()
        : wallet_(core::WalletId(QUuid::createUuid()), core::database::DatabaseSettings(), nullptr, nullptr, nullptr) {}

    // Balances are in the coin's smallest unit. The fee's meaning follows the coin: for BTC and
    // ORV satoshi per 1000 vB, for ETH wei per gas, for XMR the whole fee. The returned reference
    // lets a test change the balance, fee or failure after the swap is built.
    TestAccount& Account(const std::string& code, const Balance& balance, uint64_t fee = 0) {
        auto* account = new TestAccount(&wallet_, wallet_.GetCoins()->FindByUid(Coin(code)->coin_uid), &wallet_.GetThreadPool());
        wallet_.AddAccount(account);
        account->EmitBalanceFromPool(balance);
        account->SetNetworkFee(FeeInfo{account->GetCoin(), fee});
        return *account;
    }

    // Replaces the swap, context, machine and state but leaves the accounts, so one test can try
    // several swaps against the same balances. It returns void because ASSERT_TRUE needs that; a
    // failed assertion leaves this helper, not the test that called it.
    void Swap(const std::string& alpha, const char* alphaAmount, const std::string& beta, const char* betaAmount,
              Role role, const std::string& from) {
        using namespace core::orders;
        const OrderAsset a(Coin(alpha)->coin_uid, alpha, float100_t(alphaAmount), float100_t(alphaAmount), float100_t(0));
        const OrderAsset b(Coin(beta)->coin_uid, beta, float100_t(betaAmount), float100_t(betaAmount), float100_t(0));
        // One order serves as both orders of the trade.
        auto order = std::make_shared<LimitOrder>(OrderOperation::Sell, "order", a, b, float100_t(1),
                                                  OrderMaker("client", "address"), 1700000000000);
        swap_ = std::make_shared<CoinSwap>(std::make_shared<core::trades::Trade>("swap", a, b, order, order), 1);
        swap_->SetRole(role);
        ASSERT_TRUE(swap_->ResolveCoins(wallet_.GetCoins()));
        // With the same coin on both sides this still gives that coin, which the unsupported pair
        // case relies on.
        const std::string to = from == alpha ? beta : alpha;
        swap_->SetCommonData("from-coin-uid", Coin(from)->coin_uid);
        swap_->SetCommonData("to-coin-uid", Coin(to)->coin_uid);
        context_ = std::make_shared<Context>(nullptr, &wallet_, swap_, nullptr);
        machine_ = std::make_shared<StateMachine>("coin-swap");
        std::shared_ptr<IStateMachine> base = machine_;
        auto common = core::statemachine::swaps::coinswap::MakeStateContext("common", context_, base, nullptr);
        ASSERT_TRUE(machine_->AddContext(common));
        state_ = core::statemachine::swaps::coinswap::MakeState("check-balance", base, common, nullptr);
    }

    // The role is passed apart from the swap's own role, so a test can ask about the other side
    // without rebuilding the swap.
    Result Check(Role role) { return BalanceValidator().Validate(*state_, role); }

    // Declared first and so destroyed last: the context keeps a raw pointer to the wallet.
    core::wallet::Wallet wallet_;
    std::shared_ptr<CoinSwap> swap_;
    std::shared_ptr<Context> context_;
    std::shared_ptr<StateMachine> machine_;
    std::shared_ptr<IState> state_;
};

// The message is streamed into the first two checks so that a wrong flag also shows the reason the
// validator gave.
void ExpectResult(const Result& result, bool ok, bool retry, const std::string& message) {
    EXPECT_EQ(result.ok, ok) << result.message;
    EXPECT_EQ(result.retry, retry) << result.message;
    EXPECT_EQ(result.message, message);
}

// BTC sends 0.1 at 1000 sat per 1000 vB: fund 200, redeem 143, refund 135 satoshi.
TEST_F(ValidatorTest, BtcLikeSendNeedsTheAmountPlusTheFundFee) {
    // 0.1 BTC is 10,000,000 satoshi and the fund fee 200, so this balance is exactly enough:
    // equality passes. No ORV account is needed to receive ORV.
    Account("BTC", Balance{10'000'200, 0}, 1000);
    Swap("BTC", "0.1", "ORV", "5", Role::Bob, "BTC");
    ExpectResult(Check(Role::Bob), true, false, "");
}

TEST_F(ValidatorTest, OneSatoshiShortNamesTheFundTransactionInCoins) {
    // A negative second figure lowers what is available: 10,000,300 - 101 = 10,000,199, one below
    // the 10,000,200 required.
    Account("BTC", Balance{10'000'300, -101}, 1000);
    Swap("BTC", "0.1", "ORV", "5", Role::Bob, "BTC");
    ExpectResult(Check(Role::Bob), false, false,
                 "insufficient funds of BTC balance to swap (fund tx): available - 0.10000199 BTC, required - "
                 "0.100002 BTC");
}

TEST_F(ValidatorTest, AnAmountNotAboveTheSpendFeesIsTooSmall) {
    // The balance is ample, so only the amount can fail: 143 units equal the redeem fee and would
    // leave nothing to pay out.
    Account("ORV", Balance{1'000'000, 0}, 1000);
    Swap("BTC", "0.1", "ORV", "0.00000143", Role::Alice, "ORV");
    ExpectResult(Check(Role::Alice), false, false, "amount of ORV coins is too small for redeem or refund tx");
}

TEST_F(ValidatorTest, TheOtherRoleIsCheckedWithThisWalletsAccounts) {
    Account("BTC", Balance{0, 0}, 1000);
    Account("ORV", Balance{600'000'000, 0}, 1000);
    Swap("BTC", "0.1", "ORV", "5", Role::Bob, "BTC");
    // This side (BTC) cannot pay, the other side's coin (ORV) can.
    EXPECT_FALSE(Check(Role::Bob).ok);
    ExpectResult(Check(Role::Alice), true, false, "");
}

TEST_F(ValidatorTest, CoinsAndAccountsThatCannotBeFoundAreDefiniteFailures) {
    Swap("BTC", "0.1", "ORV", "5", Role::Bob, "BTC");
    ExpectResult(Check(Role::Bob), false, false, "failed to get coin account");
    swap_->SetCommonData("from-coin-uid", "unknown");
    ExpectResult(Check(Role::Bob), false, false, "failed to detect swap assets");
    // There is still no account, yet the pair is what gets reported: it is judged before the
    // accounts are looked up.
    Swap("BTC", "0.1", "BTC", "0.2", Role::Bob, "BTC");
    ExpectResult(Check(Role::Bob), false, false, "unsupported coins");
}

TEST_F(ValidatorTest, BackEndFailuresAskForARetryWithTheirText) {
    TestAccount& btc = Account("BTC", Balance{10'000'200, 0}, 1000);
    Swap("BTC", "0.1", "ORV", "5", Role::Bob, "BTC");
    // The balance would pass, so the verdict comes from the failure alone. The second failure is
    // another exception type and must be reported the same way.
    btc.SetFailure(std::make_exception_ptr(core::Error{3, "timeout"}));
    ExpectResult(Check(Role::Bob), false, true, "timeout");
    btc.SetFailure(std::make_exception_ptr(std::runtime_error("bitcoin observer is not connected")));
    ExpectResult(Check(Role::Bob), false, true, "bitcoin observer is not connected");
}

// Monero/BTC-like: lock 200, redeem 176, cancel 179, refund 150, punish 131 satoshi at 1000.
TEST_F(ValidatorTest, MoneroPairsCheckEachSpendThatMayFollowTheLock) {
    Account("BTC", Balance{1'000'000, 0}, 1000);
    Account("XMR", Balance{5'000'000'000'000, 900'000'000'000}, 30'000'000);
    struct Case {
        const char* btc;
        Role role;
        std::string message;
    };
    // The limits stack: 179 does not exceed the cancel fee of 179; 180 and 329 do, but leave 1 and
    // 150, not above the refund fee of 150; 330 leaves 151 and passes. The last row is the whole
    // balance of 1,000,000 with the lock fee of 200 on top.
    const Case cases[] = {
        {"0.00000179", Role::Alice, "amount of BTC coins is too small for redeem or cancel tx"},
        {"0.0000018", Role::Alice, "amount of BTC coins is too small for refund or punish tx"},
        {"0.00000329", Role::Alice, "amount of BTC coins is too small for refund or punish tx"},
        {"0.0000033", Role::Alice, ""},
        {"0.01", Role::Alice,
         "insufficient funds of BTC balance to swap: available - 0.01 BTC, required - 0.010002 BTC"},
    };
    for (const Case& c : cases) {
        Swap("XMR", "5", "BTC", c.btc, c.role, "BTC");
        const Result result = Check(c.role);
        EXPECT_EQ(result.message, c.message) << c.btc;
        EXPECT_EQ(result.ok, c.message.empty()) << c.btc;
    }
    // Bob locks XMR: only the unlocked amount counts.
    Swap("XMR", "5", "BTC", "0.001", Role::Bob, "XMR");
    // The other 0.9 XMR would have covered the missing 0.00003, so this failure shows that it is
    // not counted.
    ExpectResult(Check(Role::Bob), false, false,
                 "insufficient funds of XMR balance to swap: available - 5 XMR, required - 5.00003 XMR");
    // 4.99997 plus the fee of 0.00003 is exactly the unlocked 5 XMR.
    Swap("XMR", "4.99997", "BTC", "0.001", Role::Bob, "XMR");
    ExpectResult(Check(Role::Bob), true, false, "");
}

// 10 gwei with the 15 % margin is 11.5 gwei; 100 gwei would be 115 and is capped at 100.
TEST_F(ValidatorTest, EthereumFeesUseTheMarginedPriceCappedAt100Gwei) {
    TestAccount& eth = Account("ETH", Balance{uint256_t("1000000000000000000"), 0}, 10'000'000'000);
    // ETH sent: the amount and (150000 + 200000) gas at 11.5 gwei, 0.004025 ETH.
    Swap("ETH", "0.995975", "BTC", "0.01", Role::Bob, "ETH");
    ExpectResult(Check(Role::Bob), true, false, "");
    Swap("ETH", "0.996", "BTC", "0.01", Role::Bob, "ETH");
    ExpectResult(Check(Role::Bob), false, false,
                 "insufficient funds of ETH balance to swap (fund tx, refund tx): available - 1 ETH, required - "
                 "1.000025 ETH");
    // At the cap, 350,000 gas costs 0.035 ETH, which with 0.965 makes exactly 1; at 115 gwei it
    // would cost 0.04025 and fail.
    eth.SetNetworkFee(FeeInfo{eth.GetCoin(), 100'000'000'000});
    Swap("ETH", "0.965", "BTC", "0.01", Role::Bob, "ETH");
    ExpectResult(Check(Role::Bob), true, false, "");
}

TEST_F(ValidatorTest, TokenSendsNeedTheTokensAndTheirChainsCoinForTheFees) {
    Account("USDT", Balance{100'000'000, 0});
    TestAccount& eth = Account("ETH", Balance{uint256_t("5000000000000000"), 0}, 10'000'000'000);
    // ETH is short here too, but the token shortage is the one reported, so the tokens are checked
    // first.
    Swap("USDT", "150", "BTC", "0.01", Role::Bob, "USDT");
    ExpectResult(Check(Role::Bob), false, false,
                 "insufficient funds of USDT balance to swap (deploy tx, fund tx): available - 100 USDT, required - "
                 "150 USDT");
    Swap("USDT", "100", "BTC", "0.01", Role::Bob, "USDT");
    // 0.0069 ETH is 600,000 gas at 11.5 gwei for the three transactions together.
    ExpectResult(Check(Role::Bob), false, false,
                 "insufficient funds of ETH balance to swap (deploy tx, fund tx, refund tx): available - 0.005 ETH, "
                 "required - 0.0069 ETH");
    // The swap stays as it is; a new balance of exactly 0.0069 ETH is enough to turn the verdict.
    eth.EmitBalanceFromPool(Balance{uint256_t("6900000000000000"), 0});
    ExpectResult(Check(Role::Bob), true, false, "");
}

TEST_F(ValidatorTest, ReceivingATokenNeedsOnlyItsChainsCoinForTheRedeem) {
    Account("BTC", Balance{100'000'000, 0}, 1000);
    Account("ETH", Balance{uint256_t("2000000000000000"), 0}, 10'000'000'000);
    // No USDT account exists, and none is asked for. The redeem's 0.0023 ETH is 200,000 gas at
    // 11.5 gwei.
    Swap("USDT", "100", "BTC", "0.01", Role::Alice, "BTC");
    ExpectResult(Check(Role::Alice), false, false,
                 "insufficient funds of ETH balance to swap (redeem tx): available - 0.002 ETH, required - 0.0023 ETH");
}

TEST_F(ValidatorTest, TheMoneroEthereumRefundKeepsTheUncappedPrice) {
    // 100 gwei: create and set ready at the cap (100 gwei), the refund at 115 gwei: 0.043 ETH.
    Account("ETH", Balance{uint256_t("1000000000000000000"), 0}, 100'000'000'000);
    // 0.957 plus 0.043 is exactly the 1 ETH held; the next swap asks 0.001 more and fails by that
    // much.
    Swap("XMR", "1", "ETH", "0.957", Role::Alice, "ETH");
    ExpectResult(Check(Role::Alice), true, false, "");
    Swap("XMR", "1", "ETH", "0.958", Role::Alice, "ETH");
    ExpectResult(Check(Role::Alice), false, false,
                 "insufficient funds of ETH balance to swap (fund tx, set ready tx, refund tx): available - 1 ETH, "
                 "required - 1.001 ETH");
}

}  // namespace
}  // namespace velkor::test
