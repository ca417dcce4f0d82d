// The Monero side of a Monero/Ethereum swap through a whole Wallet against monerod in regtest and
// the two monero-wallet-rpc processes the Wallet starts: Bob locks the trade's XMR once from his
// main account, also across a restart, and watches a lock the node took while its answer was
// lost on the way to his wallet; Alice checks the lock through a view-only wallet of the
// address her own keys make and refuses what a lying Bob states; whoever holds the whole spend key
// sweeps the shared wallet to its own address, and a key that does not belong to it sweeps nothing.
// With geth in dev mode and the shared swap contract there, Bob publishes a lock he kept only
// while Alice's funding stands.

#include "AccountWalletFixture.h"
#include "NodeLink.h"
#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "chains/EthereumChain.h"
#include "chains/LocalPort.h"
#include "chains/MoneroChain.h"
#include "chains/SpinUntil.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/MoneroAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroSwapSteps.h"
#include "core/monero/MoneroWallet.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"
#include "core/swaps/FeeCalculator.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/trades/Trade.h"
#include "core/transaction/XmrBuildParams.h"
#include "core/transaction/XmrBuildResult.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QJsonArray>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <future>

// The wait the program gives its own wallet-rpc: making and opening wallets costs it a fresh
// RSA key each, minutes on a loaded machine.
static constexpr int64_t kWalletCallMs = velkor::core::monero::MoneroWalletRpcServer::kCallWaitMs;

namespace velkor::test {
namespace {

using core::accounts::MoneroAccount;
using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::MakeState;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorXmrEth;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::Role;
namespace states = core::statemachine::swaps::coinswap::states;
namespace ed25519 = core::crypto::ed25519;
using uint256_t = WorkerCreatorXmrEth::uint256_t;

// 2 XMR for 0.5 ETH.
const uint256_t kLocked("2000000000000");

std::string In(int64_t seconds) {
    return std::to_string(QDateTime::currentSecsSinceEpoch() + seconds);
}

// One side's swap record with its worker and a machine of the Monero steps' states: the steps
// under test run their real handlers, the states they lead to are stops.
struct Side {
    std::shared_ptr<CoinSwap> swap;
    std::unique_ptr<core::swaps::coinswap::SwapWorker> worker;
    std::shared_ptr<IStateMachine> machine;

    std::string State() const { return machine->GetCurrentState()->GetName(); }
    nlohmann::json& Chain(const char* section) { return swap->GetBlockchainState().data[section]; }
    nlohmann::json& Talk(const char* section) { return swap->GetCommunication().data[section]; }
    int Told() const { return swap->GetSendQueue().messages_size(); }
    std::pair<std::string, nlohmann::json> LastTold() const {
        const auto& queue = swap->GetSendQueue();
        const auto& action = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
        return {action.action(), nlohmann::json::parse(action.data())};
    }
};

class XmrEthMoneroChainTest : public ::testing::Test {
protected:
    // Runs `work` on a worker thread, as the swap worker does, serving the observers meanwhile.
    template <typename Work>
    auto OnWorker(Work&& work) {
        auto future = std::async(std::launch::async, std::forward<Work>(work));
        EXPECT_TRUE(SpinUntil([&] { return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
                              600000));
        return future.get();
    }

    void SetUp() override {
        // The steps' pauses at a twentieth, as on a chain that mines in seconds.
        auto timings = core::swaps::coinswap::SwapClock::GetTimings();
        timings.retry_pace_percent = 5;
        core::swaps::coinswap::SwapClock::SetTimings(timings);
        // Warnings and errors into this case's own folder, shown when the case fails.
        velkor::SetupLogging(static_cast<uint8_t>(velkor::log::Severity::Warning), LogFolder().toStdString(), {});

        std::vector<std::string> phrase(23, "abandon");
        phrase.push_back("art");
        const nlohmann::json monero = {
            {"nodes", {("http://" + link_.Address()).toStdString()}},
            {"restore-height", 0},
            {"swap-restore-height", 0},
            {"rpc-server",
             {{"rpc-bind-port-main", UnusedLocalPort()}, {"rpc-bind-port-swaps", UnusedLocalPort()}}}};
        // Two confirmations of every Monero transaction, as on a chain that mines in seconds.
        const nlohmann::json twice = {{"deploy-confirmations-min", 2},
                                      {"fund-confirmations-min", 2},
                                      {"redeem-confirmations-min", 2},
                                      {"refund-confirmations-min", 2}};
        nlohmann::json servers = {{"monero", monero}};
        servers.update(MoreServers());
        opened_ = std::make_unique<AccountWallet>(
            phrase,
            nlohmann::json{{"common", {{"net-type", "mainnet"}}},
                           {"mainnet", {{"servers", servers}}}},
            nlohmann::json{{"transaction-confirmations",
                            {{"rick-model", "low"}, {"models", {{"low", {{"Default", twice}, {"XMR", twice}}}}}}}},
            &network_);
        wallet_ = &opened_->GetWallet();
        account_ = &dynamic_cast<MoneroAccount&>(opened_->Account(core::coins::CoinType::Monero));
        wallet_->GetMoneroObserver()->Start();
        wallet_->GetMoneroSwapsObserver()->Start();
        ASSERT_TRUE(SpinUntil([&] { return account_->GetCurrentAddress().has_value(); }, kWalletCallMs));
        own_ = *account_->GetCurrentAddress();
        for (const auto& coin : wallet_->GetCoins()->mainnet_coins) {
            if (coin->code == "XMR") {
                xmr_ = coin;
            } else if (coin->code == "ETH") {
                eth_ = coin;
            }
        }
        ASSERT_TRUE(xmr_ && eth_);
        // Both sides' shares and the shared wallet's keys, as the exchange leaves them.
        for (auto* material : {&alice_, &bob_}) {
            const auto made = WorkerCreatorXmrEth().GenerateDleqProof(
                *std::make_shared<core::statemachine::swaps::coinswap::State>("x", nullptr, nullptr,
                                                                              [](IState&) { return false; }));
            ASSERT_TRUE(made);
            *material = *made;
        }
        const auto key = [](const std::string& hex) { return ed25519::KeyFromHex(hex, false); };
        sharedView_ = ed25519::KeyToHex(ed25519::AddScalars(key(alice_.xmr_prv_view_key), key(bob_.xmr_prv_view_key)), false);
        sharedPubSpend_ = ed25519::KeyToHex(
            ed25519::AddPoints(key(alice_.xmr_pub_spend_key), key(bob_.xmr_pub_spend_key)), false);
        sharedSpend_ = ed25519::KeyToHex(
            ed25519::AddScalars(key(alice_.xmr_prv_spend_key), key(bob_.xmr_prv_spend_key)), false);

        // The chain starts with mined coins of the wallet (at the first address of its phrase),
        // unlocked after 60 blocks, with ring members around them.
        ASSERT_TRUE(SpinUntil(
            [&] {
                const auto balance = OnWorker([&] { return account_->UpdateBalance().get(); });
                return balance.confirmed > kLocked * 2;
            },
            300000));
    }

    static QString LogFolder() { return velkor::filesystem::GetAppDataPath() + "/test-logs"; }

    // Servers of other chains the wallet reaches besides the Monero node.
    virtual nlohmann::json MoreServers() const { return nlohmann::json::object(); }

    void TearDown() override {
        if (HasFailure()) {
            for (const char* name : {"quorvex.log", "moneroobserver.log"}) {
                QFile file(LogFolder() + "/" + name);
                if (file.open(QIODevice::ReadOnly)) {
                    std::printf("--- %s\n%s\n", name, file.readAll().right(6000).constData());
                }
            }
        }
        auto timings = core::swaps::coinswap::SwapClock::GetTimings();
        timings.retry_pace_percent = 100;
        core::swaps::coinswap::SwapClock::SetTimings(timings);
        sides_.clear();
        opened_.reset();
    }

    // A side of the trade; `xmr` is the trade's XMR amount.
    Side& MakeSide(Role role, const char* xmr = "2") {
        using namespace core::orders;
        const OrderAsset alpha(xmr_->coin_uid, "XMR", float100_t(xmr), float100_t(xmr), float100_t(0));
        const OrderAsset beta(eth_->coin_uid, "ETH", float100_t("0.5"), float100_t("0.5"), float100_t(0));
        const auto maker = std::make_shared<LimitOrder>(OrderOperation::Sell, "maker-order", alpha, beta,
                                                        float100_t("0.25"), OrderMaker("maker", "maker-address"), 1);
        const auto taker = std::make_shared<LimitOrder>(OrderOperation::Buy, "taker-order", alpha, beta,
                                                        float100_t("0.25"), OrderMaker("taker", "taker-address"), 1);
        auto side = std::make_unique<Side>();
        side->swap = std::make_shared<CoinSwap>(
            std::make_shared<core::trades::Trade>("xmr-eth-trade", alpha, beta, maker, taker), 1);
        side->swap->SetRole(role);
        side->swap->GetAlphaCoin() = xmr_;
        side->swap->GetBetaCoin() = eth_;
        side->swap->SetCommonData("start-timestamp-ms", core::swaps::coinswap::SwapClock::NowMs());
        const char* own = role == Role::Alice ? "alice" : "bob";
        auto& talk = side->swap->GetCommunication().data;
        talk[own]["xmr-prv-spend-key"] = (role == Role::Alice ? alice_ : bob_).xmr_prv_spend_key;
        talk[own]["comm-xmr-prv-view-key"] = sharedView_;
        talk[own]["comm-xmr-pub-view-key"] =
            ed25519::KeyToHex(ed25519::ScalarToPoint(ed25519::KeyFromHex(sharedView_, false)), false);
        talk[own]["comm-xmr-pub-spend-key"] = sharedPubSpend_;
        // Each side's own Monero address: a subaddress of the wallet's account.
        talk[own][role == Role::Alice ? "wallet-redeem-identity" : "wallet-refund-identity"] = own_;
        auto& windows = side->swap->GetBlockchainState().data["alice"];
        windows["fund-swap-timeout-1-sec"] = In(14400);
        windows["fund-swap-timeout-2-sec"] = In(25200);

        side->worker = std::make_unique<core::swaps::coinswap::SwapWorker>(nullptr, side->swap);
        side->machine =
            Factory().MakeMachine("coin-swap", std::make_shared<Context>(side->worker.get(), wallet_, side->swap, nullptr));
        const WorkerCreatorXmrEth creator;
        const std::vector<std::pair<const char*, IState::Handler>> handlers = {
            {states::kCheckBalanceSuccess, creator.CheckBalanceSuccess()},
            {states::kXmrFundSend, creator.XmrFundSend()},
            {states::kXmrFundWaitConfirm, creator.XmrFundWaitConfirm()},
            {states::kXxxFundVerify, creator.XxxFundVerify()},
            {states::kXxxRedeemSend, creator.XxxRedeemSend()},
            {states::kXxxRedeemWaitConfirm, creator.XxxRedeemWaitConfirm()},
            {states::kXmrRefundSend, creator.XmrRefundSend()},
            {states::kXmrRefundWaitConfirm, creator.XmrRefundWaitConfirm()},
            {states::kProcessErrorState, creator.ProcessErrorState()},
        };
        const std::vector<std::pair<const char*, std::vector<const char*>>> moves = {
            {states::kCheckBalanceSuccess, {states::kSetupSwap}},
            {states::kXmrFundSend, {states::kXmrFundWaitConfirm, states::kXmrEnd, states::kXmrFundError}},
            {states::kXmrFundWaitConfirm, {states::kXmrFundWaitVerify, states::kXmrFundError}},
            {states::kXxxFundVerify,
             {states::kXxxFundSuccess, states::kXxxRedeemScan, states::kXxxRefundSend, states::kXxxFundError}},
            {states::kXxxRedeemSend, {states::kXxxRedeemWaitConfirm, states::kXxxRedeemError}},
            {states::kXxxRedeemWaitConfirm, {states::kXxxRedeemSuccess, states::kXxxRedeemError}},
            {states::kXmrRefundSend, {states::kXmrRefundWaitConfirm, states::kXmrRefundError}},
            {states::kXmrRefundWaitConfirm, {states::kXmrRefundSuccess, states::kXmrRefundError}},
            {states::kProcessErrorState, {states::kSwapKeysFree}},
        };
        AddSteps(*side, handlers, moves);
        sides_.push_back(std::move(side));
        return *sides_.back();
    }

    // The steps with their real handlers on the side's machine (a stop there before becomes the
    // step), and the moves between them; a state a move leads to that has no step yet is a stop.
    static void AddSteps(Side& side, const std::vector<std::pair<const char*, IState::Handler>>& handlers,
                         const std::vector<std::pair<const char*, std::vector<const char*>>>& moves) {
        const auto common = side.machine->GetContext("common");
        const auto stop = [](IState&) { return false; };
        for (const auto& [name, handler] : handlers) {
            if (const auto known = side.machine->GetState(name)) {
                known->GetHandler() = handler;
            } else {
                side.machine->AddState(MakeState(name, side.machine, common, handler));
            }
        }
        for (const auto& [from, tos] : moves) {
            for (const char* to : tos) {
                if (!side.machine->GetState(to)) {
                    side.machine->AddState(MakeState(to, side.machine, common, stop));
                }
                side.machine->GetState(from)->AddNextState(side.machine->GetState(to));
            }
        }
    }

    // Steps the side's machine from `from` once a second, as the worker does, until it leaves
    // `from` or `ticks` seconds passed; mines a block every `mineEvery` ticks (0: none).
    std::string Run(Side& side, const char* from, int ticks = 90, int mineEvery = 0) {
        side.machine->SetCurrentState(side.machine->GetState(from));
        for (int tick = 0; tick < ticks && side.State() == from; ++tick) {
            OnWorker([&] { side.machine->Process(); });
            if (side.State() != from) {
                break;
            }
            if (mineEvery > 0 && tick % mineEvery == mineEvery - 1) {
                chain_.Mine(1);
            }
            SpinFor(1000);
        }
        return side.State();
    }

    // The wallet's record of a transaction it received, once its wallet-rpc has seen it mined.
    nlohmann::json Arrived(const std::string& txid) {
        nlohmann::json transfer;
        SpinUntil(
            [&] {
                transfer = OnWorker([&] { return account_->FindTransfer(txid).get(); });
                return transfer.is_object() && transfer.value("type", "") == "in";
            },
            120000);
        return transfer;
    }

    int PoolSize() const { return chain_.Call("get_info").toObject().value("tx_pool_size").toInt(); }

    std::string SharedAddress(Side& side) {
        const auto state = side.machine->GetState(states::kXmrFundSend);
        return OnWorker([&] { return WorkerCreatorXmrEth().GetSharedMoneroAddress(*state); });
    }

    // Keeps a lock built for Bob's side as a run that stopped right after keeping it leaves it:
    // built, on record, never published. Its id.
    std::string KeepUnsentLock(Side& bob) {
        auto params = std::make_shared<core::transaction::XmrBuildParams>("fund-tx");
        params->amount = kLocked;
        params->address = SharedAddress(bob);
        const auto built = OnWorker([&] { return account_->BuildTransaction(params).get(); });
        const auto* xmr = dynamic_cast<const core::transaction::XmrBuildResult*>(built.get());
        EXPECT_TRUE(xmr && !xmr->HasError() && xmr->GetTransferResponse());
        if (xmr == nullptr || !xmr->GetTransferResponse()) {
            return {};
        }
        bob.Chain("bob")["fund-txid"] = xmr->GetTransferResponse()->tx_hash;
        bob.Chain("bob")["fund-address"] = *params->address;
        bob.Chain("bob")["fund-node-block-height"] = 1;
        bob.Chain("bob")["fund-tx-metadata"] = xmr->GetTransferResponse()->tx_metadata;
        return xmr->GetTransferResponse()->tx_hash;
    }

    // Bob's lock, confirmed, as Alice learns it from his report.
    Side& LockedBob() {
        Side& bob = MakeSide(Role::Bob);
        EXPECT_EQ(Run(bob, states::kXmrFundSend), states::kXmrFundWaitConfirm);
        EXPECT_EQ(Run(bob, states::kXmrFundWaitConfirm, 120, 1), states::kXmrFundWaitVerify);
        return bob;
    }

    Side& AliceTold(Side& bob, const char* xmr = "2") {
        Side& alice = MakeSide(Role::Alice, xmr);
        for (const char* key : {"fund-txid", "fund-address", "fund-node-block-height"}) {
            alice.Chain("bob")[key] = bob.Chain("bob")[key];
        }
        return alice;
    }

    // The swaps' wallets in the wallet-rpc's folder (the account's own wallet is not one).
    QStringList SwapWallets() const {
        QStringList names = QDir(wallet_->GetMoneroSwapsObserver()->GetRpcServer()->GetWalletDir())
                                .entryList({QStringLiteral("*.keys")}, QDir::Files);
        names.removeAll(QStringLiteral("main.keys"));
        return names;
    }

    MoneroChain chain_{AbandonArtStart()};
    // The wallet and its wallet-rpc reach the node through it.
    NodeLink link_{quint16(QUrl(chain_.RpcUrl()).port())};
    // Made before the Wallet, so that it outlives the observers that send through it.
    QNetworkAccessManager network_;
    std::unique_ptr<AccountWallet> opened_;
    core::wallet::Wallet* wallet_ = nullptr;
    MoneroAccount* account_ = nullptr;
    std::string own_;
    core::coins::CoinPtr xmr_;
    core::coins::CoinPtr eth_;
    WorkerCreatorXmrEth::SwapKeyMaterial alice_;
    WorkerCreatorXmrEth::SwapKeyMaterial bob_;
    std::string sharedView_;
    std::string sharedPubSpend_;
    std::string sharedSpend_;
    std::vector<std::unique_ptr<Side>> sides_;
};

TEST_F(XmrEthMoneroChainTest, BobLocksOnceAcrossRestartsAndAliceAcceptsTheLockHerOwnKeysSee) {
    Side& bob = MakeSide(Role::Bob);
    ASSERT_EQ(Run(bob, states::kXmrFundSend), states::kXmrFundWaitConfirm);
    const std::string txid = bob.Chain("bob")["fund-txid"];
    EXPECT_EQ(bob.Chain("bob")["fund-address"], SharedAddress(bob));
    EXPECT_EQ(PoolSize(), 1);

    // A restart after the lock went out but before the record says so: the same lock is found,
    // nothing new is built or sent.
    bob.Chain("bob").erase("fund-send-timestamp-ms");
    ASSERT_EQ(Run(bob, states::kXmrFundSend), states::kXmrFundWaitConfirm);
    EXPECT_EQ(bob.Chain("bob")["fund-txid"], txid);
    EXPECT_EQ(PoolSize(), 1);

    // Bob reports the lock only once it is deep enough, and the kept transaction goes with it.
    ASSERT_EQ(Run(bob, states::kXmrFundWaitConfirm, 120, 1), states::kXmrFundWaitVerify);
    EXPECT_GE(bob.Chain("bob")["fund-tx-confirmations"].get<uint64_t>(), 1u);
    EXPECT_FALSE(bob.Chain("bob").contains("fund-tx-metadata"));
    const auto [action, told] = bob.LastTold();
    EXPECT_EQ(action, "xmr-fund-send");
    EXPECT_EQ(told["status"], "success");
    EXPECT_EQ(told["fund-txid"], txid);
    EXPECT_EQ(told["fund-address"], SharedAddress(bob));
    EXPECT_TRUE(told["fund-node-block-height"].is_number_unsigned());

    // The main account paid the lock once.
    const nlohmann::json sent = OnWorker([&] { return account_->FindTransfer(txid).get(); });
    EXPECT_EQ(sent["type"], "out");
    EXPECT_EQ(sent["amount"].get<uint64_t>(), uint64_t(kLocked));

    // Alice's view-only wallet sees the lock at the address her own keys make.
    Side& alice = AliceTold(bob);
    ASSERT_EQ(Run(alice, states::kXxxFundVerify), states::kXxxFundSuccess);
    EXPECT_EQ(alice.LastTold().first, "xmr-fund-verify");
    EXPECT_EQ(alice.LastTold().second["status"], "verified");
    // The view-only wallet goes once it gave its verdict.
    EXPECT_TRUE(SwapWallets().isEmpty()) << SwapWallets().join(' ').toStdString();
}

TEST_F(XmrEthMoneroChainTest, ALockKeptButNeverPublishedGoesOutAsItWasBuilt) {
    Side& bob = MakeSide(Role::Bob);
    const std::string txid = KeepUnsentLock(bob);
    ASSERT_FALSE(txid.empty());
    ASSERT_EQ(PoolSize(), 0);

    ASSERT_EQ(Run(bob, states::kXmrFundSend), states::kXmrFundWaitConfirm);
    EXPECT_EQ(bob.Chain("bob")["fund-txid"], txid);
    EXPECT_EQ(PoolSize(), 1);
    // The one in the pool is the kept one: the wallet that built it knows it as sent now.
    const nlohmann::json sent = OnWorker([&] { return account_->FindTransfer(txid).get(); });
    ASSERT_TRUE(sent.is_object());
    EXPECT_EQ(sent["amount"].get<uint64_t>(), uint64_t(kLocked));

    // Too late for a lock that never went out: it stays unpublished and the swap ends.
    Side& late = MakeSide(Role::Bob);
    ASSERT_FALSE(KeepUnsentLock(late).empty());
    late.Chain("alice")["fund-swap-timeout-1-sec"] = In(1800);
    ASSERT_EQ(Run(late, states::kXmrFundSend), states::kXmrEnd);
    EXPECT_EQ(PoolSize(), 1);
    EXPECT_FALSE(late.Chain("bob").contains("fund-tx-metadata"));
    EXPECT_FALSE(late.Chain("bob").contains("fund-txid"));
}

// Once the swap has failed, or it is too late to lock, a lock Bob kept but never sent stays unsent
// whichever state looks at it, and a failed swap that did send one still learns it confirmed, past
// the first window too, which is what lets its error path sweep the XMR back.
TEST_F(XmrEthMoneroChainTest, AKeptLockNeverGoesOutOnceTheSwapFailedOrItIsTooLate) {
    struct Case {
        const char* name;
        bool failed;
        int64_t window1;
        const char* from;
        const char* end;
    };
    const Case cases[] = {
        {"the swap failed, both windows open", true, 14400, states::kProcessErrorState, states::kSwapKeysFree},
        {"the swap failed, first window over", true, -10, states::kProcessErrorState, states::kSwapKeysFree},
        {"less than an hour of the first window left", false, 1800, states::kXmrFundWaitConfirm,
         states::kXmrFundError},
    };
    for (const Case& c : cases) {
        Side& bob = MakeSide(Role::Bob);
        const std::string txid = KeepUnsentLock(bob);
        ASSERT_FALSE(txid.empty()) << c.name;
        bob.Chain("alice")["fund-swap-timeout-1-sec"] = In(c.window1);
        bob.swap->SetErrorMode(c.failed);
        EXPECT_EQ(Run(bob, c.from, 10), c.end) << c.name;
        EXPECT_EQ(PoolSize(), 0) << c.name;
        EXPECT_FALSE(bob.Chain("bob").contains("fund-txid")) << c.name;
        EXPECT_FALSE(bob.Chain("bob").contains("fund-tx-metadata")) << c.name;
        EXPECT_EQ(bob.Chain("bob").value("fund-unsent-txid", ""), txid) << c.name;
    }

    // Sent and mined, but stopped before the confirmations were recorded.
    Side& bob = MakeSide(Role::Bob);
    ASSERT_EQ(Run(bob, states::kXmrFundSend), states::kXmrFundWaitConfirm);
    chain_.Mine(3);
    bob.Chain("alice")["fund-swap-timeout-1-sec"] = In(-10);
    bob.Chain("alice")["fund-swap-timeout-2-sec"] = In(3600);
    bob.swap->SetErrorMode(true);
    Run(bob, states::kProcessErrorState, 30);
    EXPECT_GE(bob.Chain("bob").value("fund-tx-confirmations", uint64_t(0)), 2u);
}

// Bob's lock reaches the node, but the node's answer never reaches his wallet, which therefore
// does not know it as sent until it is mined. Once it is too late to lock, or the swap has failed,
// such a lock is not given up for never sent: his XMR is at the shared address, and it is watched
// until its confirmations are on record, which is what lets the error path sweep it back.
TEST_F(XmrEthMoneroChainTest, ALockTheNodeTookWhileItsAnswerWasLostIsWatched) {
    struct Case {
        const char* name;
        bool failed;
        int64_t window1;
        const char* from;
        const char* next;   // where the look that finds the lock out leaves it
        const char* then;   // the state that records the confirmations
    };
    const Case cases[] = {
        {"too late to lock, at the lock's step", false, 1800, states::kXmrFundSend, states::kXmrFundWaitConfirm,
         states::kXmrFundWaitConfirm},
        {"too late to lock, at its confirmations", false, 1800, states::kXmrFundWaitConfirm,
         states::kXmrFundWaitConfirm, states::kXmrFundWaitConfirm},
        {"the swap failed", true, 14400, states::kProcessErrorState, states::kProcessErrorState,
         states::kProcessErrorState},
    };
    for (const Case& c : cases) {
        Side& bob = MakeSide(Role::Bob);
        link_.SetSubmit(NodeLink::Submit::AnswerLost);
        const int before = link_.Submitted();
        EXPECT_EQ(Run(bob, states::kXmrFundSend, 1), states::kXmrFundSend) << c.name;
        link_.SetSubmit(NodeLink::Submit::Pass);
        const std::string txid = bob.Chain("bob").value("fund-txid", "");
        ASSERT_FALSE(txid.empty()) << c.name;
        EXPECT_GT(link_.Submitted(), before) << c.name;
        // The node took it; the wallet does not know it.
        ASSERT_EQ(PoolSize(), 1) << c.name;
        // The wallet's first answer after the broken relay may be no verdict; it is asked again.
        nlohmann::json record = nlohmann::json::object();
        SpinUntil(
            [&] {
                try {
                    record = OnWorker([&] { return account_->FindTransfer(txid).get(); });
                    return true;
                } catch (const std::exception&) {
                    return false;
                }
            },
            30000);
        ASSERT_TRUE(record.is_null()) << c.name;

        bob.Chain("alice")["fund-swap-timeout-1-sec"] = In(c.window1);
        bob.swap->SetErrorMode(c.failed);
        EXPECT_EQ(Run(bob, c.from, 10), c.next) << c.name;
        EXPECT_EQ(bob.Chain("bob").value("fund-txid", ""), txid) << c.name;
        EXPECT_FALSE(bob.Chain("bob").contains("fund-unsent-txid")) << c.name;

        // Mined, it is the wallet's own spend, and the next lock takes other coins.
        chain_.Mine(3);
        Run(bob, c.then, 60);
        EXPECT_GE(bob.Chain("bob").value("fund-tx-confirmations", uint64_t(0)), 2u) << c.name;
        EXPECT_EQ(bob.Chain("bob").value("fund-txid", ""), txid) << c.name;
        EXPECT_EQ(PoolSize(), 0) << c.name;
    }
}

TEST_F(XmrEthMoneroChainTest, AliceRefusesALockThatALyingBobMisstates) {
    Side& bob = LockedBob();
    struct Case {
        const char* lie;
        const char* xmr;  // what Alice agreed to receive
        std::function<void(Side&)> tell;
        const char* next;  // where Alice goes
        bool answered;     // whether she tells Bob a verdict
    };
    const Case cases[] = {
        {"the lock, as it is", "2", [](Side&) {}, states::kXxxFundSuccess, true},
        {"one atomic unit less than agreed", "2.000000000001", [](Side&) {}, states::kXxxRefundSend, true},
        {"an address other than the shared one", "2",
         [&](Side& alice) { alice.Chain("bob")["fund-address"] = own_; }, states::kXxxRefundSend, true},
        // A transaction that pays the shared address nothing is no lock: Alice waits, and once
        // less than an hour of the first window is left she takes her asset back.
        {"a payment to herself as the lock", "2",
         [&](Side& alice) {
             const std::string other = OnWorker([&] {
                 auto params = std::make_shared<core::transaction::XmrBuildParams>("fund-tx");
                 params->amount = kLocked;
                 params->address = own_;
                 const auto built = account_->BuildTransaction(params).get();
                 return account_->RelayTransaction(dynamic_cast<const core::transaction::XmrBuildResult&>(*built)
                                                       .GetTransferResponse()
                                                       ->tx_metadata)
                     .get();
             });
             chain_.Mine(2);
             alice.Chain("bob")["fund-txid"] = other;
         },
         states::kXxxFundVerify, false},
    };
    for (const auto& c : cases) {
        Side& alice = AliceTold(bob, c.xmr);
        c.tell(alice);
        const int before = alice.Told();
        EXPECT_EQ(Run(alice, states::kXxxFundVerify, 40), c.next) << c.lie;
        if (c.answered) {
            ASSERT_EQ(alice.Told(), before + 1) << c.lie;
            const bool accepted = std::string(c.next) == states::kXxxFundSuccess;
            EXPECT_EQ(alice.LastTold().second["status"], accepted ? "verified" : "failed") << c.lie;
            // Her chain record holds the lock she found and nothing of one she refused; what Bob
            // said stays his claim.
            EXPECT_EQ(alice.Chain("bob").contains("fund-txid"), accepted) << c.lie;
            EXPECT_EQ(alice.Chain("bob").contains("fund-address"), accepted) << c.lie;
            EXPECT_TRUE(alice.Talk("bob").contains("claimed-fund-txid")) << c.lie;
        } else {
            EXPECT_EQ(alice.Told(), before) << c.lie;
            alice.Chain("alice")["fund-swap-timeout-1-sec"] = In(1800);
            EXPECT_EQ(Run(alice, states::kXxxFundVerify, 5), states::kXxxRefundSend) << c.lie;
        }
    }
}

TEST_F(XmrEthMoneroChainTest, TheSharedWalletIsSweptOnlyWithItsWholeKeyToTheSweepersOwnAddress) {
    Side& bob = LockedBob();
    // The lock's output unlocks after 10 blocks.
    chain_.Mine(10);

    // Alice holding only her own share (a peer's secret that did not fit): nothing is swept and no
    // wallet is made.
    Side& short_ = AliceTold(bob);
    short_.Talk("alice")["comm-xmr-prv-spend-key"] = alice_.xmr_prv_spend_key;
    EXPECT_EQ(Run(short_, states::kXxxRedeemSend, 5), states::kXxxRedeemSend);
    EXPECT_TRUE(SwapWallets().isEmpty()) << SwapWallets().join(' ').toStdString();
    EXPECT_EQ(PoolSize(), 0);

    Side& alice = AliceTold(bob);
    alice.Talk("alice")["comm-xmr-prv-spend-key"] = sharedSpend_;
    ASSERT_EQ(Run(alice, states::kXxxRedeemSend), states::kXxxRedeemWaitConfirm);
    const std::string sweep = alice.Chain("alice")["redeem-txid"];
    EXPECT_EQ(PoolSize(), 1);
    chain_.Mine(1);

    // A restart before the sweep was recorded finds the sweep made instead of failing for ever.
    alice.Chain("alice").erase("redeem-txid");
    ASSERT_EQ(Run(alice, states::kXxxRedeemSend), states::kXxxRedeemWaitConfirm);
    EXPECT_EQ(alice.Chain("alice")["redeem-txid"], sweep);

    ASSERT_EQ(Run(alice, states::kXxxRedeemWaitConfirm, 120, 1), states::kXxxRedeemSuccess);
    EXPECT_GE(alice.Chain("alice")["redeem-tx-confirmations"].get<uint64_t>(), 1u);
    EXPECT_TRUE(SwapWallets().isEmpty()) << SwapWallets().join(' ').toStdString();
    // Alice's own address received the lock less the sweep's fee.
    const nlohmann::json received = Arrived(sweep);
    ASSERT_EQ(received.value("type", ""), "in");
    EXPECT_LT(received["amount"].get<uint64_t>(), uint64_t(kLocked));
    EXPECT_GT(received["amount"].get<uint64_t>(), uint64_t(kLocked - kLocked / 100));
}

// Alice's looks at Bob's lock and at her sweep come as often as the other pairs look at theirs:
// once either is as deep as asked, she sees it within a Monero block time (two minutes, six
// seconds at the steps' twentieth), not at the next five-minute look.
TEST_F(XmrEthMoneroChainTest, AliceSeesTheLockAndHerSweepDeepEnoughWithinABlockTime) {
    Side& bob = MakeSide(Role::Bob);
    ASSERT_EQ(Run(bob, states::kXmrFundSend), states::kXmrFundWaitConfirm);
    Side& alice = AliceTold(bob);
    // The first look finds the lock in the pool.
    ASSERT_EQ(Run(alice, states::kXxxFundVerify, 1), states::kXxxFundVerify);
    chain_.Mine(2);
    EXPECT_EQ(Run(alice, states::kXxxFundVerify, 6), states::kXxxFundSuccess);

    // The lock's output unlocks after 10 blocks.
    chain_.Mine(10);
    alice.Talk("alice")["comm-xmr-prv-spend-key"] = sharedSpend_;
    ASSERT_EQ(Run(alice, states::kXxxRedeemSend), states::kXxxRedeemWaitConfirm);
    ASSERT_EQ(Run(alice, states::kXxxRedeemWaitConfirm, 1), states::kXxxRedeemWaitConfirm);
    EXPECT_FALSE(alice.Chain("alice").contains("redeem-tx-confirmations"));
    chain_.Mine(2);
    EXPECT_EQ(Run(alice, states::kXxxRedeemWaitConfirm, 6), states::kXxxRedeemSuccess);
    EXPECT_GE(alice.Chain("alice").value("redeem-tx-confirmations", uint64_t(0)), 2u);
}

// Payments keep reaching the shared address from Bob's lock on: every block pays it its coinbase,
// which stays locked for 60 blocks. Alice sweeps the lock as soon as it unlocks instead of waiting
// for a moment with nothing locked there, which never comes; a later pass sweeps what had come
// before her sweep was confirmed, as it unlocks, and her swap ends while the payments still come.
// What is left at the address is exactly what came after.
TEST_F(XmrEthMoneroChainTest, PaymentsThatKeepComingToTheSharedAddressDoNotHoldAlicesSweep) {
    Side& bob = LockedBob();
    const std::string address = SharedAddress(bob);
    Side& alice = AliceTold(bob);
    alice.Talk("alice")["comm-xmr-prv-spend-key"] = sharedSpend_;
    // Alice's machine from `from`, once a second, each second mining a block that pays the address.
    const auto paying = [&](const char* from, int ticks) {
        alice.machine->SetCurrentState(alice.machine->GetState(from));
        for (int tick = 0; tick < ticks && alice.State() == from; ++tick) {
            OnWorker([&] { alice.machine->Process(); });
            if (alice.State() != from) {
                break;
            }
            chain_.Mine(1, QString::fromStdString(address));
            SpinFor(1000);
        }
        return alice.State();
    };
    ASSERT_EQ(paying(states::kXxxRedeemSend, 60), states::kXxxRedeemWaitConfirm);
    ASSERT_EQ(paying(states::kXxxRedeemWaitConfirm, 500), states::kXxxRedeemSuccess);
    chain_.Mine(3, QString::fromStdString(address));
    const nlohmann::json& record = alice.Chain("alice");
    ASSERT_TRUE(record.value("redeem-leftover-height", nlohmann::json()).is_number_unsigned());
    const uint64_t upTo = record["redeem-leftover-height"].get<uint64_t>();
    const std::vector<std::string> sweeps = record.value("redeem-txids", std::vector<std::string>());
    // The lock's sweep and at least one later pass.
    ASSERT_GE(sweeps.size(), 2u);
    EXPECT_EQ(sweeps.front(), record.value("redeem-txid", ""));

    // The shared address as the chain shows it to a wallet of its whole key.
    struct Coins {
        uint256_t received = 0;
        uint256_t left = 0;
        uint256_t fees = 0;
        std::vector<uint64_t> leftHeights;
        bool lockSpent = false;
    };
    const std::string lock = bob.Chain("bob")["fund-txid"];
    const Coins coins = OnWorker([&] {
        core::monero::MoneroWallet wallet(wallet_->GetWalletId(), wallet_->GetMoneroSwapsObserver(), 2);
        const std::string name = "3c0ffee0-28ae-4d2a-9f15-88095cf4f3c1";
        const std::string password = "check";
        if (!wallet.RestoreFromKeys(name, password, address, sharedView_, sharedSpend_, 0, kWalletCallMs).get() ||
            !wallet.Open(name, password, kWalletCallMs).get() || !wallet.RefreshWallet(0, kWalletCallMs).get()) {
            throw std::runtime_error("cannot read the shared address");
        }
        Coins read;
        for (const nlohmann::json& coin : wallet.GetIncomingTransfers(60000).get()) {
            const uint64_t amount = coin.at("amount").get<uint64_t>();
            read.received += amount;
            if (coin.at("tx_hash") == lock) {
                read.lockSpent = coin.at("spent").get<bool>();
            }
            if (!coin.at("spent").get<bool>()) {
                read.left += amount;
                read.leftHeights.push_back(coin.at("block_height").get<uint64_t>());
            }
        }
        for (const std::string& txid : sweeps) {
            read.fees += wallet.GetTransferByTxid(txid, kWalletCallMs).get().at("transfer").at("fee").get<uint64_t>();
        }
        return read;
    });
    EXPECT_TRUE(coins.lockSpent);
    ASSERT_FALSE(coins.leftHeights.empty());
    for (const uint64_t height : coins.leftHeights) {
        EXPECT_GE(height, upTo);
    }
    // Alice's own address received all the rest less the sweeps' fees.
    uint256_t arrived = 0;
    for (const std::string& txid : sweeps) {
        arrived += Arrived(txid).value("amount", uint64_t(0));
    }
    EXPECT_EQ(arrived + coins.fees + coins.left, coins.received)
        << "arrived " << arrived << " fees " << coins.fees << " left " << coins.left;
}

// A Bob who names a height well above his real lock cannot start Alice's sweep wallet past the
// coins: the height her side read before the keys were exchanged bounds where the wallet starts.
TEST_F(XmrEthMoneroChainTest, AliceSweepsALockWhoseHeightBobOverstates) {
    Side& alice = MakeSide(Role::Alice);
    ASSERT_EQ(Run(alice, states::kCheckBalanceSuccess, 5), states::kSetupSwap);
    Side& bob = LockedBob();
    // The lock's output unlocks after 10 blocks.
    chain_.Mine(10);
    for (const char* key : {"fund-txid", "fund-address"}) {
        alice.Chain("bob")[key] = bob.Chain("bob")[key];
    }
    alice.Chain("bob")["fund-node-block-height"] = bob.Chain("bob")["fund-node-block-height"].get<uint64_t>() + 40;
    alice.Talk("alice")["comm-xmr-prv-spend-key"] = sharedSpend_;
    ASSERT_EQ(Run(alice, states::kXxxRedeemSend, 30), states::kXxxRedeemWaitConfirm);
    const std::string sweep = alice.Chain("alice")["redeem-txid"];
    chain_.Mine(1);
    const nlohmann::json received = Arrived(sweep);
    ASSERT_EQ(received.value("type", ""), "in");
    EXPECT_GT(received["amount"].get<uint64_t>(), uint64_t(kLocked - kLocked / 100));
}

TEST_F(XmrEthMoneroChainTest, BobSweepsHisLockBackWithTheKeyAlicesRefundShowed) {
    Side& bob = LockedBob();
    chain_.Mine(10);
    bob.Talk("bob")["comm-xmr-prv-spend-key"] = sharedSpend_;
    ASSERT_EQ(Run(bob, states::kXmrRefundSend), states::kXmrRefundWaitConfirm);
    const std::string sweep = bob.Chain("bob")["refund-txid"];
    ASSERT_EQ(Run(bob, states::kXmrRefundWaitConfirm, 120, 1), states::kXmrRefundSuccess);
    const nlohmann::json received = Arrived(sweep);
    ASSERT_EQ(received.value("type", ""), "in");
    EXPECT_GT(received["amount"].get<uint64_t>(), uint64_t(kLocked - kLocked / 100));
}

// The same wallet with its Ethereum account on geth in dev mode, where the shared swap contract
// is: the cases where what Bob does with his Monero depends on what Alice did with her ether.
class XmrEthMoneroContractChainTest : public XmrEthMoneroChainTest {
protected:
    void SetUp() override {
        try {
            // The main network's chain id: the wallet runs on the main network, where XMR in
            // regtest lives.
            geth_ = std::make_unique<EthereumChain>(1);
            contract_ = geth_->Deploy(geth_->Accounts().at(0), "SharedSwap");
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        XmrEthMoneroChainTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The wallet takes the contract from its settings as it opens; this one is set after.
        core::swaps::SetAssetPoolContracts(contract_.toStdString(), "");
        for (auto* account : wallet_->GetAccounts()) {
            if (account->GetCoin()->code == "ETH") {
                ether_ = dynamic_cast<core::accounts::EthereumAccount*>(account);
            }
        }
        ASSERT_NE(ether_, nullptr);
        auto* observer = wallet_->FindEthereumObserver(*eth_);
        ASSERT_NE(observer, nullptr);
        observer->Start();
        ASSERT_TRUE(SpinUntil(
            [&] { return observer->GetConnectionState() == core::ethereum::EthereumObserver::ConnectionState::Connected; },
            30000));
        ASSERT_TRUE(SpinUntil([&] { return ether_->GetCurrentAddress().has_value(); }, 30000));
        ASSERT_EQ(geth_->WaitForReceipt(geth_->Send(geth_->Accounts()[0],
                                                    QString::fromStdString(*ether_->GetCurrentAddress()),
                                                    "5000000000000000000"))["status"],
                  "0x1");
    }

    void TearDown() override {
        XmrEthMoneroChainTest::TearDown();
        core::swaps::SetAssetPoolContracts("", "");
    }

    nlohmann::json MoreServers() const override {
        return {{"ethereum",
                 {{"nodes", {geth_->RpcUrl().toStdString()}},
                  {"block-explorer", {{"be-api-url", geth_->ExplorerUrl().toStdString()}, {"api-key", "test-key"}}}}}};
    }

    // One record of the swap for both sides, with both sides' keys and Bob's addresses, and
    // Alice's funding and refund steps on its machine besides the Monero ones; Alice's role first.
    Side& SideOfBoth() {
        Side& side = MakeSide(Role::Alice);
        for (const char* key : {"comm-xmr-prv-view-key", "comm-xmr-pub-view-key", "comm-xmr-pub-spend-key"}) {
            side.Talk("bob")[key] = side.Talk("alice")[key];
        }
        for (auto [own, material] :
             {std::pair<const char*, WorkerCreatorXmrEth::SwapKeyMaterial*>{"alice", &alice_}, {"bob", &bob_}}) {
            side.Talk(own)["xxx-prv-key"] = material->xxx_prv_key;
            side.Talk(own)["xxx-pub-key"] = material->xxx_pub_key;
            side.Talk(own)["xmr-prv-spend-key"] = material->xmr_prv_spend_key;
        }
        side.Talk("bob")["wallet-refund-identity"] = own_;
        side.Talk("bob")["wallet-redeem-identity"] = geth_->Accounts()[1].address.toStdString();
        const WorkerCreatorXmrEth creator;
        AddSteps(side,
                 {{states::kXxxFund, creator.XxxFund()},
                  {states::kXxxFundCreateSend, creator.XxxFundCreateSend()},
                  {states::kXxxFundCreateWaitConfirm, creator.XxxFundCreateWaitConfirm()},
                  {states::kXxxRefundSend, creator.XxxRefundSend()},
                  {states::kXxxRefundWaitConfirm, creator.XxxRefundWaitConfirm()}},
                 {{states::kXxxFund, {states::kXxxFundGetAssetSend, states::kXxxFundCreateSend, states::kXxxFundError}},
                  {states::kXxxFundCreateSend, {states::kXxxFundCreateWaitConfirm, states::kXxxFundError}},
                  {states::kXxxFundCreateWaitConfirm,
                   {states::kXxxFundCreateSend, states::kXxxFundWaitVerify, states::kXxxFundError}},
                  {states::kXxxRefundSend, {states::kXxxRefundWaitConfirm, states::kXxxRefundError}},
                  {states::kXxxRefundWaitConfirm,
                   {states::kXxxRefundSend, states::kXxxRedeemScan, states::kXxxRefundSuccess, states::kXxxRefundError}}});
        return side;
    }

    // Steps the side's machine from `from` once a second, as the worker does, with an Ethereum
    // block each second, until it reaches `target` or an error state, or 90 seconds passed.
    std::string RunOnEther(Side& side, const char* from, const char* target) {
        side.machine->SetCurrentState(side.machine->GetState(from));
        for (int tick = 0; tick < 90; ++tick) {
            OnWorker([&] {
                while (side.machine->Process()) {
                }
            });
            const std::string name = side.State();
            if (name == target || name.ends_with("-error")) {
                break;
            }
            geth_->WaitForReceipt(geth_->Send(geth_->Accounts()[2], geth_->Accounts()[3].address, "1"));
            SpinFor(1000);
        }
        return side.State();
    }

    std::unique_ptr<EthereumChain> geth_;
    QString contract_;
    core::accounts::EthereumAccount* ether_ = nullptr;
};

// Bob built his lock and kept it, and Alice took her ether back before it went out (he stopped
// between the two, or his relay failed). Back at his lock step, Bob reads her refund in the
// contract: a lock his wallet never sent is dropped, and his swap ends as one against a swap
// already refunded ends, with his XMR as it was to the unit. A lock the node took while its
// answer was lost is out, and goes on to be watched: that is what sweeps it back with her secret.
TEST_F(XmrEthMoneroContractChainTest, AKeptLockGoesOutOnlyWhileAlicesFundingStands) {
    struct Case {
        const char* name;
        bool sent;          // relayed once, the node's answer lost on the way back
        const char* end;
    };
    const Case cases[] = {
        {"kept, never sent", false, states::kXmrEnd},
        {"sent, the node's answer lost", true, states::kXmrFundWaitConfirm},
    };
    for (const Case& c : cases) {
        Side& side = SideOfBoth();
        ASSERT_EQ(RunOnEther(side, states::kXxxFund, states::kXxxFundWaitVerify), states::kXxxFundWaitVerify) << c.name;
        side.swap->SetRole(Role::Bob);
        const core::Balance before = AwaitBalance(*account_);
        const int poolBefore = PoolSize();
        if (c.sent) {
            link_.SetSubmit(NodeLink::Submit::AnswerLost);
            EXPECT_EQ(Run(side, states::kXmrFundSend, 1), states::kXmrFundSend) << c.name;
            link_.SetSubmit(NodeLink::Submit::Pass);
            ASSERT_EQ(PoolSize(), poolBefore + 1) << c.name;
        } else {
            ASSERT_FALSE(KeepUnsentLock(side).empty()) << c.name;
        }
        const std::string txid = side.Chain("bob").value("fund-txid", "");
        ASSERT_FALSE(txid.empty()) << c.name;

        side.swap->SetRole(Role::Alice);
        ASSERT_EQ(RunOnEther(side, states::kXxxRefundSend, states::kXxxRefundSuccess), states::kXxxRefundSuccess)
            << c.name;
        ASSERT_EQ(geth_->Balance(contract_), "0") << c.name;

        side.swap->SetRole(Role::Bob);
        const int told = side.Told();
        EXPECT_EQ(Run(side, states::kXmrFundSend, 30), c.end) << c.name;
        EXPECT_EQ(side.Told(), told) << c.name;
        const auto& logs = side.swap->GetSwapLogs();
        const bool nothingLocked = std::any_of(logs.begin(), logs.end(), [](const auto& entry) {
            return entry.log == core::statemachine::swaps::coinswap::kLockAlreadySpent;
        });
        if (c.sent) {
            EXPECT_FALSE(nothingLocked) << c.name;
            EXPECT_EQ(side.Chain("bob").value("fund-txid", ""), txid) << c.name;
            EXPECT_FALSE(side.Chain("bob").contains("fund-unsent-txid")) << c.name;
            EXPECT_EQ(PoolSize(), poolBefore + 1) << c.name;
            continue;
        }
        EXPECT_TRUE(nothingLocked) << c.name;
        EXPECT_EQ(PoolSize(), poolBefore) << c.name;
        EXPECT_TRUE(OnWorker([&] { return account_->FindTransfer(txid).get(); }).is_null()) << c.name;
        EXPECT_FALSE(side.Chain("bob").contains("fund-txid")) << c.name;
        EXPECT_FALSE(side.Chain("bob").contains("fund-tx-metadata")) << c.name;
        EXPECT_EQ(side.Chain("bob").value("fund-unsent-txid", ""), txid) << c.name;
        const core::Balance after = AwaitBalance(*account_);
        EXPECT_EQ(after.confirmed, before.confirmed) << c.name;
        EXPECT_EQ(after.unconfirmed, before.unconfirmed) << c.name;
    }
}

}  // namespace
}  // namespace velkor::test
