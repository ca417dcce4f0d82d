#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include "common/FastWalletKey.h"
#include "common/TempHome.h"
#include "core/coins/Coin.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateContext.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapWorker.h"

#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

namespace smc = core::statemachine::swaps::coinswap;
using core::statemachine::IState;
using core::swaps::SwapRoadPoint;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::SwapWorker;
using smc::v1::WorkerCreatorBtcEth;

[[maybe_unused]] const bool kFastKey = (UseFastWalletKey(), true);

// A BTC/ORV swap seen from the maker's or the taker's node, with a machine holding the state
// "here" (the handler under test) and the states it may move to.
struct CreatorFixture {
    LoopbackNetwork network;
    SwapTestNode maker{network, "maker-node", TemporaryHome() + "/maker", QUuid::createUuid()};
    SwapTestNode taker{network, "taker-node", TemporaryHome() + "/taker", QUuid::createUuid()};
    std::shared_ptr<CoinSwap> swap;
    std::unique_ptr<SwapWorker> worker;
    std::shared_ptr<smc::StateMachine> machine = std::make_shared<smc::StateMachine>("coin-swap");
    std::shared_ptr<IState> here;

    CreatorFixture(bool onMaker, const std::string& makerAddress, const std::string& takerAddress,
                   const std::string& betaCode = "ORV") {
        swap = std::make_shared<CoinSwap>(
            MakeScriptedTrade("swap", maker.client_uuid, makerAddress, taker.client_uuid, takerAddress, betaCode), 1);
        SwapTestNode& node = onMaker ? maker : taker;
        EXPECT_TRUE(swap->ResolveCoins(node.wallet->GetCoins()));
        worker = std::make_unique<SwapWorker>(node.processor.get(), swap);
        auto context = std::make_shared<smc::Context>(worker.get(), node.wallet.get(), swap, nullptr);
        std::shared_ptr<core::statemachine::IStateMachine> base = machine;
        auto common = smc::MakeStateContext("common", context, base, std::make_shared<smc::StateContextHelper>(context));
        EXPECT_TRUE(machine->AddContext(common));
        here = smc::MakeState("here", base, common, nullptr);
        EXPECT_TRUE(machine->AddState(here));
        EXPECT_TRUE(machine->SetCurrentState(here));
    }
    explicit CreatorFixture(bool onMaker = true) : CreatorFixture(onMaker, "maker-node", "taker-node") {}
    // A swap of BTC (alpha, which the maker sells) against `betaCode`.
    static std::unique_ptr<CreatorFixture> Against(const std::string& betaCode, bool onMaker) {
        return std::make_unique<CreatorFixture>(onMaker, "maker-node", "taker-node", betaCode);
    }
    ~CreatorFixture() {
        worker.reset();
        network.Stop();
    }

    // Runs `handler` as the state "here" that may move to `next`; the name of the state after it.
    std::string Run(const IState::Handler& handler, const std::vector<std::string>& next) {
        here->GetHandler() = handler;
        for (const auto& name : next) {
            if (!machine->GetState(name)) {
                std::shared_ptr<core::statemachine::IStateMachine> base = machine;
                machine->AddState(smc::MakeState(name.c_str(), base, machine->GetContext("common"), nullptr));
            }
            here->AddNextState(machine->GetState(name));
        }
        machine->SetCurrentState(here);
        here->Execute();
        return machine->GetCurrentState()->GetName();
    }

    // The road map of a BTC-like/BTC-like swap: start, fund, redeem, refund, finish.
    void UseBtcLikeRoadMap() {
        using State = SwapRoadPoint::State;
        const auto finish = core::swaps::MakeRoadPoint(State::Next, "finish", "Finished");
        const auto refund = core::swaps::MakeRoadPoint(State::Next, "refund", "Refunding", {finish});
        const auto redeem = core::swaps::MakeRoadPoint(State::Next, "redeem", "Redeeming", {finish});
        const auto fund = core::swaps::MakeRoadPoint(State::Next, "fund", "Funding", {redeem, refund, finish});
        swap->GetRoadMap() = core::swaps::SwapRoadMap(
            core::swaps::MakeRoadPoint(State::Current, "start", "Started", {fund, finish}));
    }

    // Adds a state whose handler only notes that it ran.
    void AddRecordingState(const std::string& name, std::vector<std::string>& ran) {
        std::shared_ptr<core::statemachine::IStateMachine> base = machine;
        machine->AddState(smc::MakeState(name.c_str(), base, machine->GetContext("common"), [&ran](IState& state) {
            ran.push_back(state.GetName());
            return false;
        }));
    }

    bool HasLog(const std::string& text) const {
        for (const auto& entry : swap->GetSwapLogs()) {
            if (entry.log == text) {
                return true;
            }
        }
        return false;
    }

    SwapRoadPoint::State PointState(const std::string& name) const {
        return swap->GetRoadMap().FindPoint(name)->GetState();
    }
};

TEST(WorkerCreatorBtcEth, SideAndRoleFollowTheOwnRelayAddressMakerFirst) {
    const WorkerCreatorBtcEth creator;
    struct Case {
        bool onMaker;
        std::string makerAddress, takerAddress;
        std::string side, otherSide;
        int32_t role, otherRole;
        std::string roleName;
    };
    const std::vector<Case> cases = {
        {true, "maker-node", "taker-node", "Maker", "Taker", 2, 1, "bob"},
        {false, "maker-node", "taker-node", "Taker", "Maker", 1, 2, "alice"},
        // A node on both orders is the maker.
        {true, "maker-node", "maker-node", "Maker", "Taker", 2, 1, "bob"},
        // A node on neither order has no side; its section name falls back to "bob".
        {true, "elsewhere", "taker-node", "", "", 0, 0, "bob"},
    };
    for (const auto& c : cases) {
        CreatorFixture f(c.onMaker, c.makerAddress, c.takerAddress);
        SCOPED_TRACE(c.makerAddress + "/" + c.takerAddress + (c.onMaker ? " on maker" : " on taker"));
        EXPECT_EQ(creator.GetTradeSideName(*f.here, false), c.side);
        EXPECT_EQ(creator.GetTradeSideName(*f.here, true), c.otherSide);
        EXPECT_EQ(creator.GetSwapRole(*f.here, false), c.role);
        EXPECT_EQ(creator.GetSwapRole(*f.here, true), c.otherRole);
        EXPECT_EQ(creator.GetSwapRoleName(*f.here, false), c.roleName);
    }
    EXPECT_EQ(creator.SwapRoleToString(1), "alice");
    EXPECT_EQ(creator.SwapRoleToString(7), "bob");
}

TEST(WorkerCreatorBtcEth, CoinsAndTradeAmountsComeFromTheStoredUids) {
    CreatorFixture f;
    const WorkerCreatorBtcEth creator;
    EXPECT_FALSE(creator.GetFromCoin(*f.here));
    EXPECT_THROW(creator.GetFromCoinType(*f.here), std::runtime_error);
    f.swap->SetCommonData("from-coin-uid", f.swap->GetBetaCoin()->coin_uid);
    f.swap->SetCommonData("to-coin-uid", "no such coin");
    EXPECT_EQ(creator.GetFromCoinType(*f.here), 185u);
    EXPECT_FALSE(creator.GetToCoin(*f.here));
    EXPECT_EQ(creator.GetTradeAmount(*f.here, f.swap->GetAlphaCoin()).coin_code, "BTC");
    EXPECT_EQ(creator.GetTradeAmount(*f.here, f.swap->GetBetaCoin()).total_amount, float100_t("10"));
    // The scripted nodes' wallets have no accounts.
    EXPECT_THROW(creator.IsFromAccountTestnet(*f.here), std::runtime_error);
}

TEST(WorkerCreatorBtcEth, Uint32BytesAreLeastSignificantFirstUnlessReversed) {
    const WorkerCreatorBtcEth creator;
    EXPECT_EQ(creator.Uint32ToBytes(0x01020304, false), (std::array<uint8_t, 4>{4, 3, 2, 1}));
    EXPECT_EQ(creator.Uint32ToByteVector(0x01020304, true), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(WorkerCreatorBtcEth, ProgressMarksOnlyPointsOfTheRoad) {
    using State = SwapRoadPoint::State;
    CreatorFixture f;
    f.UseBtcLikeRoadMap();
    f.swap->SetCommonData("from-coin-uid", f.swap->GetAlphaCoin()->coin_uid);
    const WorkerCreatorBtcEth creator;

    ASSERT_TRUE(creator.UpdateSwapProgress(*f.here, "redeem", "start"));
    EXPECT_EQ(f.swap->GetRoadMap().GetCurrentRoad(), (std::vector<std::string>{"start", "fund", "redeem", "finish"}));
    EXPECT_EQ(f.PointState("start"), State::Current);
    EXPECT_EQ(f.PointState("redeem"), State::Next);

    // A BTC-like coin is no token: the road has no deployment, and unknown roads mark nothing.
    EXPECT_FALSE(creator.UpdateSwapProgress(*f.here, "redeem", "deploy"));
    EXPECT_FALSE(creator.UpdateSwapProgress(*f.here, "detour", "start"));
    EXPECT_EQ(f.PointState("start"), State::Current);

    ASSERT_TRUE(creator.UpdateSwapProgress(*f.here, "redeem", "redeem"));
    ASSERT_TRUE(creator.UpdateSwapProgress(*f.here, "refund", "refund"));
    EXPECT_EQ(f.swap->GetRoadMap().GetCurrentRoad(), (std::vector<std::string>{"start", "fund", "refund", "finish"}));
    EXPECT_EQ(f.PointState("refund"), State::Current);
    // Off the new road, the redeem point keeps its mark.
    EXPECT_EQ(f.PointState("redeem"), State::Current);

    ASSERT_TRUE(creator.UpdateSwapProgress(*f.here, "refund", "finish"));
    for (const char* name : {"start", "fund", "refund", "finish"}) {
        EXPECT_EQ(f.PointState(name), State::Previous) << name;
    }

    // Without a recorded funding, a swap that ends unswapped skips the funding point.
    ASSERT_TRUE(creator.UpdateSwapProgress(*f.here, "no-swap", "finish"));
    EXPECT_EQ(f.swap->GetRoadMap().GetCurrentRoad(), (std::vector<std::string>{"start", "finish"}));
    f.swap->GetBlockchainState().data["bob"]["fund-txid"] = "ab";
    ASSERT_TRUE(creator.UpdateSwapProgress(*f.here, "no-swap", "finish"));
    EXPECT_EQ(f.swap->GetRoadMap().GetCurrentRoad(), (std::vector<std::string>{"start", "fund", "finish"}));
}

TEST(WorkerCreatorBtcEth, FrameAndLentHandlersMoveAlongTheirEdges) {
    CreatorFixture f;
    const WorkerCreatorBtcEth creator;
    EXPECT_EQ(f.Run(creator.XxxStart(), {"xxx-fund"}), "xxx-fund");
    EXPECT_EQ(f.Run(creator.XxxEnd(), {"end-swap"}), "end-swap");
    // The error state lent by the Monero/BTC-like creator puts the swap into error mode.
    EXPECT_EQ(f.Run(creator.SetErrorState(), {"process-error-state"}), "process-error-state");
    EXPECT_TRUE(f.swap->IsErrorMode());
}

TEST(WorkerCreatorBtcEth, KeySetupWithoutTheCoinsAccountsEndsInTheSetupError) {
    CreatorFixture f;
    f.swap->SetCommonData("from-coin-uid", f.swap->GetAlphaCoin()->coin_uid);
    f.swap->SetCommonData("to-coin-uid", f.swap->GetBetaCoin()->coin_uid);
    const WorkerCreatorBtcEth creator;
    EXPECT_EQ(f.Run(creator.SwapKeysGenerate(), {"swap-init", "setup-swap-error"}), "setup-swap-error");
    EXPECT_EQ(f.Run(creator.SwapKeysRestore(), {"set-error-state"}), "set-error-state");
    EXPECT_FALSE(f.swap->GetSwapKeys().IsValid());
}

}  // namespace
}  // namespace velkor::test

namespace velkor::test {
namespace {

TEST(WorkerCreatorBtcEth, RolesAndCoinsAreFixedForABtcLikeCoinAgainstAnEthereumSideCoinOnly) {
    struct Case {
        std::string beta;
        bool onMaker;
        std::string next;
        int32_t role;
        std::string from, to;
        std::vector<std::string> road;
    };
    // The maker sells BTC for the beta coin; the taker buys it. Only a token has a deployment.
    const std::vector<Case> cases = {
        {"ETH", true, "utc-time-check", 2, "BTC", "ETH", {"start", "fund", "redeem", "finish"}},
        {"ETH", false, "utc-time-check", 1, "ETH", "BTC", {"start", "fund", "redeem", "finish"}},
        {"USDT", false, "utc-time-check", 1, "USDT", "BTC", {"start", "deploy", "fund", "redeem", "finish"}},
        {"ORV", true, "set-error-state", 0, "", "", {}},
        {"XMR", false, "set-error-state", 0, "", "", {}},
    };
    const WorkerCreatorBtcEth creator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beta + (c.onMaker ? " on maker" : " on taker"));
        auto f = CreatorFixture::Against(c.beta, c.onMaker);
        ASSERT_EQ(f->Run(creator.SetSwapRoles(), {"utc-time-check", "set-error-state"}), c.next);
        EXPECT_EQ(static_cast<int32_t>(f->swap->GetRole()), c.role);
        const auto from = creator.GetFromCoin(*f->here);
        const auto to = creator.GetToCoin(*f->here);
        EXPECT_EQ(from ? from->code : "", c.from);
        EXPECT_EQ(to ? to->code : "", c.to);
        if (c.role != 0) {
            EXPECT_TRUE(f->HasLog(std::string("Your are ") + (c.onMaker ? "Maker" : "Taker")));
            EXPECT_EQ(f->swap->GetRoadMap().GetCurrentRoad(), c.road);
            EXPECT_EQ(f->PointState("start"), SwapRoadPoint::State::Current);
            EXPECT_EQ(creator.GetBtcCoin(*f->here)->code, "BTC");
            EXPECT_EQ(creator.GetXxxCoin(*f->here)->code, c.beta);
        }
    }
}

TEST(WorkerCreatorBtcEth, EachSideChecksAndRunsTheTrackOfTheCoinItLocks) {
    const WorkerCreatorBtcEth creator;
    for (const bool onMaker : {true, false}) {
        SCOPED_TRACE(onMaker ? "maker locks BTC" : "taker locks ETH");
        auto f = CreatorFixture::Against("ETH", onMaker);
        ASSERT_EQ(f->Run(creator.SetSwapRoles(), {"utc-time-check", "set-error-state"}), "utc-time-check");
        const std::string track = onMaker ? "btc-" : "xxx-";
        EXPECT_EQ(f->Run(creator.CheckBalance(), {"btc-check-balance", "xxx-check-balance", "check-balance-error"}),
                  track + "check-balance");
        EXPECT_EQ(f->Run(creator.StartSwap(), {"btc-start", "xxx-start"}), track + "start");
        EXPECT_TRUE(f->HasLog("Start swap"));
        EXPECT_EQ(f->Run(onMaker ? creator.BtcStart() : creator.XxxStart(), {"btc-fund", "xxx-fund"}), track + "fund");
        EXPECT_EQ(f->Run(onMaker ? creator.BtcEnd() : creator.XxxEnd(), {"end-swap"}), "end-swap");
    }
    // Without fixed coins there is no track to take.
    auto f = CreatorFixture::Against("ETH", true);
    EXPECT_EQ(f->Run(creator.CheckBalance(), {"btc-check-balance", "xxx-check-balance", "check-balance-error"}),
              "check-balance-error");
}

TEST(WorkerCreatorBtcEth, ErrorModeReleasesTheKeysOnlyOnceNothingOfThisSideCanStillMove) {
    const WorkerCreatorBtcEth creator;
    const int64_t past = 1000;
    const int64_t future = 4102444800;  // 2100
    struct Case {
        const char* name;
        bool locksEth;              // the taker locks ETH, the maker BTC
        nlohmann::json own;         // the own section of the chain data
        int64_t expiration;         // this side's lock
        int64_t attempts;           // sends used by every Ethereum send step
        std::vector<std::string> ran;
        bool released;
    };
    const nlohmann::json unconfirmed = {{"fund-txid", "f"}};
    const nlohmann::json confirmed = {{"fund-txid", "f"}, {"fund-tx-confirmations", "7"}};
    const std::vector<Case> cases = {
        {"nothing sent", true, nlohmann::json::object(), future, 0, {}, true},
        {"funding unconfirmed", true, unconfirmed, future, 0, {"xxx-fund-wait-confirm"}, false},
        {"funding unconfirmed after every send", true, unconfirmed, future, 5, {"xxx-fund-wait-confirm"}, false},
        {"funding locked", true, confirmed, future, 0, {}, false},
        {"funding past its lock", true, confirmed, past, 0, {"xxx-refund-send"}, false},
        {"refund unconfirmed after every send", true, {{"fund-txid", "f"}, {"refund-txid", "r"}}, past, 5,
         {"xxx-refund-wait-confirm"}, false},
        {"refund confirmed", true, {{"refund-txid", "r"}, {"refund-tx-confirmations", "1"}}, past, 0, {}, true},
        {"redeem unconfirmed", true, {{"redeem-txid", "d"}}, future, 0, {"xxx-redeem-wait-confirm"}, false},
        {"redeem confirmed", true, {{"redeem-txid", "d"}, {"redeem-tx-confirmations", "1"}}, future, 0, {}, true},
        {"empty contract unconfirmed", true, {{"deploy-txid", "c"}}, future, 0, {"xxx-deploy-wait-confirm"}, false},
        {"empty contract after every send", true, {{"deploy-txid", "c"}}, future, 5, {}, true},
        {"BTC funding unconfirmed", false, unconfirmed, future, 0, {"btc-fund-wait-confirm"}, false},
        {"BTC funding past its lock", false, confirmed, past, 0, {"btc-refund-send"}, false},
        {"ETH redeem unconfirmed after every send", false, {{"redeem-txid", "d"}}, future, 5,
         {"btc-redeem-wait-confirm"}, false},
        {"BTC refund unconfirmed", false, {{"refund-txid", "r"}}, past, 0, {"btc-refund-wait-confirm"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = CreatorFixture::Against("ETH", !c.locksEth);
        ASSERT_EQ(f->Run(creator.SetSwapRoles(), {"utc-time-check"}), "utc-time-check");
        const std::string section = creator.GetSwapRoleName(*f->here, false);
        f->swap->GetBlockchainState().data[section] = c.own;
        f->swap->GetCommunication().data[section]["locktime-expiration"] = c.expiration;
        for (const char* step : {"deploy-send", "fund-send", "redeem-send", "refund-send"}) {
            for (const char* track : {"xxx", "btc"}) {
                f->swap->SetCommonData(std::string("attempt::") + track + "::" + step, c.attempts);
            }
        }
        std::vector<std::string> ran;
        for (const char* name : {"xxx-fund-wait-confirm", "xxx-refund-send", "xxx-refund-wait-confirm",
                                 "xxx-redeem-wait-confirm", "xxx-deploy-wait-confirm", "btc-fund-wait-confirm",
                                 "btc-refund-send", "btc-refund-wait-confirm", "btc-redeem-wait-confirm"}) {
            f->AddRecordingState(name, ran);
        }
        const std::string after = f->Run(creator.ProcessErrorState(), {"swap-keys-free"});
        EXPECT_EQ(after, c.released ? "swap-keys-free" : "here");
        EXPECT_EQ(ran, c.ran);
        // The machine is never left locked.
        EXPECT_EQ(f->machine->GetCurrentState()->SetNextState("swap-keys-free"), !c.released);
    }
}

TEST(WorkerCreatorBtcEth, PhaseErrorsNameTheCoinThePhaseMoves) {
    const WorkerCreatorBtcEth creator;
    auto f = CreatorFixture::Against("ETH", true);
    ASSERT_EQ(f->Run(creator.SetSwapRoles(), {"utc-time-check"}), "utc-time-check");
    struct Case {
        WorkerCreatorBtcEth::Handler handler;
        const char* text;
    };
    const std::vector<Case> cases = {
        {creator.BtcFundError(), "BTC funding error"},   {creator.BtcRedeemError(), "ETH redeeming error"},
        {creator.BtcRefundError(), "BTC refunding error"}, {creator.XxxFundError(), "ETH funding error"},
        {creator.XxxRedeemError(), "BTC redeeming error"}, {creator.XxxRefundError(), "ETH refunding error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(f->Run(c.handler, {"set-error-state"}), "set-error-state");
        EXPECT_TRUE(f->HasLog(c.text));
    }
}

TEST(WorkerCreatorBtcEth, AStepThisProgramCannotRunEndsInItsErrorStateBeforeAnythingIsLocked) {
    const WorkerCreatorBtcEth creator;
    auto f = CreatorFixture::Against("ETH", true);
    EXPECT_EQ(f->Run(creator.SwapInit(), {"setup-swap-success", "setup-swap-error"}), "setup-swap-error");
    EXPECT_TRUE(f->HasLog("This program cannot run the swap step here"));
    EXPECT_EQ(f->Run(creator.XxxFundSend(), {"xxx-fund-wait-confirm", "xxx-end", "xxx-fund-error"}), "xxx-fund-error");
    EXPECT_EQ(f->Run(creator.BtcRefundSend(), {"btc-refund-wait-confirm", "btc-redeem", "btc-refund-error"}),
              "btc-refund-error");
}

}  // namespace
}  // namespace velkor::test
