// Bob's Monero lock of a Monero/BTC-like swap through a whole Wallet against monerod in regtest and
// the monero-wallet-rpc processes the Wallet starts, while the node does not answer.

#include "AccountWalletFixture.h"
#include "chains/MoneroChain.h"
#include "chains/SpinUntil.h"
#include "core/accounts/MoneroAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/monero/MoneroObserver.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/trades/Trade.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>

namespace velkor::test {
namespace {

using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::swaps::coinswap::CoinSwap;
namespace states = core::statemachine::swaps::coinswap::states::xmrbtc;
namespace ed25519 = core::crypto::ed25519;

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The public key of a small scalar, as the agreed shared keys are points.
std::string PointOf(uint8_t scalar) {
    ed25519::Key key{};
    key[0] = scalar;
    return ed25519::KeyToHex(ed25519::ScalarToPoint(key), false);
}

class XmrBtcMoneroChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> phrase(23, "abandon");
        phrase.push_back("art");
        const nlohmann::json monero = {
            {"nodes", {("http://" + chain_.DaemonAddress()).toStdString()}},
            {"restore-height", 0},
            {"swap-restore-height", 0},
            {"rpc-server", {{"rpc-bind-port-main", FreePort()}, {"rpc-bind-port-swaps", FreePort()}}}};
        opened_ = std::make_unique<AccountWallet>(
            phrase, nlohmann::json{{"common", {{"net-type", "mainnet"}}}, {"mainnet", {{"servers", {{"monero", monero}}}}}},
            nlohmann::json::object(), &network_);
        wallet_ = &opened_->GetWallet();
        auto& account = dynamic_cast<core::accounts::MoneroAccount&>(opened_->Account(core::coins::CoinType::Monero));
        wallet_->GetMoneroObserver()->Start();
        ASSERT_TRUE(SpinUntil([&] { return account.GetCurrentAddress().has_value(); }, 120000));
        for (const auto& coin : wallet_->GetCoins()->mainnet_coins) {
            if (coin->code == "XMR") {
                xmr_ = coin;
            } else if (coin->code == "BTC") {
                btc_ = coin;
            }
        }
        ASSERT_TRUE(xmr_ && btc_);
    }

    void TearDown() override {
        machine_.reset();
        worker_.reset();
        opened_.reset();
    }

    // Bob's record of a trade of 2 XMR for 0.01 BTC just agreed, and the pair's machine over it.
    void MakeBob() {
        using namespace core::orders;
        const OrderAsset alpha(xmr_->coin_uid, "XMR", float100_t("2"), float100_t("2"), float100_t(0));
        const OrderAsset beta(btc_->coin_uid, "BTC", float100_t("0.01"), float100_t("0.01"), float100_t(0));
        const auto maker = std::make_shared<LimitOrder>(OrderOperation::Sell, "maker-order", alpha, beta,
                                                        float100_t("0.005"), OrderMaker("maker", "maker-address"), 1);
        const auto taker = std::make_shared<LimitOrder>(OrderOperation::Buy, "taker-order", alpha, beta,
                                                        float100_t("0.005"), OrderMaker("taker", "taker-address"), 1);
        swap_ = std::make_shared<CoinSwap>(std::make_shared<core::trades::Trade>("xmr-btc-trade", alpha, beta, maker, taker), 1);
        swap_->SetRole(core::swaps::coinswap::Role::Bob);
        swap_->GetAlphaCoin() = xmr_;
        swap_->GetBetaCoin() = btc_;
        swap_->SetCommonData("start-timestamp-ms", core::swaps::coinswap::SwapClock::NowMs());
        auto& talk = swap_->GetCommunication().data["bob"];
        talk["comm-xmr-pub-spend-key"] = PointOf(5);
        talk["comm-xmr-pub-view-key"] = PointOf(7);
        worker_ = std::make_unique<core::swaps::coinswap::SwapWorker>(nullptr, swap_);
        machine_ = Factory().MakeMachine("coin-swap", std::make_shared<Context>(worker_.get(), wallet_, swap_, nullptr));
        ASSERT_TRUE(Factory().BuildXmrBtcStateMachine(machine_));
    }

    // One pass of the machine from `from` on a worker thread, as the swap worker runs it, while
    // this thread serves the observers; the state it leaves.
    std::string Pass(const char* from) {
        EXPECT_TRUE(machine_->SetCurrentState(machine_->GetState(from)));
        Await(std::async(std::launch::async, [&] { return machine_->Process(); }));
        return machine_->GetCurrentState()->GetName();
    }

    MoneroChain chain_;
    // Made before the Wallet, so that it outlives the observers that send through it.
    QNetworkAccessManager network_;
    std::unique_ptr<AccountWallet> opened_;
    core::wallet::Wallet* wallet_ = nullptr;
    core::coins::CoinPtr xmr_;
    core::coins::CoinPtr btc_;
    std::shared_ptr<CoinSwap> swap_;
    std::unique_ptr<core::swaps::coinswap::SwapWorker> worker_;
    std::shared_ptr<IStateMachine> machine_;
};

// The node's height, which Bob keeps with his lock, is refused while monerod is away (connection
// refused, as a node too busy to answer in time): nothing is locked yet, so the lock is tried again
// at the next pace instead of ending the swap in error.
TEST_F(XmrBtcMoneroChainTest, BobsLockIsTriedAgainWhenTheNodeDoesNotAnswer) {
    MakeBob();
    ASSERT_TRUE(chain_.Stop());
    // Well within the three missed pings after which the observer counts itself disconnected: the
    // request to the node is what fails here.
    ASSERT_EQ(wallet_->GetMoneroObserver()->GetConnectionState(),
              core::network::INetworkService::ConnectionState::Connected);
    EXPECT_EQ(Pass(states::kXmrFundSend), states::kXmrFundSend);
    ASSERT_EQ(wallet_->GetMoneroObserver()->GetConnectionState(),
              core::network::INetworkService::ConnectionState::Connected);
    EXPECT_FALSE(swap_->IsErrorMode());
    EXPECT_FALSE(swap_->GetBlockchainState().data.contains("bob") &&
                 swap_->GetBlockchainState().data["bob"].contains("fund-txid"));
}

}  // namespace
}  // namespace velkor::test
