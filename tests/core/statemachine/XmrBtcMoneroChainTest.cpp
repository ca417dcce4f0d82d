// Bob's Monero lock of a Monero/BTC-like swap through a whole Wallet against monerod in regtest and
// the monero-wallet-rpc processes the Wallet starts, while the node does not answer, answers late
// or cannot be reached for the lock itself.

#include "AccountWalletFixture.h"
#include "NodeLink.h"
#include "chains/LocalPort.h"
#include "chains/MoneroChain.h"
#include "chains/SpinUntil.h"
#include "core/accounts/MoneroAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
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

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <future>
#include <list>
#include <sys/types.h>

namespace velkor::test {
namespace {

using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::swaps::coinswap::CoinSwap;
namespace states = core::statemachine::swaps::coinswap::states::xmrbtc;
namespace shared = core::statemachine::swaps::coinswap::states;
namespace ed25519 = core::crypto::ed25519;

// The public key of a small scalar, as the agreed shared keys are points.
std::string PointOf(uint8_t scalar) {
    ed25519::Key key{};
    key[0] = scalar;
    return ed25519::KeyToHex(ed25519::ScalarToPoint(key), false);
}

class XmrBtcMoneroChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every pass of a handler may look again at once.
        auto timings = core::swaps::coinswap::SwapClock::GetTimings();
        timings.retry_pace_percent = 0;
        core::swaps::coinswap::SwapClock::SetTimings(timings);
        std::vector<std::string> phrase(23, "abandon");
        phrase.push_back("art");
        const nlohmann::json monero = {
            {"nodes", {("http://" + link_.Address()).toStdString()}},
            {"restore-height", 0},
            {"swap-restore-height", 0},
            {"rpc-server",
             {{"rpc-bind-port-main", UnusedLocalPort()}, {"rpc-bind-port-swaps", UnusedLocalPort()}}}};
        opened_ = std::make_unique<AccountWallet>(
            phrase, nlohmann::json{{"common", {{"net-type", "mainnet"}}}, {"mainnet", {{"servers", {{"monero", monero}}}}}},
            nlohmann::json::object(), &network_);
        wallet_ = &opened_->GetWallet();
        account_ = &dynamic_cast<core::accounts::MoneroAccount&>(opened_->Account(core::coins::CoinType::Monero));
        wallet_->GetMoneroObserver()->Start();
        wallet_->GetMoneroSwapsObserver()->Start();
        ASSERT_TRUE(SpinUntil([&] { return account_->GetCurrentAddress().has_value(); },
                              static_cast<int>(core::monero::MoneroWalletRpcServer::kCallWaitMs)));
        for (const auto& coin : wallet_->GetCoins()->mainnet_coins) {
            if (coin->code == "XMR") {
                xmr_ = coin;
            } else if (coin->code == "BTC") {
                btc_ = coin;
            }
        }
        ASSERT_TRUE(xmr_ && btc_);
        // The chain starts with mined coins of the wallet, unlocked, with ring members around them.
        ASSERT_TRUE(SpinUntil([&] { return AwaitBalance(*account_).confirmed > kLocked * 2; }, 300000));
    }

    void TearDown() override {
        auto timings = core::swaps::coinswap::SwapClock::GetTimings();
        timings.retry_pace_percent = 100;
        core::swaps::coinswap::SwapClock::SetTimings(timings);
        machine_.reset();
        worker_.reset();
        opened_.reset();
    }

    // Bob's (or `role`'s) record of a trade of 2 XMR for 0.01 BTC just agreed, and the pair's
    // machine over it.
    void MakeBob(core::swaps::coinswap::Role role = core::swaps::coinswap::Role::Bob) {
        using namespace core::orders;
        const OrderAsset alpha(xmr_->coin_uid, "XMR", float100_t("2"), float100_t("2"), float100_t(0));
        const OrderAsset beta(btc_->coin_uid, "BTC", float100_t("0.01"), float100_t("0.01"), float100_t(0));
        const auto maker = std::make_shared<LimitOrder>(OrderOperation::Sell, "maker-order", alpha, beta,
                                                        float100_t("0.005"), OrderMaker("maker", "maker-address"), 1);
        const auto taker = std::make_shared<LimitOrder>(OrderOperation::Buy, "taker-order", alpha, beta,
                                                        float100_t("0.005"), OrderMaker("taker", "taker-address"), 1);
        swap_ = std::make_shared<CoinSwap>(std::make_shared<core::trades::Trade>("xmr-btc-trade", alpha, beta, maker, taker), 1);
        swap_->SetRole(role);
        swap_->GetAlphaCoin() = xmr_;
        swap_->GetBetaCoin() = btc_;
        swap_->SetCommonData("start-timestamp-ms", core::swaps::coinswap::SwapClock::NowMs());
        auto& talk = swap_->GetCommunication().data[role == core::swaps::coinswap::Role::Bob ? "bob" : "alice"];
        talk["comm-xmr-pub-spend-key"] = PointOf(5);
        talk["comm-xmr-pub-view-key"] = PointOf(7);
        worker_ = std::make_unique<core::swaps::coinswap::SwapWorker>(nullptr, swap_);
        machine_ = Factory().MakeMachine("coin-swap", std::make_shared<Context>(worker_.get(), wallet_, swap_, nullptr));
        ASSERT_TRUE(Factory().BuildXmrBtcStateMachine(machine_));
    }

    // One pass of the machine from `from` on a worker thread, as the swap worker runs it, while
    // this thread serves the observers and the link; the state it leaves.
    std::string Pass(const char* from, int ms = 60000) {
        EXPECT_TRUE(machine_->SetCurrentState(machine_->GetState(from)));
        Await(std::async(std::launch::async, [&] { return machine_->Process(); }), ms);
        return machine_->GetCurrentState()->GetName();
    }

    // Moves the swap's start so that its funding window (3 hours by default) ends `seconds` from
    // now (before now when negative).
    void FundWindowEndsIn(int64_t seconds) {
        swap_->SetCommonData("start-timestamp-ms",
                             core::swaps::coinswap::SwapClock::NowMs() - 3 * 3600 * 1000 + seconds * 1000);
    }

    nlohmann::json& Bob() { return swap_->GetBlockchainState().data["bob"]; }
    std::string Recorded(const char* key) { return Bob().value(key, std::string()); }

    // Bob's lock kept in his record but never sent: the node could not be reached for it.
    std::string KeepUnsentLock() {
        link_.SetSubmit(NodeLink::Submit::Cut);
        const int before = link_.Submitted();
        EXPECT_EQ(Pass(states::kXmrFundSend, 180000), states::kXmrFundSend);
        link_.SetSubmit(NodeLink::Submit::Pass);
        EXPECT_GT(link_.Submitted(), before);
        EXPECT_EQ(PoolSize(), 0);
        return Recorded("fund-txid");
    }

    int PoolSize() const { return chain_.Call(QStringLiteral("get_info")).toObject().value("tx_pool_size").toInt(); }

    // 2 XMR, the trade's amount, in atomic units.
    static constexpr uint64_t kLocked = 2'000'000'000'000;

    MoneroChain chain_{AbandonArtStart()};
    NodeLink link_{quint16(QUrl(chain_.RpcUrl()).port())};
    // Made before the Wallet, so that it outlives the observers that send through it.
    QNetworkAccessManager network_;
    std::unique_ptr<AccountWallet> opened_;
    core::wallet::Wallet* wallet_ = nullptr;
    core::accounts::MoneroAccount* account_ = nullptr;
    core::coins::CoinPtr xmr_;
    core::coins::CoinPtr btc_;
    std::shared_ptr<CoinSwap> swap_;
    std::unique_ptr<core::swaps::coinswap::SwapWorker> worker_;
    std::shared_ptr<IStateMachine> machine_;
};

// Bob's wallet process is killed (SIGKILL) before it ever stored the wallet's state, as a program
// killed in its first minute leaves it, and comes back: until it has read the chain again it
// answers a balance of 0, and it reads no blocks for a while here. The balance check waits for
// the wallet to catch up with the node, then finds his XMR and lets the swap go on, instead of
// ending it for want of coins he has.
TEST_F(XmrBtcMoneroChainTest, TheBalanceCheckWaitsForAWalletReopenedAfterItsProcessWasKilledToCatchUp) {
    MakeBob();
    core::monero::MoneroWalletRpcServer* server = wallet_->GetMoneroObserver()->GetRpcServer();
    const qint64 first = server->ProcessId();
    ASSERT_GT(first, 0);
    // The new process gets no blocks until released: its refresh fails at once and its balance
    // stays readable, however long the opening (a fresh RSA key) takes on a loaded machine.
    link_.RefuseBlocks();
    ::kill(static_cast<pid_t>(first), SIGKILL);
    ASSERT_TRUE(SpinUntil([&] { return !server->IsRunning(); }, 10000));
    // What an earlier store left goes with it; the keys stay.
    QFile::remove(QDir(server->GetWalletDir()).filePath(QStringLiteral("main")));
    ASSERT_TRUE(SpinUntil([&] { return server->IsRunning() && server->ProcessId() != first; }, 30000));
    core::Balance reopened;
    ASSERT_TRUE(SpinUntil(
        [&] {
            try {
                reopened = Await(account_->UpdateBalance());
                return true;
            } catch (const std::exception&) {
                return false;
            }
        },
        600000));
    ASSERT_EQ(reopened.confirmed, 0);

    // The blocks come a while into the check, however long the reopening took.
    QTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [this] { link_.ReleaseBlocks(); });
    release.start(20000);
    EXPECT_EQ(Pass(states::kXmrCheckBalance, 240000), states::kXmrWaitCheckBalance);
    for (const auto& entry : swap_->GetSwapLogs()) {
        EXPECT_EQ(entry.log.find("insufficient funds"), std::string::npos) << entry.log;
    }
    link_.ReleaseBlocks();
    // The coins the check found are the wallet's own.
    EXPECT_TRUE(SpinUntil([&] { return AwaitBalance(*account_).confirmed > kLocked * 2; }, 120000));
}

// The node's height, which Bob keeps with his lock, is refused while monerod is away (the
// connection to it closed, as by a node too busy to answer in time): nothing is locked yet, so the lock is tried again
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

// A Bob who names a height well above his real lock cannot start Alice's sweep wallet past the
// coins: the height her side read before the keys were exchanged bounds where the wallet starts.
TEST_F(XmrBtcMoneroChainTest, AliceSweepsALockWhoseHeightBobOverstates) {
    MakeBob(core::swaps::coinswap::Role::Alice);
    ASSERT_EQ(Pass(shared::kCheckBalanceSuccess), shared::kSetupSwap);
    const nlohmann::json alice = swap_->GetBlockchainState().data["alice"];
    MakeBob();
    ASSERT_EQ(Pass(states::kXmrFundSend), states::kXmrFundWaitConfirm);
    const nlohmann::json bob = Bob();
    // The lock's output unlocks after 10 blocks.
    chain_.Mine(11);

    MakeBob(core::swaps::coinswap::Role::Alice);
    nlohmann::json& chain = swap_->GetBlockchainState().data;
    chain["alice"] = alice;
    chain["bob"] = {{"fund-txid", bob["fund-txid"]},
                    {"fund-address", bob["fund-address"]},
                    {"fund-node-block-height", bob["fund-node-block-height"].get<uint64_t>() + 40}};
    // The shared keys are the scalars 5 (spend) and 7 (view).
    ed25519::Key spend{};
    spend[0] = 5;
    ed25519::Key view{};
    view[0] = 7;
    auto& talk = swap_->GetCommunication().data["alice"];
    talk["comm-xmr-prv-spend-key"] = ed25519::KeyToHex(spend, false);
    talk["comm-xmr-prv-view-key"] = ed25519::KeyToHex(view, false);
    talk["wallet-redeem-identity"] = *account_->GetCurrentAddress();
    // A look may find the shared wallet behind the node, which leaves the sweep to a later one.
    for (int pass = 0; pass < 10 && Pass(states::kBtcRedeemSend, 180000) == states::kBtcRedeemSend; ++pass) {
    }
    ASSERT_EQ(machine_->GetCurrentState()->GetName(), states::kBtcRedeemWaitConfirm);
    EXPECT_FALSE(chain["alice"].value("redeem-txid", std::string()).empty());
    EXPECT_EQ(PoolSize(), 1);
}

// Bob's lock goes out, but the node's answer to it comes only after the wallet's relay request
// has timed out, and by then the funding window has closed. His XMR is at the shared address: the
// lock goes on to the steps that watch it instead of ending the swap with nothing watching it.
TEST_F(XmrBtcMoneroChainTest, ALockThatWentOutWhileItsRelayTimedOutIsWatched) {
    MakeBob();
    // Past the relay request's 60 s, well within the wallet-rpc's own wait for the node.
    link_.SetSubmit(NodeLink::Submit::AnswerLate, 75000);
    FundWindowEndsIn(20);
    EXPECT_EQ(Pass(states::kXmrFundSend, 240000), states::kXmrFundWaitConfirm);
    EXPECT_EQ(link_.Submitted(), 1);
    const std::string txid = Recorded("fund-txid");
    ASSERT_FALSE(txid.empty());
    EXPECT_EQ(PoolSize(), 1);
    EXPECT_FALSE(swap_->IsErrorMode());
    const nlohmann::json sent = Await(account_->FindTransfer(txid));
    ASSERT_TRUE(sent.is_object());
    EXPECT_EQ(sent["amount"].get<uint64_t>(), kLocked);
}

// The node cannot be reached for Bob's lock, so it never went out: his wallet does not know it, nor
// does the node's pool. While the funding window is open the kept lock is tried again; once it has
// closed it is not, the swap ends with nothing locked, and the kept lock is dropped so that nothing
// can publish it later.
TEST_F(XmrBtcMoneroChainTest, ALockThatNeverReachedTheNodeEndsTheSwapOnceTheWindowClosed) {
    MakeBob();
    const std::string txid = KeepUnsentLock();
    ASSERT_FALSE(txid.empty());
    EXPECT_FALSE(swap_->IsErrorMode());
    link_.SetSubmit(NodeLink::Submit::Cut);
    const int before = link_.Submitted();
    EXPECT_EQ(Pass(states::kXmrFundSend, 180000), states::kXmrFundSend);
    const int tried = link_.Submitted();
    EXPECT_GT(tried, before);

    FundWindowEndsIn(-1);
    // A look may find the wallet behind the node, which leaves the verdict to a later one.
    for (int pass = 0; pass < 10 && Pass(states::kXmrFundSend, 180000) == states::kXmrFundSend; ++pass) {
    }
    EXPECT_EQ(machine_->GetCurrentState()->GetName(), states::kXmrEnd);
    EXPECT_EQ(link_.Submitted(), tried);
    EXPECT_EQ(PoolSize(), 0);
    EXPECT_EQ(Recorded("fund-txid"), "");
    EXPECT_EQ(Recorded("fund-unsent-txid"), txid);
}

// A swap in error while Bob's lock is kept but was never sent: nothing of his is locked, and once
// the funding window has closed and his wallet went on not knowing the lock, the error mode ends
// (before, it waited for the lock's confirmations without end). A lock that did go out is watched
// on, however long it takes.
TEST_F(XmrBtcMoneroChainTest, ErrorModeEndsOverALockNeverSentAndWatchesOneThatWentOut) {
    MakeBob();
    const std::string unsent = KeepUnsentLock();
    ASSERT_FALSE(unsent.empty());
    swap_->SetErrorMode(true);
    // While the window is open the error mode waits, whatever the wallet says.
    for (int look = 0; look < 80; ++look) {
        ASSERT_EQ(Pass(shared::kProcessErrorState), shared::kProcessErrorState) << "look " << look;
    }
    EXPECT_EQ(Recorded("fund-txid"), unsent);
    FundWindowEndsIn(-1);
    for (int look = 0; look < 200 && Pass(shared::kProcessErrorState) == shared::kProcessErrorState; ++look) {
    }
    EXPECT_EQ(machine_->GetCurrentState()->GetName(), shared::kSwapKeysFree);
    EXPECT_EQ(Recorded("fund-txid"), "");
    EXPECT_EQ(Recorded("fund-unsent-txid"), unsent);
    EXPECT_EQ(PoolSize(), 0);

    MakeBob();
    ASSERT_EQ(Pass(states::kXmrFundSend, 180000), states::kXmrFundWaitConfirm);
    const std::string out = Recorded("fund-txid");
    ASSERT_EQ(PoolSize(), 1);
    swap_->SetErrorMode(true);
    FundWindowEndsIn(-1);
    for (int look = 0; look < 80; ++look) {
        ASSERT_EQ(Pass(shared::kProcessErrorState), shared::kProcessErrorState) << "look " << look;
    }
    EXPECT_EQ(Recorded("fund-txid"), out);
    EXPECT_EQ(Recorded("fund-unsent-txid"), "");
}

}  // namespace
}  // namespace velkor::test
