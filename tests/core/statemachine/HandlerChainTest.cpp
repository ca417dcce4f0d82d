// Swap handlers and handler utilities against the wallet's real Bitcoin and Orvelle accounts,
// connected to the local chains behind our Electrum front: the swap keys of a BTC/ORV swap, taken
// fresh at setup and taken back by their stored paths after a restart; the account lookups and
// the verbose transaction request.

#include "AccountWalletFixture.h"

#include "chains/ElectrumChain.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/EthereumAccount.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/orders/LimitOrder.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateContext.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/trades/Trade.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::accounts::IAccount;
using core::coins::CoinType;
using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::StateContextHelper;
using core::statemachine::swaps::coinswap::StateMachine;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorBtcEth;
using core::swaps::coinswap::CoinSwap;

const std::vector<std::string> kPhrase = [] {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    return words;
}();

// The two key handlers in a machine of their own, with the states they move to standing still.
struct KeyMachine {
    std::shared_ptr<Context> context;
    std::shared_ptr<StateMachine> machine;

    KeyMachine(core::wallet::Wallet& wallet, std::shared_ptr<CoinSwap> swap, const char* first) {
        context = std::make_shared<Context>(nullptr, &wallet, swap, nullptr);
        machine = std::make_shared<StateMachine>("coin-swap");
        std::shared_ptr<IStateMachine> base = machine;
        auto helper = std::make_shared<StateContextHelper>(context);
        auto common = core::statemachine::swaps::coinswap::MakeStateContext("common", context, base, helper);
        machine->AddContext(common);
        const WorkerCreatorBtcEth creator;
        const auto stay = [](IState&) { return false; };
        using core::statemachine::swaps::coinswap::MakeState;
        for (const auto& [name, handler] : std::vector<std::pair<const char*, IState::Handler>>{
                 {"swap-keys-generate", creator.SwapKeysGenerate()},
                 {"swap-keys-restore-[r]", creator.SwapKeysRestore()},
                 {"swap-init", stay},
                 {"setup-swap-error", stay},
                 {"set-error-state", stay},
                 {"xxx-fund-wait", stay}}) {
            machine->AddState(MakeState(name, base, common, handler));
        }
        const auto link = [&](const char* from, const char* to) {
            machine->GetState(from)->AddNextState(machine->GetState(to));
        };
        link("swap-keys-generate", "swap-init");
        link("swap-keys-generate", "setup-swap-error");
        for (const char* to : {"set-error-state", "xxx-fund-wait", "swap-init"}) {
            link("swap-keys-restore-[r]", to);
        }
        machine->SetCurrentState(machine->GetState(first));
    }

    // One step on a thread of its own, as a swap worker runs it, while this thread serves the
    // event loop that carries the accounts' and observers' work.
    std::string Step() {
        auto step = std::async(std::launch::async, [this] {
            machine->Process();
            return machine->GetCurrentState()->GetName();
        });
        return Await(std::move(step), 120000);
    }
};

class HandlerChain : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            bitcoin_ = std::make_unique<ElectrumChain>(ElectrumChain::Kind::Bitcoin);
            orvelle_ = std::make_unique<ElectrumChain>(ElectrumChain::Kind::Orvelle);
        } catch (const std::exception& error) {
            start_error_ = error.what();
        }
    }
    static void TearDownTestSuite() {
        bitcoin_.reset();
        orvelle_.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(bitcoin_ && orvelle_) << start_error_;
        nlohmann::json servers = nlohmann::json::object();
        for (const auto& [name, chain] :
             {std::pair{"bitcoin", bitcoin_.get()}, std::pair{"orvelle", orvelle_.get()}}) {
            servers[name] = {{"nodes", {chain->ElectrumUrl().toString().toStdString()}},
                             {"tls", {{"ca-files", {chain->CaFile().toStdString()}}}}};
        }
        const nlohmann::json config = {{"common", {{"net-type", "testnet"}}},
                                       {"testnet", {{"servers", servers}}}};
        wallet_ = std::make_unique<AccountWallet>(kPhrase, config);
    }

    IAccount& Btc() { return wallet_->Account(CoinType::Bitcoin); }
    IAccount& Orv() { return wallet_->Account(CoinType::Orvelle); }

    void Connect() {
        wallet_->GetWallet().GetBitcoinObserver()->Start();
        wallet_->GetWallet().GetOrvelleObserver()->Start();
        ASSERT_TRUE(SpinUntil([&] { return Btc().IsReady() && Orv().IsReady(); }, 60000));
    }

    // A BTC/ORV swap in which this side gives BTC (refund account) and receives ORV (redeem
    // account); `toCoinUid` replaces the receiving coin's uid when given.
    std::shared_ptr<CoinSwap> NewSwap(const std::string& id, const std::string& toCoinUid = {}) {
        using namespace core::orders;
        const auto& btc = Btc().GetCoin();
        const auto& orv = Orv().GetCoin();
        const OrderAsset a(btc->coin_uid, btc->code, float100_t("0.1"), float100_t("0.1"), float100_t(0));
        const OrderAsset b(orv->coin_uid, orv->code, float100_t("5"), float100_t("5"), float100_t(0));
        auto order = std::make_shared<LimitOrder>(OrderOperation::Sell, "order", a, b, float100_t(1),
                                                  OrderMaker("client", "address"), 1700000000000);
        auto trade = std::make_shared<core::trades::Trade>(id, a, b, order, order);
        auto swap = std::make_shared<CoinSwap>(trade, 1);
        swap->SetRole(core::swaps::coinswap::Role::Alice);
        EXPECT_TRUE(swap->ResolveCoins(wallet_->GetWallet().GetCoins()));
        swap->SetCommonData("from-coin-uid", btc->coin_uid);
        swap->SetCommonData("to-coin-uid", toCoinUid.empty() ? orv->coin_uid : toCoinUid);
        return swap;
    }

    std::optional<CoinSwap> Stored(const std::string& id) {
        std::optional<CoinSwap> swap;
        EXPECT_TRUE(wallet_->GetWallet().GetDatabase()->GetCoinSwap(id, swap, std::nullopt));
        return swap;
    }

    static std::unique_ptr<ElectrumChain> bitcoin_;
    static std::unique_ptr<ElectrumChain> orvelle_;
    static std::string start_error_;
    std::unique_ptr<AccountWallet> wallet_;
};

std::unique_ptr<ElectrumChain> HandlerChain::bitcoin_;
std::unique_ptr<ElectrumChain> HandlerChain::orvelle_;
std::string HandlerChain::start_error_;

TEST_F(HandlerChain, KeysAreHeldForTheSwapAndTakenBackByPathAfterARestart) {
    core::hdwallet::DerivationPath redeemPath;
    core::hdwallet::DerivationPath refundPath;
    {
        auto swap = NewSwap("swap-1");
        KeyMachine generate(wallet_->GetWallet(), swap, "swap-keys-generate");
        // Accounts that are not connected yet keep the swap waiting, without an error.
        EXPECT_EQ(generate.Step(), "swap-keys-generate");
        EXPECT_FALSE(swap->GetSwapKeys().IsValid());

        Connect();
        std::optional<std::string> receive;
        ASSERT_TRUE(SpinUntil([&] { return (receive = Orv().GetCurrentAddress()).has_value(); }, 30000));
        ASSERT_EQ(generate.Step(), "swap-init");
        const auto keys = swap->GetSwapKeys();
        ASSERT_TRUE(keys.IsValid());
        // The redeem key is the receiving coin's, the refund key the giving coin's, each a key of its
        // own and not the account's current receive address.
        const auto redeem = std::dynamic_pointer_cast<core::hdwallet::KeyDataGuard>(keys.redeem_key);
        const auto refund = std::dynamic_pointer_cast<core::hdwallet::KeyDataGuard>(keys.refund_key);
        ASSERT_TRUE(redeem && refund);
        EXPECT_EQ(redeem->GetCoin()->coin_uid, Orv().GetCoin()->coin_uid);
        EXPECT_EQ(refund->GetCoin()->coin_uid, Btc().GetCoin()->coin_uid);
        EXPECT_NE(Orv().GetAddressByKey(*redeem->GetKeyData()), *receive);
        // Held for the swap: dropping the guards neither unlocks the keys nor forgets them.
        for (const auto& guard : {redeem, refund}) {
            EXPECT_TRUE(guard->GetKeyData()->locked.load());
            EXPECT_FALSE(guard->GetUnlockOnRelease());
            EXPECT_FALSE(guard->GetRemoveStateOnRelease());
        }
        const auto stored = Stored("swap-1");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetSwapKeys().htlc_redeem_path, keys.htlc_redeem_path);
        EXPECT_EQ(stored->GetSwapKeys().htlc_refund_path, keys.htlc_refund_path);

        // A second swap gets other keys while the first holds its own.
        auto other = NewSwap("swap-2");
        KeyMachine second(wallet_->GetWallet(), other, "swap-keys-generate");
        ASSERT_EQ(second.Step(), "swap-init");
        EXPECT_NE(other->GetSwapKeys().htlc_redeem_path, keys.htlc_redeem_path);
        EXPECT_NE(other->GetSwapKeys().htlc_refund_path, keys.htlc_refund_path);

        redeemPath = keys.htlc_redeem_path;
        refundPath = keys.htlc_refund_path;
    }
    // The program restarts: the record comes back from the store with its paths only.
    wallet_->Restart();
    auto restored = std::make_shared<CoinSwap>(*Stored("swap-1"));
    restored->SetCommonData("state-machine-restore-state", "xxx-fund-wait");
    ASSERT_FALSE(restored->GetSwapKeys().IsValid());
    KeyMachine restore(wallet_->GetWallet(), restored, "swap-keys-restore-[r]");
    EXPECT_EQ(restore.Step(), "swap-keys-restore-[r]");
    Connect();
    ASSERT_EQ(restore.Step(), "xxx-fund-wait");
    const auto& back = restored->GetSwapKeys();
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(back.htlc_redeem_path, redeemPath);
    EXPECT_EQ(back.htlc_refund_path, refundPath);
    EXPECT_TRUE(back.redeem_key->GetKeyData()->locked.load());
    // Still held for the swap: a new swap does not get them.
    auto third = NewSwap("swap-3");
    KeyMachine next(wallet_->GetWallet(), third, "swap-keys-generate");
    ASSERT_EQ(next.Step(), "swap-init");
    EXPECT_NE(third->GetSwapKeys().htlc_redeem_path, redeemPath);
    EXPECT_NE(third->GetSwapKeys().htlc_refund_path, refundPath);
}

TEST_F(HandlerChain, ARestoredSwapWithoutASavedStateTakesItsKeysBackAndGoesToTheErrorState) {
    Connect();
    auto donor = NewSwap("donor");
    KeyMachine generate(wallet_->GetWallet(), donor, "swap-keys-generate");
    ASSERT_EQ(generate.Step(), "swap-init");
    auto swap = NewSwap("swap-x");
    swap->GetSwapKeys().htlc_redeem_path = donor->GetSwapKeys().htlc_redeem_path;
    swap->GetSwapKeys().htlc_refund_path = donor->GetSwapKeys().htlc_refund_path;
    donor->GetSwapKeys().Release();
    KeyMachine restore(wallet_->GetWallet(), swap, "swap-keys-restore-[r]");
    EXPECT_EQ(restore.Step(), "set-error-state");
    // The keys are held again, so the error path can still spend with them.
    EXPECT_TRUE(swap->GetSwapKeys().IsValid());
}

TEST_F(HandlerChain, AccountLookupsAnswerOnlyForTheirKindAndTheVerboseRequestForKnownTransactions) {
    namespace v1 = core::statemachine::swaps::coinswap::v1;
    const core::wallet::Wallet& wallet = wallet_->GetWallet();
    auto& btc = Btc();
    auto& orv = Orv();
    core::accounts::BitcoinAccount* bitcoin = nullptr;
    EXPECT_TRUE(v1::FindBitcoinAccount(&wallet, btc.GetCoin()->coin_uid, bitcoin));
    EXPECT_EQ(bitcoin, &btc);
    EXPECT_TRUE(v1::FindBitcoinAccount(&wallet, orv.GetCoin()->coin_uid, bitcoin));
    EXPECT_EQ(bitcoin, &orv);
    EXPECT_FALSE(v1::FindBitcoinAccount(&wallet, "no-such-coin", bitcoin));
    EXPECT_FALSE(v1::FindBitcoinAccount(nullptr, btc.GetCoin()->coin_uid, bitcoin));
    EXPECT_EQ(bitcoin, &orv);
    // The first account of a coin decides: a BTC-like one is no Ethereum account.
    core::accounts::EthereumAccount* ethereum = nullptr;
    EXPECT_FALSE(v1::FindEthereumAccount(&wallet, btc.GetCoin()->coin_uid, ethereum));
    EXPECT_EQ(ethereum, nullptr);

    Connect();
    auto* observer = wallet_->GetWallet().GetBitcoinObserver();
    const auto payment = bitcoin_->Fund(bitcoin_->MiningAddress(), 50'000);
    // Asked from a worker thread, as the handlers ask, while this thread serves the observer.
    const auto request = [observer](const std::string& txid) {
        return Await(std::async(std::launch::async, [=] { return v1::RequestTransactionVerbose(*observer, txid); }));
    };
    const auto found = request(payment.txid.toStdString());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->txid, payment.txid.toStdString());
    EXPECT_GE(found->confirmations.value_or(0), 1);
    EXPECT_FALSE(request(std::string(64, '0')));
}

}  // namespace
}  // namespace velkor::test
