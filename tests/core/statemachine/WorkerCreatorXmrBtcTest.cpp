#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include "common/FastWalletKey.h"
#include "common/TempHome.h"
#include "core/database/sql/RecordsFixture.h"
#include "core/bitcoin/chain/Script.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/orders/LimitOrder.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapRoadMap.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/trades/Trade.h"

#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>

namespace velkor::test::worker_creator_xmr_btc_test {
namespace {

using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::statemachine::swaps::coinswap::v1::GetJsonString;
using core::statemachine::swaps::coinswap::v1::SetJsonValue;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorXmrBtc;
using core::swaps::SwapRoadPoint;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::Role;
using core::swaps::coinswap::SwapClock;
using core::swaps::coinswap::SwapWorker;
using nlohmann::json;

[[maybe_unused]] const bool kFastKey = (UseFastWalletKey(), true);

constexpr int64_t kNowSeconds = 1'800'000'000;

// A trade of `alphaCode` against `betaCode` whose maker sells the alpha coin and whose taker buys it.
std::shared_ptr<core::trades::ITrade> MakeTrade(const SwapTestNode& maker, const SwapTestNode& taker,
                                                const char* alphaCode, const char* betaCode) {
    using namespace core::orders;
    const auto alphaCoin = MainnetCoin(alphaCode);
    const auto betaCoin = MainnetCoin(betaCode);
    const OrderAsset alpha(alphaCoin->coin_uid, alphaCode, float100_t("2"), float100_t("2"), float100_t("2"));
    const OrderAsset beta(betaCoin->coin_uid, betaCode, float100_t("0.01"), float100_t("0.01"), float100_t(0));
    const auto order = [&](OrderOperation operation, const char* id, const SwapTestNode& node) {
        return std::make_shared<LimitOrder>(
            operation, id, alpha, beta, float100_t("0.005"),
            OrderMaker(node.client_uuid.toString(QUuid::WithBraces).toStdString(), node.address), 1700000000000);
    };
    return std::make_shared<core::trades::Trade>("swap", alpha, beta, order(OrderOperation::Sell, "maker-order", maker),
                                                 order(OrderOperation::Buy, "taker-order", taker));
}

// The Monero/BTC-like machine of a swap on the maker's (Bob's) or the taker's (Alice's) node,
// with the swap clock fixed at kNowSeconds.
struct MachineFixture {
    std::atomic<int64_t> now{kNowSeconds * 1000};
    LoopbackNetwork network;
    SwapTestNode maker{network, "maker-node", TemporaryHome() + "/maker", QUuid::createUuid()};
    SwapTestNode taker{network, "taker-node", TemporaryHome() + "/taker", QUuid::createUuid()};
    std::shared_ptr<CoinSwap> swap;
    std::unique_ptr<SwapWorker> worker;
    std::shared_ptr<IStateMachine> machine;
    WorkerCreatorXmrBtc creator;

    explicit MachineFixture(bool onMaker, const char* beta = "BTC") {
        SwapClock::SetClock([this] { return now.load(); });
        swap = std::make_shared<CoinSwap>(MakeTrade(maker, taker, "XMR", beta), 1);
        SwapTestNode& node = onMaker ? maker : taker;
        EXPECT_TRUE(swap->ResolveCoins(node.wallet->GetCoins()));
        worker = std::make_unique<SwapWorker>(node.processor.get(), swap);
        machine = Factory().MakeMachine("coin-swap", std::make_shared<Context>(worker.get(), node.wallet.get(), swap, nullptr));
        EXPECT_TRUE(Factory().BuildXmrBtcStateMachine(machine));
    }
    ~MachineFixture() {
        machine.reset();
        worker.reset();
        network.Stop();
        SwapClock::SetClock(nullptr);
    }
    // Runs the handler of `name` once as the current state; the name of the state it leaves the
    // machine in.
    std::string Run(const std::string& name) {
        const auto state = machine->GetState(name);
        EXPECT_TRUE(machine->SetCurrentState(state));
        state->Execute();
        return machine->GetCurrentState()->GetName();
    }
    IState& State(const std::string& name) { return *machine->GetState(name); }
    void Receive(const std::string& action, const std::string& data) {
        velkor::swaps::coinswap::protocol::CoinSwapAction message;
        message.set_uuid(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
        message.set_action(action);
        message.set_swap_id("swap");
        message.set_data(data);
        worker->AddSwapAction(message);
    }
    // Hands every action this side queued for its peer to `peer`, as the relay would.
    void DeliverTo(MachineFixture& peer) {
        for (const auto& entry : swap->GetSendQueue().messages()) {
            if (entry.message_data().has_coin_swap_action()) {
                peer.worker->AddSwapAction(entry.message_data().coin_swap_action());
            }
        }
        swap->GetSendQueue().clear_messages();
    }
    // The own section's setup data as the swap's initialisation writes it, the payout addresses
    // aside, which need the wallet's accounts.
    void WriteOwnSetupData(const std::string& section) {
        const auto material = creator.GenerateSwapKeys(State("swap-init"));
        ASSERT_TRUE(material);
        json& data = swap->GetCommunication().data;
        const json fields = {{"dleq-proof", material->dleq_proof},
                             {"btc-prv-key", material->btc_prv_key},
                             {"btc-pub-key", material->btc_pub_key},
                             {"xmr-prv-spend-key", material->xmr_prv_spend_key},
                             {"xmr-pub-spend-key", material->xmr_pub_spend_key},
                             {"xmr-prv-view-key", material->xmr_prv_view_key},
                             {"xmr-pub-view-key", material->xmr_pub_view_key},
                             // Points of the curve: the generator and its double.
                             {"btc-pub-redeem-key", "0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798"},
                             {"btc-pub-refund-key", "02c6047f9441ed7d6d3045406e95c07cd85c778e4b8cef3ca7abac09b95c709ee5"},
                             {"wallet-redeem-identity", "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4"},
                             {"wallet-refund-identity", "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4"}};
        for (const auto& [key, value] : fields.items()) {
            SetJsonValue(data, section, key, value);
        }
        if (section == "alice") {
            SetJsonValue(data, section, "locktime-1", 4194346);
            SetJsonValue(data, section, "locktime-2", 4194346);
            SetJsonValue(data, section, "secret-hash", std::string(64, 'c'));
        }
    }
    void SetChain(const std::string& section, const std::string& key, const json& value) {
        SetJsonValue(swap->GetBlockchainState().data, section, key, value);
    }
};

TEST(WorkerCreatorXmrBtcTest, TheBuyerOfTheMoneroIsAliceAndLocksTheBtcLikeCoin) {
    for (const bool onMaker : {true, false}) {
        MachineFixture f(onMaker);
        EXPECT_EQ(f.Run("set-swap-roles"), "utc-time-check");
        const bool alice = !onMaker;  // the taker's order buys the XMR
        EXPECT_EQ(f.swap->GetRole(), alice ? Role::Alice : Role::Bob);
        const auto& xmr = f.swap->GetAlphaCoin()->coin_uid;
        const auto& btc = f.swap->GetBetaCoin()->coin_uid;
        EXPECT_EQ(f.swap->GetCommonData("from-coin-uid"), json(alice ? btc : xmr));
        EXPECT_EQ(f.swap->GetCommonData("to-coin-uid"), json(alice ? xmr : btc));
        EXPECT_TRUE(HasSwapLog(*f.swap, std::string("Your are ") + (onMaker ? "Maker" : "Taker")));
        const auto& road = f.swap->GetRoadMap();
        EXPECT_EQ(road.GetCurrentRoad(), (std::vector<std::string>{"start", "fund", "secret", "redeem", "finish"}));
        EXPECT_EQ(road.FindPoint("start")->GetState(), SwapRoadPoint::State::Previous);
        EXPECT_EQ(road.FindPoint("fund")->GetState(), SwapRoadPoint::State::Next);

        EXPECT_EQ(f.Run("check-balance"), alice ? "btc-check-balance" : "xmr-check-balance");
        EXPECT_EQ(f.Run("start-swap"), alice ? "btc-start" : "xmr-start");
    }
    // A swap of Monero against anything but a BTC-like coin is not this pair's: no role, no log.
    MachineFixture eth(true, "ETH");
    EXPECT_EQ(eth.Run("set-swap-roles"), "set-error-state");
    EXPECT_EQ(eth.swap->GetRole(), Role::None);
    EXPECT_TRUE(eth.swap->GetSwapLogs().empty());
}

TEST(WorkerCreatorXmrBtcTest, OnlyThePeersExactSuccessPassesItsBalanceCheck) {
    struct Case {
        std::string data;
        const char* next;
        bool logged;
    };
    const Case cases[] = {
        {R"({"status":"success"})", "check-balance-success", false},
        {R"({"status":"Success"})", "check-balance-error", true},
        {R"({"status":"failed"})", "check-balance-error", true},
        {"not json", "check-balance-error", false},
    };
    for (const Case& c : cases) {
        MachineFixture f(false);  // Alice waits for Bob's outcome
        f.swap->SetRole(Role::Alice);
        // Nothing came yet: the wait stays.
        EXPECT_EQ(f.Run("btc-wait-check-balance"), "btc-wait-check-balance");
        // Alice's own outcome is no answer to her wait.
        f.Receive("btc-check-balance", R"({"status":"success"})");
        EXPECT_EQ(f.Run("btc-wait-check-balance"), "btc-wait-check-balance");
        f.Receive("xmr-check-balance", c.data);
        EXPECT_EQ(f.Run("btc-wait-check-balance"), c.next) << c.data;
        EXPECT_EQ(HasSwapLog(*f.swap, "Maker has insufficient funds to complete the swap"), c.logged) << c.data;
    }
    // A peer silent for the whole setup time ends the wait, even when its answer is there.
    MachineFixture late(true);
    late.swap->SetRole(Role::Bob);
    late.swap->SetCommonData("start-timestamp-ms", late.now.load() - 86'400'000);
    late.Receive("btc-check-balance", R"({"status":"success"})");
    EXPECT_EQ(late.Run("xmr-wait-check-balance"), "check-balance-error");
}

TEST(WorkerCreatorXmrBtcTest, RelativeLocksCountUnitsOf512SecondsFromTheirBlock) {
    MachineFixture f(true);
    IState& state = f.State("xmr-fund-wait");
    EXPECT_EQ(f.creator.MakeRelativeLocktime(42, false), 4194346u);
    EXPECT_EQ(f.creator.MakeRelativeLocktime(42, true), 42u);
    EXPECT_EQ(f.creator.MakeRelativeLocktime(70000, false), 4198768u);
    EXPECT_EQ(f.creator.GetLocktime1(state), 4194346u);
    EXPECT_EQ(f.creator.GetLocktime2(state), 4194346u);

    // Without Alice's lock time the swap was never set up: the check is an error, not a yes.
    EXPECT_THROW(f.creator.IsLocktime1Expired(state), std::runtime_error);
    EXPECT_THROW(f.creator.IsRedeemMarginReached(state), std::runtime_error);
    SetJsonValue(f.swap->GetCommunication().data, "alice", "locktime-1", 4194346);
    SetJsonValue(f.swap->GetCommunication().data, "alice", "locktime-2", 4194346);
    // Bob sends a redeem only while a quarter of the first lock, 5376 of its 21504 s, is left.
    f.SetChain("alice", "fund-lock-start", kNowSeconds - 16128 + 1);
    EXPECT_FALSE(f.creator.IsRedeemMarginReached(state));
    f.now += 1000;
    EXPECT_TRUE(f.creator.IsRedeemMarginReached(state));
    EXPECT_FALSE(f.creator.IsLocktime1Expired(state));
    f.now = kNowSeconds * 1000;
    f.SetChain("alice", "fund-lock-start", kNowSeconds - 21504 + 1);
    EXPECT_TRUE(f.creator.IsRedeemMarginReached(state));
    EXPECT_FALSE(f.creator.IsLocktime1Expired(state));
    f.now += 1000;
    EXPECT_TRUE(f.creator.IsLocktime1Expired(state));

    // A record kept from before the lock start was read as consensus counts it holds the header
    // time of the lock's block: that counts until the start is read.
    f.swap->GetBlockchainState().data["alice"].erase("fund-lock-start");
    f.SetChain("alice", "fund-tx-blocktime", kNowSeconds - 21504);
    EXPECT_TRUE(f.creator.IsLocktime1Expired(state));
    f.SetChain("alice", "fund-tx-blocktime", kNowSeconds - 21504 + 2);
    EXPECT_FALSE(f.creator.IsLocktime1Expired(state));

    // The second lock's start is read from the own section: Bob's here.
    f.SetChain("alice", "cancel-lock-start", kNowSeconds);
    f.SetChain("bob", "cancel-lock-start", kNowSeconds + 1);
    EXPECT_FALSE(f.creator.IsLocktime2Expired(state));
    f.now = (kNowSeconds + 1 + 21504) * 1000;
    EXPECT_TRUE(f.creator.IsLocktime2Expired(state));

    // The funding window closes three hours after the start, never without a start time.
    EXPECT_FALSE(f.creator.IsFundTimeoutExpired(state));
    f.swap->SetCommonData("start-timestamp-ms", f.now.load() - 10'800'000 + 1);
    EXPECT_FALSE(f.creator.IsFundTimeoutExpired(state));
    f.now += 1;
    EXPECT_TRUE(f.creator.IsFundTimeoutExpired(state));
}

TEST(WorkerCreatorXmrBtcTest, AFailedSwapKeepsItsKeysUntilItsLockedCoinsAreSettled) {
    // Nothing on a chain: the keys go at once, for a side without a role as well.
    for (const Role role : {Role::Bob, Role::Alice, Role::None}) {
        MachineFixture f(role != Role::Alice);
        f.swap->SetRole(role);
        EXPECT_EQ(f.Run("process-error-state"), "swap-keys-free");
    }
    // Alice's lock is confirmed and its first lock time runs: she waits, and the machine is free
    // to move again after every step.
    MachineFixture f(false);
    f.swap->SetRole(Role::Alice);
    SetJsonValue(f.swap->GetCommunication().data, "alice", "locktime-1", 4194346);
    f.SetChain("alice", "fund-txid", std::string(64, 'a'));
    f.SetChain("alice", "fund-tx-confirmations", 1);
    f.SetChain("alice", "fund-lock-start", kNowSeconds);
    EXPECT_EQ(f.Run("process-error-state"), "process-error-state");
    EXPECT_FALSE(f.machine->IsLocked());
    // Once it passed, the cancel is run in place; the settling goes on until it is confirmed.
    f.now += 21504 * 1000;
    EXPECT_EQ(f.Run("process-error-state"), "process-error-state");
    EXPECT_FALSE(f.machine->IsLocked());
    // The cancel was tried (this record holds no cancel to send, so it stays untried on the chain).
    const auto tried = f.swap->GetCommonData("timestamp::alice::cancel-send");
    ASSERT_TRUE(tried.has_value());
    EXPECT_EQ(tried->get<int64_t>(), f.now.load());
    // A refund that is confirmed settles it.
    f.SetChain("alice", "refund-txid", std::string(64, 'b'));
    f.SetChain("alice", "refund-tx-confirmations", 1);
    EXPECT_EQ(f.Run("process-error-state"), "swap-keys-free");
}

TEST(WorkerCreatorXmrBtcTest, BobWhoNeverLockedEndsTheSwapAtTheCancelWithoutPublishingIt) {
    MachineFixture f(true);
    f.swap->SetRole(Role::Bob);
    EXPECT_EQ(f.Run("xmr-cancel-send"), "xmr-end");
    EXPECT_TRUE(HasSwapLog(*f.swap, "Locktime of funding expired"));
    EXPECT_FALSE(core::statemachine::swaps::coinswap::v1::JsonHasKey(f.swap->GetBlockchainState().data, "bob", "cancel-txid"));
}

// Alice on the taker's node and Bob on the maker's node, each with its own setup data written.
struct ExchangeFixture {
    MachineFixture alice{false};
    MachineFixture bob{true};
    ExchangeFixture() {
        alice.swap->SetRole(Role::Alice);
        bob.swap->SetRole(Role::Bob);
        alice.WriteOwnSetupData("alice");
        bob.WriteOwnSetupData("bob");
    }
    // Alice's request, changed by `change`, taken and checked by Bob: the state Bob ends in.
    std::string BobTakes(const std::function<void(json&)>& change) {
        EXPECT_EQ(alice.Run("communication-data-send-request"), "communication-data-wait-response");
        change(alice.swap->GetCommunication().data["alice"]);
        alice.swap->GetSendQueue().clear_messages();
        EXPECT_EQ(alice.Run("communication-data-send-request"), "communication-data-wait-response");
        alice.DeliverTo(bob);
        const std::string taken = bob.Run("communication-data-wait-request");
        if (taken != "communication-data-validate-request") {
            return taken;
        }
        return bob.Run("communication-data-validate-request");
    }
};

TEST(WorkerCreatorXmrBtcTest, BothSidesDeriveOneSharedMoneroWalletThatTheSumOfTheirSpendSharesControls) {
    ExchangeFixture f;
    f.BobTakes([](json&) {});
    const json& bob = f.bob.swap->GetCommunication().data;
    const auto key = [&](const char* section, const char* name) {
        return core::crypto::ed25519::KeyFromHex(bob[section][name].get<std::string>(), false);
    };
    namespace ed = core::crypto::ed25519;
    // Bob never sees Alice's spend share; the shared spend point is the sum of both points, and
    // the shared view key the sum of both view shares.
    EXPECT_FALSE(bob["alice"].contains("xmr-prv-spend-key"));
    EXPECT_FALSE(bob["alice"].contains("secret-plain"));
    const ed::Key aliceSpend = ed::KeyFromHex(f.alice.swap->GetCommunication().data["alice"]["xmr-prv-spend-key"].get<std::string>(), false);
    const ed::Key sharedSpend = ed::AddScalars(aliceSpend, key("bob", "xmr-prv-spend-key"));
    EXPECT_EQ(ed::KeyToHex(ed::ScalarToPoint(sharedSpend), false), bob["bob"]["comm-xmr-pub-spend-key"]);
    const ed::Key sharedView = ed::AddScalars(key("alice", "xmr-prv-view-key"), key("bob", "xmr-prv-view-key"));
    EXPECT_EQ(ed::KeyToHex(sharedView, false), bob["bob"]["comm-xmr-prv-view-key"]);
    EXPECT_EQ(ed::KeyToHex(ed::ScalarToPoint(sharedView), false), bob["bob"]["comm-xmr-pub-view-key"]);
    // Alice's proof binds her spend share to her secp256k1 key.
    EXPECT_TRUE(f.bob.creator.VerifyDleqProof(f.bob.State("communication-data-validate-request")));
}

TEST(WorkerCreatorXmrBtcTest, SetupDataThatCouldLockCoinsNobodyCanMoveIsRefusedAndThePeerToldWhy) {
    // Another swap's key material: its proof is valid, but binds other keys.
    const auto other = [] {
        MachineFixture node(true);
        return *node.creator.GenerateSwapKeys(node.State("swap-init"));
    }();
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        std::string refusal;  // empty: refused before validation, without a word to Alice
    };
    const std::vector<Case> cases = {
        {"a lock counted in blocks", [](json& a) { a["locktime-1"] = 42; a["locktime-2"] = 42; },
         "Relative locktime check failed"},
        {"two different locks", [](json& a) { a["locktime-2"] = 4194347; }, "Relative locktime check failed"},
        {"a lock as text", [](json& a) { a["locktime-1"] = "4194346"; }, ""},
        {"a valid proof of other keys", [&](json& a) { a["dleq-proof"] = other.dleq_proof; }, "Invalid DLEQ proof"},
        {"another proof with its secp256k1 key but this spend share",
         [&](json& a) {
             a["dleq-proof"] = other.dleq_proof;
             a["btc-pub-key"] = other.btc_pub_key;
         },
         "Invalid DLEQ proof"},
        {"a proof one byte short",
         [](json& a) { a["dleq-proof"] = a["dleq-proof"].get<std::string>().substr(2); }, "Invalid DLEQ proof"},
        {"a proof that is no hex", [](json& a) { a["dleq-proof"] = std::string(a["dleq-proof"].get<std::string>().size(), 'z'); },
         "Invalid DLEQ proof"},
        {"a redeem key off the curve",
         [](json& a) { a["btc-pub-redeem-key"] = "05" + std::string(64, '1'); }, "Invalid public key"},
        {"a refund key cut short", [](json& a) { a["btc-pub-refund-key"] = "02"; }, "Invalid public key"},
        {"a secret hash cut short", [](json& a) { a["secret-hash"] = std::string(62, 'c'); }, "Secret hash check failed"},
        {"a view share above the group order", [](json& a) { a["xmr-prv-view-key"] = std::string(64, 'f'); }, ""},
        {"no spend share", [](json& a) { a.erase("xmr-pub-spend-key"); }, ""},
        // Every key checks out, but this wallet has no account that could pay Alice's refund
        // address, so it cannot know that address pays anyone.
        {"an address no account can check", [](json&) {}, "Identity check failed"},
    };
    for (const Case& c : cases) {
        ExchangeFixture f;
        EXPECT_EQ(f.BobTakes(c.change), "setup-communication-data-error") << c.what;
        if (c.refusal.empty()) {
            EXPECT_EQ(f.bob.swap->GetSendQueue().messages_size(), 0) << c.what;
            continue;
        }
        EXPECT_TRUE(HasSwapLog(*f.bob.swap, c.refusal)) << c.what;
        // Bob tells Alice why; she stops waiting for his answer and logs it too.
        f.bob.DeliverTo(f.alice);
        EXPECT_EQ(f.alice.Run("communication-data-wait-response"), "setup-communication-data-error") << c.what;
        EXPECT_TRUE(HasSwapLog(*f.alice.swap, c.refusal)) << c.what;
    }
}

TEST(WorkerCreatorXmrBtcTest, BothSidesBuildTheSameScriptsFromTheirOwnRecords) {
    ExchangeFixture f;
    f.BobTakes([](json&) {});
    // Bob's answer reaches Alice (his refusal of her address aside: checking it needs an account).
    f.bob.swap->GetSendQueue().clear_messages();
    EXPECT_EQ(f.bob.Run("communication-data-send-response"), "communication-data-wait-approve");
    f.bob.DeliverTo(f.alice);
    EXPECT_EQ(f.alice.Run("communication-data-wait-response"), "communication-data-validate-response");

    IState& alice = f.alice.State("btc-fund-send");
    IState& bob = f.bob.State("xmr-fund-wait");
    const auto lock = f.alice.creator.BuildLockScriptBtc(alice);
    EXPECT_EQ(lock.GetBytes(), f.bob.creator.BuildLockScriptBtc(bob).GetBytes());
    EXPECT_EQ(lock.GetBytes().size(), 186u);
    const auto cancel = f.alice.creator.BuildCancelScriptBtc(alice);
    EXPECT_EQ(cancel.GetBytes(), f.bob.creator.BuildCancelScriptBtc(bob).GetBytes());
    EXPECT_EQ(cancel.GetBytes().size(), 115u);
    // The second lock is pushed as 2a 00 40 after OP_ELSE.
    EXPECT_EQ(std::vector<uint8_t>(cancel.GetBytes().begin() + 73, cancel.GetBytes().begin() + 77),
              (std::vector<uint8_t>{0x03, 0x2a, 0x00, 0x40}));

    // Without Alice's second lock there is no cancel script, rather than one Bob could punish at once.
    f.bob.swap->GetCommunication().data["alice"].erase("locktime-2");
    EXPECT_THROW(f.bob.creator.BuildCancelScriptBtc(bob), json::type_error);
}

TEST(WorkerCreatorXmrBtcTest, ACancelBeforeTheSecretWentOverShowsNoSecretOnTheRoad) {
    MachineFixture f(true);
    IState& state = f.State("xmr-cancel-send");
    f.swap->GetRoadMap() = *f.creator.InitSwapProgress();
    using S = SwapRoadPoint::State;
    const auto& road = f.swap->GetRoadMap();

    EXPECT_TRUE(f.creator.UpdateSwapProgress(state, "refund", "cancel"));
    EXPECT_EQ(road.GetCurrentRoad(), (std::vector<std::string>{"start", "fund", "cancel", "refund", "finish"}));
    EXPECT_EQ(road.FindPoint("cancel")->GetState(), S::Current);
    EXPECT_EQ(road.FindPoint("fund")->GetState(), S::Previous);

    f.swap->SetStatesData("state-machine-history", "xmr-secret-success");
    EXPECT_TRUE(f.creator.UpdateSwapProgress(state, "punish", "punish"));
    EXPECT_EQ(road.GetCurrentRoad(),
              (std::vector<std::string>{"start", "fund", "secret", "cancel", "punish", "finish"}));
    EXPECT_EQ(road.FindPoint("secret")->GetState(), S::Previous);
    EXPECT_EQ(road.FindPoint("punish")->GetState(), S::Current);

    EXPECT_TRUE(f.creator.UpdateSwapProgress(state, "redeem", "finish"));
    for (const char* point : {"start", "fund", "secret", "redeem", "finish"}) {
        EXPECT_EQ(road.FindPoint(point)->GetState(), S::Previous) << point;
    }
    // Unknown roads and points off the road change nothing.
    const auto before = road.GetCurrentRoad();
    EXPECT_FALSE(f.creator.UpdateSwapProgress(state, "cancel", "cancel"));
    EXPECT_FALSE(f.creator.UpdateSwapProgress(state, "no-swap", "fund"));
    EXPECT_EQ(road.GetCurrentRoad(), before);
}

}  // namespace
}  // namespace velkor::test::worker_creator_xmr_btc_test
