#include "EthereumWalletTest.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include "chains/EthRpcForwarder.h"
#include "chains/HttpJson.h"
#include "chains/SpinUntil.h"
#include "common/FastWalletKey.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/EthereumAccount.h"
#include "core/private/crypto/Crypto.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionBuilder.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"
#include "protocol/ethereum/SwapContract.h"
#include "common/TempHome.h"
#include "core/coins/Coin.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateContext.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/orders/LimitOrder.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/trades/Trade.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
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

// A restarted swap goes back to its saved state, taking its keys back first whenever they were
// stored: also while its setup had not ended yet, as after a stop inside swap-init.
TEST(WorkerCreatorBtcEth, ARestartedSwapTakesItsStoredKeysBackBeforeItsSavedState) {
    struct Case {
        const char* name;
        bool initialized;
        bool keysStored;
        const char* saved;
        const char* next;
    };
    const Case cases[] = {
        {"inside swap-init, keys stored", false, true, "swap-init", "swap-keys-restore-[r]"},
        {"set up", true, true, "btc-fund", "swap-keys-restore-[r]"},
        {"before any key", false, false, "swap-keys-generate", "swap-keys-generate"},
    };
    const WorkerCreatorBtcEth creator;
    for (const auto& c : cases) {
        CreatorFixture f;
        f.swap->SetCommonData("swap-initialized", c.initialized);
        f.swap->SetCommonData("state-machine-restore-state", std::string(c.saved));
        if (c.keysStored) {
            f.swap->GetSwapKeys().htlc_redeem_path = core::hdwallet::DerivationPath::FromString("m/44'/0'/0'/0/5");
            f.swap->GetSwapKeys().htlc_refund_path = core::hdwallet::DerivationPath::FromString("m/44'/60'/0'/0/7");
        }
        EXPECT_EQ(f.Run(creator.Restore(), {"swap-keys-restore-[r]", c.saved, "set-error-state"}), c.next) << c.name;
    }
}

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
        bool theirsSound = false;   // the counterparty's funding was checked and found sound
        bool secretKnown = false;
    };
    const nlohmann::json unconfirmed = {{"fund-txid", "f"}};
    const nlohmann::json confirmed = {{"fund-txid", "f"}, {"fund-tx-confirmations", "7"}};
    const std::vector<Case> cases = {
        {"nothing sent", true, nlohmann::json::object(), future, 0, {}, true},
        {"funding unconfirmed", true, unconfirmed, future, 0, {"xxx-fund-wait-confirm"}, false},
        {"funding unconfirmed after every send", true, unconfirmed, future, 5, {"xxx-fund-wait-confirm"}, false},
        {"funding locked", true, confirmed, future, 0, {}, false},
        {"funding past its lock", true, confirmed, past, 0, {"xxx-refund-send"}, false},
        // The node lost the refund (nothing of it is pending): the wait-confirm step's request to
        // send it again is carried out, not dropped.
        {"refund lost by the node", true, {{"fund-txid", "f"}, {"refund-txid", "r"}}, past, 5,
         {"xxx-refund-wait-confirm", "xxx-refund-send"}, false},
        {"refund confirmed", true, {{"refund-txid", "r"}, {"refund-tx-confirmations", "1"}}, past, 0, {}, true},
        {"redeem unconfirmed", true, {{"redeem-txid", "d"}}, future, 0, {"xxx-redeem-wait-confirm"}, false},
        {"redeem confirmed", true, {{"redeem-txid", "d"}, {"redeem-tx-confirmations", "1"}}, future, 0, {}, true},
        {"empty contract unconfirmed", true, {{"deploy-txid", "c"}}, future, 0, {"xxx-deploy-wait-confirm"}, false},
        {"empty contract after every send", true, {{"deploy-txid", "c"}}, future, 5, {}, true},
        {"BTC funding unconfirmed", false, unconfirmed, future, 0, {"btc-fund-wait-confirm"}, false},
        {"BTC funding past its lock", false, confirmed, past, 0, {"btc-refund-send"}, false},
        {"ETH redeem lost by the node", false, {{"redeem-txid", "d"}}, future, 5,
         {"btc-redeem-wait-confirm", "btc-redeem-send"}, false},
        {"BTC refund unconfirmed", false, {{"refund-txid", "r"}}, past, 0, {"btc-refund-wait-confirm"}, false},
        // Locked, with the counterparty's funding sound and the secret known: its coins are taken
        // rather than waiting for this side's refund.
        {"BTC locked and the secret known", false, confirmed, future, 0, {"btc-redeem-send"}, false, true, true},
        {"ETH locked and the secret known", true, confirmed, future, 0, {"xxx-redeem-send"}, false, true, true},
        // Without the secret the maker (Bob) first looks for it on the chain.
        {"maker locked without the secret", false, confirmed, future, 0, {"btc-redeem-scan"}, false, true, false},
        // A counterparty funding that was never found sound is not redeemed, secret or not.
        {"counterparty funding unchecked", true, confirmed, future, 0, {}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = CreatorFixture::Against("ETH", !c.locksEth);
        ASSERT_EQ(f->Run(creator.SetSwapRoles(), {"utc-time-check"}), "utc-time-check");
        const std::string section = creator.GetSwapRoleName(*f->here, false);
        const std::string counterparty = creator.GetSwapRoleName(*f->here, true);
        f->swap->GetBlockchainState().data[section] = c.own;
        f->swap->GetCommunication().data[section]["locktime-expiration"] = c.expiration;
        f->swap->GetCommunication().data[counterparty]["locktime-expiration"] = future;
        if (c.theirsSound) {
            f->swap->GetBlockchainState().data[counterparty]["fund-verified"] = true;
        }
        if (c.secretKnown) {
            f->swap->GetCommunication().data["alice"]["secret-plain"] = std::string(64, '7');
        }
        for (const char* step : {"deploy-send", "fund-send", "redeem-send", "refund-send"}) {
            for (const std::string& key : {std::string("xxx"), std::string("btc"), section}) {
                f->swap->SetCommonData("attempt::" + key + "::" + step, c.attempts);
            }
        }
        std::vector<std::string> ran;
        for (const char* name : {"xxx-fund-wait-confirm", "xxx-refund-send", "xxx-refund-wait-confirm",
                                 "xxx-redeem-send", "xxx-redeem-wait-confirm", "xxx-redeem-scan",
                                 "xxx-deploy-wait-confirm", "btc-fund-wait-confirm", "btc-refund-send",
                                 "btc-refund-wait-confirm", "btc-redeem-send", "btc-redeem-wait-confirm",
                                 "btc-redeem-scan"}) {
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

// On either track the taker (Alice) locks first and the maker waits for her funding: a maker that
// locked first could be left holding a lock the taker never answers.
TEST(WorkerCreatorBtcEth, TheTakerFundsFirstAndTheMakerWaitsOnEitherTrack) {
    const WorkerCreatorBtcEth creator;
    for (const bool onMaker : {true, false}) {
        SCOPED_TRACE(onMaker ? "maker" : "taker");
        auto f = CreatorFixture::Against("ETH", onMaker);
        ASSERT_EQ(f->Run(creator.SetSwapRoles(), {"utc-time-check"}), "utc-time-check");
        EXPECT_EQ(f->Run(creator.BtcFund(), {"btc-fund-send", "btc-fund-wait", "btc-fund-error"}),
                  onMaker ? "btc-fund-wait" : "btc-fund-send");
        EXPECT_EQ(f->Run(creator.XxxFund(), {"xxx-deploy-send", "xxx-fund-send", "xxx-fund-wait", "xxx-fund-error"}),
                  onMaker ? "xxx-fund-wait" : "xxx-fund-send");
    }
}

// Bob's notice of his script's funding names its lock time; Alice takes it only as a whole number
// that fits the 32 bits of a BTC-like lock. A lock of 2^32 + T, which a reader that cuts it to 32
// bits takes for T while one that reads it whole takes for a time far ahead, is refused where it
// arrives: the refusal is in the swap's log, nothing of the notice is kept, and she waits on as if
// no notice had come, until her lock leads her to her own refund.
TEST(WorkerCreatorBtcEth, AliceRefusesABobsLockTimeOfAnotherWidthWhereItArrives) {
    const WorkerCreatorBtcEth creator;
    const int64_t lock = QDateTime::currentSecsSinceEpoch() + 3600;
    struct Case {
        const char* name;
        nlohmann::json lock;
        const char* next;
    };
    const std::vector<Case> cases = {
        {"within 32 bits", lock, "xxx-fund-verify"},
        {"2^32 past it", (int64_t(1) << 32) + lock, "here"},
        {"with a fraction", double(lock) + 0.5, "here"},
        {"as text", std::to_string(lock), "here"},
        {"negative", -lock, "here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = CreatorFixture::Against("ETH", false);  // the taker, Alice, locks the ether
        ASSERT_EQ(f->Run(creator.SetSwapRoles(), {"utc-time-check"}), "utc-time-check");
        f->swap->GetCommunication().data["alice"]["locktime-expiration"] = lock + 3600;
        velkor::swaps::coinswap::protocol::CoinSwapAction action;
        action.set_uuid(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
        action.set_action("btc-fund-send");
        action.set_swap_id("swap");
        action.set_data(nlohmann::json({{"status", "success"},
                                        {"locktime-expiration", c.lock},
                                        {"fund-txid", std::string(64, 'a')},
                                        {"fund-vout", 0},
                                        {"fund-address", "bcrt1qcontract"}})
                            .dump());
        f->worker->AddSwapAction(action);
        EXPECT_EQ(f->Run(creator.XxxFundWait(), {"xxx-fund-verify", "xxx-fund-error", "xxx-refund", "xxx-end"}), c.next);
        const bool taken = std::string(c.next) == "xxx-fund-verify";
        const nlohmann::json& bob = f->swap->GetCommunication().data["bob"];
        EXPECT_EQ(bob.is_object() && bob.contains("locktime-expiration"), taken);
        // What a notice names of the fund is Bob's claim until the chain shows it.
        EXPECT_EQ(smc::v1::JsonHasKey(f->swap->GetCommunication().data, "bob", "claimed-fund-txid"), taken);
        EXPECT_FALSE(smc::v1::JsonHasKey(f->swap->GetBlockchainState().data, "bob", "fund-txid"));
        const auto& logs = f->swap->GetSwapLogs();
        const bool logged = std::any_of(logs.begin(), logs.end(), [](const auto& entry) {
            return entry.log.rfind("Counterparty's btc-fund-send message refused: locktime-expiration is not ", 0) == 0;
        });
        EXPECT_EQ(logged, !taken);
    }
}


// The agreed terms of a swap in which the taker (Alice) locks the beta coin on the Ethereum side
// and the maker (Bob) the BTC: what both nodes hold after the setup.
nlohmann::json AgreedTerms(const std::string& aliceRefund, const std::string& bobRedeem, int64_t aliceExpiration) {
    const std::string secret(64, '7');
    const auto digest = velkor::core::crypto::Sha256(velkor::utils::FromHex(secret));
    return {{"alice",
             {{"secret-hash", velkor::utils::ToHex(velkor::utils::Bytes(digest.begin(), digest.end()))},
              {"locktime-expiration", aliceExpiration},
              {"wallet-refund-identity", aliceRefund},
              {"wallet-redeem-identity", "bc1qalice"}}},
            {"bob", {{"wallet-redeem-identity", bobRedeem}, {"wallet-refund-identity", "bc1qbob"}}}};
}

const std::string kSecretPlain(64, '7');

// Runs `work` on a thread of its own, as the swap worker does, while this thread serves the
// observer; waits two minutes at the most before it fails the test (and waits on).
template <typename Work>
auto OnWorkerThread(Work&& work) {
    auto future = std::async(std::launch::async, std::forward<Work>(work));
    EXPECT_TRUE(SpinUntil([&] { return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
                          120000));
    return future.get();
}

// Signs the parameters with the account and broadcasts them; the send result, or null (the test
// failed) when nothing went out.
std::shared_ptr<core::transaction::EthSendResult> SignAndSend(core::accounts::EthereumAccount* account,
                                                              const std::shared_ptr<core::transaction::EthBuildParams>& params) {
    const auto built = OnWorkerThread([&] { return smc::v1::BuildTransactionEth(account, params); });
    EXPECT_FALSE(built->HasError()) << built->GetError();
    const auto sent = std::dynamic_pointer_cast<core::transaction::EthSendResult>(
        OnWorkerThread([&] { return account->SendTransaction(built).get(); }));
    EXPECT_TRUE(sent && !sent->HasError() && sent->GetTxid()) << (sent ? sent->GetError() : "no send result");
    return sent && !sent->HasError() && sent->GetTxid() ? sent : nullptr;
}

TEST(WorkerCreatorBtcEth, EachEthereumTransactionKindCarriesItsRecipientValueDataAndGas) {
    const WorkerCreatorBtcEth creator;
    auto alice = CreatorFixture::Against("ETH", false);
    ASSERT_EQ(alice->Run(creator.SetSwapRoles(), {"utc-time-check"}), "utc-time-check");
    const std::string aliceRefund = "0xAaAaaAAaaaAaaaaaAAaAaAaaaAaaaaAaaaaaaaA1";
    const std::string bobRedeem = "0x00000000000000000000000000000000000000b0";
    alice->swap->GetCommunication().data = AgreedTerms(aliceRefund, bobRedeem, 0x6553f100);
    alice->swap->GetBlockchainState().data = {{"alice", {{"fund-address", "0x00000000000000000000000000000000000000c1"}}},
                                             {"bob", {{"fund-address", "0x00000000000000000000000000000000000000c2"}}}};
    alice->swap->GetCommunication().data["alice"]["secret-plain"] = kSecretPlain;

    // Alice's own contract pays Bob's redeem identity and refunds to hers after her lock.
    const auto code = creator.MakeEthDeployData(*alice->here, false);
    const auto hex = velkor::utils::ToHex(code);
    EXPECT_EQ(code.size(), 311u);
    EXPECT_NE(hex.find("42636553f100"), std::string::npos);  // TIMESTAMP PUSH4 lock
    EXPECT_NE(hex.find("73" + bobRedeem.substr(2)), std::string::npos);
    EXPECT_NE(hex.find("73" + velkor::utils::ToLower(aliceRefund.substr(2))), std::string::npos);
    // Seen from Alice's side, Bob's contract would pay her redeem identity, which is no Ethereum
    // address here: no code is made for it.
    EXPECT_THROW(creator.MakeEthDeployData(*alice->here, true), std::runtime_error);

    const uint256_t tenEth("10000000000000000000");
    const auto fund = creator.GetEthBuildParams("fund-tx", *alice->here, false);
    EXPECT_EQ(fund->GetType(), "fund-tx");
    EXPECT_EQ(fund->creates_contract, std::optional<uint8_t>(1));
    EXPECT_FALSE(fund->to);
    EXPECT_EQ(fund->value, std::optional<uint256_t>(tenEth));
    EXPECT_EQ(fund->data, std::optional<std::vector<uint8_t>>(code));
    EXPECT_EQ(fund->gas_limit, std::optional<uint256_t>(150000));
    EXPECT_EQ(fund->chain_id, std::optional<uint64_t>(1));
    EXPECT_FALSE(fund->nonce);
    EXPECT_FALSE(fund->gas_price);

    const auto recipient = [](const std::string& hexAddress) {
        const auto bytes = velkor::utils::FromHex(hexAddress);
        core::transaction::EthBuildParams::Recipient out{};
        std::copy(bytes.begin(), bytes.end(), out.begin());
        return out;
    };
    const auto redeem = creator.GetEthBuildParams("redeem-tx", *alice->here, false);
    EXPECT_FALSE(redeem->creates_contract);
    EXPECT_EQ(redeem->to, std::optional(recipient("00000000000000000000000000000000000000c2")));
    EXPECT_EQ(redeem->data, std::optional(velkor::utils::FromHex(kSecretPlain)));
    EXPECT_FALSE(redeem->value);
    EXPECT_EQ(redeem->gas_limit, std::optional<uint256_t>(200000));
    const auto refund = creator.GetEthBuildParams("refund-tx", *alice->here, false);
    EXPECT_EQ(refund->to, std::optional(recipient("00000000000000000000000000000000000000c1")));
    EXPECT_FALSE(refund->data);
    EXPECT_EQ(refund->gas_limit, std::optional<uint256_t>(200000));

    // Terms a lying or broken peer could leave: no contract and no transaction is made from them.
    struct Broken {
        const char* name;
        std::function<void(nlohmann::json& communication, nlohmann::json& chain)> apply;
        const char* kind;
    };
    const std::vector<Broken> broken = {
        {"redeem identity a byte short", [](auto& c, auto&) { c["bob"]["wallet-redeem-identity"] = "0x" + std::string(38, '1'); },
         "fund-tx"},
        {"refund identity with a stray digit", [](auto& c, auto&) { c["alice"]["wallet-refund-identity"] = "0x" + std::string(41, '1'); },
         "fund-tx"},
        {"hash that is no hex", [](auto& c, auto&) { c["alice"]["secret-hash"] = std::string(64, 'z'); }, "fund-tx"},
        {"secret a byte short", [](auto& c, auto&) { c["alice"]["secret-plain"] = std::string(62, '7'); }, "redeem-tx"},
        {"no counterparty contract", [](auto&, auto& b) { b["bob"].erase("fund-address"); }, "redeem-tx"},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        auto copy = CreatorFixture::Against("ETH", false);
        ASSERT_EQ(copy->Run(creator.SetSwapRoles(), {"utc-time-check"}), "utc-time-check");
        copy->swap->GetCommunication().data = alice->swap->GetCommunication().data;
        copy->swap->GetBlockchainState().data = alice->swap->GetBlockchainState().data;
        b.apply(copy->swap->GetCommunication().data, copy->swap->GetBlockchainState().data);
        EXPECT_ANY_THROW(creator.GetEthBuildParams(b.kind, *copy->here, false));
    }
}

// Two nodes of one swap on geth in dev mode: Alice locks ETH in the contract her fund transaction
// creates, Bob rebuilds the same code from his copy of the terms, and his redeem with the secret
// pays his redeem identity, while her refund before her lock is refused.
class BtcEthContractChainTest : public EthereumWalletTest {
protected:
    void SetUp() override {
        EthereumWalletTest::SetUp();
        Connect();
        if (HasFatalFailure()) {
            return;
        }
        account_ = Make<core::accounts::EthereumAccount>(Coin("ETH"));
        own_ = *account_->GetCurrentAddress();
        ASSERT_EQ(chain_.WaitForReceipt(chain_.Send(chain_.Accounts()[0], QString::fromStdString(own_),
                                                    "30000000000000000000"))["status"],
                  "0x1");
    }

    template <typename Work>
    auto OnWorker(Work&& work) {
        return OnWorkerThread(std::forward<Work>(work));
    }

    // Signs the parameters with the test account and broadcasts them; the mined receipt.
    QJsonObject SendMined(const std::shared_ptr<core::transaction::EthBuildParams>& params, QString* hash = nullptr) {
        const auto sent = SignAndSend(account_, params);
        if (!sent) {
            return {};
        }
        const QString txid = QString::fromStdString(*sent->GetTxid());
        if (hash != nullptr) {
            *hash = txid;
        }
        return chain_.WaitForReceipt(txid);
    }

    // A node's view of the swap on this chain: its ETH coin has the chain's id.
    std::unique_ptr<CreatorFixture> Node(bool onMaker) {
        auto f = CreatorFixture::Against("ETH", onMaker);
        EXPECT_EQ(f->Run(WorkerCreatorBtcEth().SetSwapRoles(), {"utc-time-check"}), "utc-time-check");
        auto eth = std::make_shared<core::coins::Coin>(*f->swap->GetBetaCoin());
        eth->chain_id = std::to_string(chain_.ChainId());
        f->swap->GetBetaCoin() = eth;
        return f;
    }

    core::accounts::EthereumAccount* account_ = nullptr;
    std::string own_;
};

TEST_F(BtcEthContractChainTest, BobRebuildsAlicesContractAndHisRedeemTakesItWhileHerEarlyRefundIsRefused) {
    const WorkerCreatorBtcEth creator;
    auto alice = Node(false);
    auto bob = Node(true);
    const std::string bobRedeem = "0x" + velkor::utils::ToHex(velkor::core::crypto::RandomBytes(20));
    const int64_t aliceLock = QDateTime::currentSecsSinceEpoch() + 3600;
    alice->swap->GetCommunication().data = AgreedTerms(own_, bobRedeem, aliceLock);
    alice->swap->GetCommunication().data["alice"]["secret-plain"] = kSecretPlain;
    bob->swap->GetCommunication().data = AgreedTerms(own_, bobRedeem, aliceLock);

    QString fundHash;
    const QJsonObject funded = SendMined(creator.GetEthBuildParams("fund-tx", *alice->here, false), &fundHash);
    ASSERT_EQ(funded["status"].toString(), "0x1");
    const std::string contract = funded["contractAddress"].toString().toStdString();
    EXPECT_EQ(chain_.Balance(QString::fromStdString(contract)), "10000000000000000000");

    // Bob checks the creating transaction's input byte for byte against the code of his terms.
    const QJsonObject creating = chain_.Call("eth_getTransactionByHash", {fundHash}).toObject();
    EXPECT_EQ(creating["input"].toString().toStdString(), "0x" + velkor::utils::ToHex(creator.MakeEthDeployData(*bob->here, true)));

    alice->swap->GetBlockchainState().data["alice"]["fund-address"] = contract;
    EXPECT_EQ(SendMined(creator.GetEthBuildParams("refund-tx", *alice->here, false))["status"].toString(), "0x0");
    EXPECT_EQ(chain_.Balance(QString::fromStdString(contract)), "10000000000000000000");

    // Bob has learnt the secret; anyone may send his redeem, its pay-out goes to him.
    bob->swap->GetBlockchainState().data["alice"]["fund-address"] = contract;
    bob->swap->GetCommunication().data["alice"]["secret-plain"] = kSecretPlain;
    EXPECT_EQ(SendMined(creator.GetEthBuildParams("redeem-tx", *bob->here, false))["status"].toString(), "0x1");
    EXPECT_EQ(chain_.Balance(QString::fromStdString(bobRedeem)), "10000000000000000000");
    EXPECT_EQ(chain_.Balance(QString::fromStdString(contract)), "0");
}

}  // namespace
}  // namespace velkor::test

namespace velkor::test {
namespace {

namespace states = smc::states;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorEthEth;
using uint256_t = boost::multiprecision::uint256_t;

// Bob's way back from his own ether contract, with the real handlers of the Ethereum-side track in
// the pair's machine and his wallet's account on geth in dev mode: his refund is never given up,
// waits for the chain (not his clock) to pass his lock, pays what the node asks past the standard
// cap, and is not held behind a gap in his account's nonces. The same side checks the
// counterparty's contract before it relies on it.
class EthWayBackChainTest : public EthereumWalletTest {
protected:
    void SetUp() override {
        EthereumWalletTest::SetUp();
        Connect(NodeUrl());
        if (HasFatalFailure()) {
            return;
        }
        eth_ = Coin("ETH");
        ASSERT_TRUE(eth_);
        account_ = AddToWallet(eth_);
        ASSERT_TRUE(account_);
        own_ = QString::fromStdString(*account_->GetCurrentAddress());
        ASSERT_EQ(chain_.WaitForReceipt(chain_.Send(chain_.Accounts()[0], own_, "5000000000000000000"))["status"], "0x1");
        refundTo_ = "0x" + utils::ToHex(core::crypto::RandomBytes(20));
        ASSERT_NO_FATAL_FAILURE(OpenSwap("way-back"));
        auto timings = core::swaps::coinswap::SwapClock::GetTimings();
        timings.retry_pace_percent = 5;
        core::swaps::coinswap::SwapClock::SetTimings(timings);
    }

    void TearDown() override {
        core::swaps::coinswap::SwapClock::SetTimings({});
        core::swaps::coinswap::SwapClock::SetClock({});
        EthereumWalletTest::TearDown();
    }

    // The swap `id` with its worker and machine, as the case's swap: this side is Bob, the maker,
    // or Alice, the taker, on the relay address of the node whose processor runs its worker; it
    // gives and receives ether of this chain.
    void OpenSwap(const std::string& id, core::swaps::coinswap::Role role = core::swaps::coinswap::Role::Bob) {
        using namespace core::orders;
        const bool bob = role == core::swaps::coinswap::Role::Bob;
        const OrderAsset asset(eth_->coin_uid, "ETH", float100_t("0.5"), float100_t("0.5"), float100_t(0));
        const auto maker = std::make_shared<LimitOrder>(OrderOperation::Sell, "maker-order", asset, asset, float100_t(1),
                                                        OrderMaker("maker", bob ? "maker-node" : "other-node"), 1);
        const auto taker = std::make_shared<LimitOrder>(OrderOperation::Buy, "taker-order", asset, asset, float100_t(1),
                                                        OrderMaker("taker", bob ? "taker-node" : "maker-node"), 1);
        swap_ = std::make_shared<CoinSwap>(std::make_shared<core::trades::Trade>(id, asset, asset, maker, taker), 1);
        swap_->SetRole(role);
        swap_->GetAlphaCoin() = eth_;
        swap_->GetBetaCoin() = eth_;
        swap_->SetCommonData("from-coin-uid", eth_->coin_uid);
        swap_->SetCommonData("to-coin-uid", eth_->coin_uid);
        const auto digest = core::crypto::Sha256(utils::FromHex(kSecret));
        swap_->GetCommunication().data = {
            {"alice",
             {{"secret-hash", utils::ToHex(utils::Bytes(digest.begin(), digest.end()))},
              {"locktime-expiration", QDateTime::currentSecsSinceEpoch() + 3600},
              {"wallet-refund-identity", "0x" + utils::ToHex(core::crypto::RandomBytes(20))},
              {"wallet-redeem-identity", "0x" + utils::ToHex(core::crypto::RandomBytes(20))}}},
            {"bob",
             {{"wallet-refund-identity", refundTo_},
              {"wallet-redeem-identity", "0x" + utils::ToHex(core::crypto::RandomBytes(20))}}}};

        worker_ = std::make_unique<SwapWorker>(node_.processor.get(), swap_);
        machine_ = smc::v1::Factory().MakeMachine("coin-swap", std::make_shared<smc::Context>(worker_.get(), wallet_.get(),
                                                                                             swap_, nullptr));
        ASSERT_TRUE(machine_ && smc::v1::Factory().BuildEthEthStates(machine_));
    }

    template <typename Work>
    auto OnWorker(Work&& work) {
        return OnWorkerThread(std::forward<Work>(work));
    }

    // Where Bob's wallet reaches the node: empty for the node's own address.
    virtual QString NodeUrl() { return QString(); }

    IState& Here() { return *machine_->GetCurrentState(); }

    // The side's own contract (Bob's, unless the case made the side Alice), locked until `lock`,
    // funded with the 0.5 ETH from its account as its funding step builds it, and on record as
    // confirmed.
    void FundOwnContract(int64_t lock) {
        const char* own = swap_->GetRole() == core::swaps::coinswap::Role::Alice ? "alice" : "bob";
        swap_->GetCommunication().data[own]["locktime-expiration"] = lock;
        machine_->SetCurrentState(machine_->GetState(states::kXxxFundSend));
        const auto params = OnWorker([&] { return WorkerCreatorEthEth().GetXxxTransactionParams("fund-tx", Here()); });
        const QJsonObject receipt = SendBuilt(params);
        ASSERT_EQ(receipt["status"].toString(), "0x1");
        auto& chain = swap_->GetBlockchainState().data[own];
        chain["fund-txid"] = receipt["transactionHash"].toString().toStdString();
        chain["fund-address"] = receipt["contractAddress"].toString().toStdString();
        chain["fund-tx-confirmations"] = "1";
        contract_ = receipt["contractAddress"].toString();
        ASSERT_EQ(chain_.Balance(contract_), kAmount);
    }

    // The counterparty's contract (Alice's, unless the case made the side Alice), built from this
    // side's copy of the terms and funded with `wei` from an account of the counterparty's, and on
    // record as its notice names it, where a record of an earlier version kept the notice's values
    // (the check takes them over as the claim they are); its mined receipt.
    QJsonObject FundTheirContract(const char* wei = kAmount) {
        machine_->SetCurrentState(machine_->GetState(states::kXxxFundVerify));
        const auto code = OnWorker([&] { return WorkerCreatorEthEth().GetSwapContractCode(Here(), true); });
        const QJsonObject receipt = chain_.WaitForReceipt(chain_.Send(
            chain_.Accounts()[2], {}, wei, QByteArray(reinterpret_cast<const char*>(code.data()), code.size()), 300000));
        EXPECT_EQ(receipt["status"].toString(), "0x1");
        auto& their =
            swap_->GetBlockchainState().data[swap_->GetRole() == core::swaps::coinswap::Role::Alice ? "bob" : "alice"];
        their["fund-txid"] = receipt["transactionHash"].toString().toStdString();
        their["fund-address"] = receipt["contractAddress"].toString().toStdString();
        return receipt;
    }

    // Whether the chain record holds nothing of the counterparty's contract while its communication
    // section keeps the notice's address as its claim: what a refused contract leaves.
    bool OnlyClaimed(const char* their, const QString& contract) const {
        const auto& chain = swap_->GetBlockchainState().data[their];
        const auto& talk = swap_->GetCommunication().data[their];
        return !chain.contains("fund-txid") && !chain.contains("fund-address") &&
               talk.value("claimed-fund-address", std::string()) == contract.toStdString();
    }

    // The status of the last verdict on the counterparty's contract this side queued; empty when
    // the last message queued is none.
    std::string LastVerdict() const {
        const auto& queue = swap_->GetSendQueue();
        if (queue.messages_size() == 0) {
            return {};
        }
        const auto& action = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
        return action.action() == "xxx-fund-verify" ? nlohmann::json::parse(action.data()).value("status", std::string())
                                                    : std::string();
    }

    // Signs the parameters with Bob's account and broadcasts them; the mined receipt, or (with
    // `mined` false) the hash's only entry.
    QJsonObject SendBuilt(const std::shared_ptr<core::transaction::EthBuildParams>& params, bool mined = true) {
        const auto sent = SignAndSend(account_, params);
        if (!sent) {
            return {};
        }
        sent_ = sent;
        const QString txid = QString::fromStdString(*sent->GetTxid());
        return mined ? chain_.WaitForReceipt(txid) : QJsonObject{{"transactionHash", txid}};
    }

    // A block mined now, as a chain that mines all the time has one: a transfer between two
    // accounts the swap does not use.
    void MineABlock() const {
        ASSERT_EQ(chain_.WaitForReceipt(chain_.Send(chain_.Accounts()[2], chain_.Accounts()[3].address, "1"))["status"],
                  "0x1");
    }

    int64_t NewestBlockTime() const {
        const QJsonObject block = chain_.Call("eth_getBlockByNumber", {"latest", false}).toObject();
        return int64_t(uint256_t(block["timestamp"].toString().toStdString()));
    }

    uint256_t NodeQuantity(const QString& method, const QJsonArray& params) const {
        return uint256_t(chain_.Call(method, params).toString().toStdString());
    }

    // Steps the machine from `from`, as the worker does, until it reaches `target` or an error
    // state, or `seconds` have passed; the state it is in then.
    std::string RunUntil(const char* target, const char* from, int seconds = 60) {
        machine_->SetCurrentState(machine_->GetState(from));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            bool moved = true;
            while (moved && std::chrono::steady_clock::now() < deadline) {
                moved = OnWorker([&] { return machine_->Process(); });
                const std::string name = machine_->GetCurrentState()->GetName();
                if (name == target || name.find("-error") != std::string::npos) {
                    return name;
                }
            }
            SpinFor(250);
        }
        return machine_->GetCurrentState()->GetName();
    }

    std::string ChainOf(const char* key) const {
        const auto& bob = swap_->GetBlockchainState().data["bob"];
        return bob.contains(key) && bob[key].is_string() ? bob[key].get<std::string>() : std::string();
    }

    bool HasLogStarting(const std::string& text) const {
        for (const auto& entry : swap_->GetSwapLogs()) {
            if (entry.log.rfind(text, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    static constexpr const char* kAmount = "500000000000000000";
    static inline const std::string kSecret = std::string(64, '7');
    LoopbackNetwork network_;
    SwapTestNode node_{network_, "maker-node", TemporaryHome() + "/maker", QUuid::createUuid()};
    core::coins::CoinPtr eth_;
    core::accounts::EthereumAccount* account_ = nullptr;
    QString own_;
    QString contract_;
    std::string refundTo_;
    std::shared_ptr<CoinSwap> swap_;
    std::unique_ptr<SwapWorker> worker_;
    std::shared_ptr<core::statemachine::IStateMachine> machine_;
    std::shared_ptr<core::transaction::EthSendResult> sent_;
};

// Bob's clock runs ahead of the chain: while the newest block is before his lock his refund does
// not go out (it would revert), and once the chain has passed it the refund goes and pays his
// refund address the whole 0.5 ETH. Rows: his first refund, and one after seven that failed
// (dropped, or reverted in blocks short of his lock), which is still his way back, paced rather
// than given up.
class EthWayBackAttemptsChainTest : public EthWayBackChainTest, public ::testing::WithParamInterface<int> {};

TEST_P(EthWayBackAttemptsChainTest, ARefundGoesOnlyOnceTheChainHasPassedTheLockHoweverOftenItFailed) {
    const int attempts = GetParam();
    const int64_t lock = QDateTime::currentSecsSinceEpoch() + 6;
    ASSERT_NO_FATAL_FAILURE(FundOwnContract(lock));
    swap_->SetCommonData("attempt::bob::refund-send", attempts);
    const int64_t ahead = 120'000;
    core::swaps::coinswap::SwapClock::SetClock([ahead] { return QDateTime::currentMSecsSinceEpoch() + ahead; });

    machine_->SetCurrentState(machine_->GetState(states::kXxxRefundSend));
    OnWorker([&] { return machine_->Process(); });
    ASSERT_LT(NewestBlockTime(), lock);
    EXPECT_EQ(machine_->GetCurrentState()->GetName(), states::kXxxRefundSend);
    EXPECT_TRUE(ChainOf("refund-txid").empty());
    EXPECT_EQ(chain_.Balance(contract_), kAmount);

    core::swaps::coinswap::SwapClock::SetClock({});
    ASSERT_TRUE(SpinUntil([&] { return QDateTime::currentSecsSinceEpoch() > lock + 1; }, 30000));
    ASSERT_NO_FATAL_FAILURE(MineABlock());
    ASSERT_GE(NewestBlockTime(), lock);
    EXPECT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
    EXPECT_EQ(swap_->GetCommonData("attempt::bob::refund-send").value_or(nlohmann::json()), attempts + 1);
    EXPECT_EQ(chain_.Balance(QString::fromStdString(refundTo_)), kAmount);
    EXPECT_EQ(chain_.Balance(contract_), "0");
}

INSTANTIATE_TEST_SUITE_P(Refunds, EthWayBackAttemptsChainTest, ::testing::Values(0, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "AfterFailing" + std::to_string(info.param);
                         });

// Bob's refund waits in the node's pool behind a gap in his account's nonces (a transaction of his
// at the nonce before it was dropped): the gap is found and filled with a transfer of nothing to
// himself, and the refund is mined and pays his refund address the whole 0.5 ETH.
TEST_F(EthWayBackChainTest, ANonceGapInFrontOfTheRefundIsFilledAndTheRefundIsMined) {
    const int64_t lock = QDateTime::currentSecsSinceEpoch() + 3;
    ASSERT_NO_FATAL_FAILURE(FundOwnContract(lock));
    ASSERT_TRUE(SpinUntil([&] { return QDateTime::currentSecsSinceEpoch() > lock + 1; }, 30000));
    ASSERT_NO_FATAL_FAILURE(MineABlock());

    machine_->SetCurrentState(machine_->GetState(states::kXxxRefundSend));
    const uint256_t gap = NodeQuantity("eth_getTransactionCount", {own_, "pending"});
    const auto params = OnWorker([&] { return WorkerCreatorEthEth().GetXxxTransactionParams("refund-tx", Here()); });
    params->SetNonce(gap + 1);
    const std::string refund = SendBuilt(params, false)["transactionHash"].toString().toStdString();
    ASSERT_FALSE(refund.empty());
    ASSERT_TRUE(smc::v1::RecordEthTransaction("bob", "refund-tx", sent_, *swap_));
    swap_->GetBlockchainState().data["bob"]["refund-txid"] = refund;
    EXPECT_TRUE(chain_.Call("eth_getTransactionByHash", {QString::fromStdString(refund)})
                    .toObject()["blockNumber"]
                    .isNull());

    EXPECT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundWaitConfirm), states::kXxxRefundSuccess);
    EXPECT_EQ(chain_.WaitForReceipt(QString::fromStdString(refund))["status"].toString(), "0x1");
    EXPECT_TRUE(HasLogStarting("Nonce gap before the refund transaction at nonce " + (gap + 1).str() +
                               " filled at nonce " + gap.str()));
    EXPECT_EQ(NodeQuantity("eth_getTransactionCount", {own_, "latest"}), uint256_t(gap + 2));
    EXPECT_EQ(chain_.Balance(QString::fromStdString(refundTo_)), kAmount);
    EXPECT_EQ(chain_.Balance(contract_), "0");
}

// The node asks more than the standard cap of 100 gwei (blocks full of transactions paying 300
// gwei): Bob's refund pays what the node asks, within the high cap, rather than waiting in the pool
// below it, and pays his refund address the whole 0.5 ETH.
TEST_F(EthWayBackChainTest, ARefundPaysPastTheStandardCapWhenTheNodeAsksMore) {
    const int64_t lock = QDateTime::currentSecsSinceEpoch() + 3;
    ASSERT_NO_FATAL_FAILURE(FundOwnContract(lock));
    const uint256_t dear("300000000000");
    for (int block = 0; block < 24; ++block) {
        auto params = std::make_shared<core::transaction::EthBuildParams>("send");
        params->address = chain_.Accounts()[1].address.toStdString();
        params->amount = uint256_t(1000);
        params->gas_price = dear;
        const auto sent = OnWorker([&] {
            return std::dynamic_pointer_cast<core::transaction::EthSendResult>(
                account_->SendTransaction(account_->BuildTransaction(params).get()).get());
        });
        ASSERT_TRUE(sent && sent->GetTxid()) << (sent ? sent->GetError() : "nothing sent");
        ASSERT_EQ(chain_.WaitForReceipt(QString::fromStdString(*sent->GetTxid()))["status"], "0x1");
    }
    const uint256_t asked = NodeQuantity("eth_gasPrice", {});
    ASSERT_GT(asked, uint256_t("150000000000"));
    ASSERT_TRUE(SpinUntil([&] { return QDateTime::currentSecsSinceEpoch() > lock + 1; }, 30000));
    ASSERT_NO_FATAL_FAILURE(MineABlock());

    EXPECT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
    const std::string refund = ChainOf("refund-txid");
    ASSERT_FALSE(refund.empty());
    const uint256_t paid(chain_.Call("eth_getTransactionByHash", {QString::fromStdString(refund)})
                             .toObject()["gasPrice"]
                             .toString()
                             .toStdString());
    EXPECT_GE(paid, asked);
    EXPECT_LE(paid, core::ethereum::HighMaxGasPrice());
    EXPECT_FALSE(HasLogStarting("Gas price held at the cap"));
    EXPECT_EQ(chain_.Balance(QString::fromStdString(refundTo_)), kAmount);
    EXPECT_EQ(chain_.Balance(contract_), "0");
}

// Bob's node counts the transactions of its pool in its pending state, and there Alice keeps a
// redeem of his contract with her secret that is never mined: read at "pending" his contract
// looks empty. Once his lock has passed on the chain he refunds all the same. Alice's redeem is
// mined just ahead of his refund, which then moves nothing: Bob takes her secret from the mined
// redeem and redeems her contract, so that he ends with her 0.5 ETH instead of neither coin.
class EthWayBackPendingChainTest : public EthWayBackChainTest {
protected:
    QString NodeUrl() override {
        rpc_ = std::make_unique<EthRpcForwarder>(chain_.RpcUrl());
        return rpc_->Url();
    }

    std::unique_ptr<EthRpcForwarder> rpc_;
};

TEST_F(EthWayBackPendingChainTest, BobRefundsAfterHisLockWhileAlicesRedeemOnlySitsInHisNodesPendingState) {
    const int64_t lock = QDateTime::currentSecsSinceEpoch() + 6;
    ASSERT_NO_FATAL_FAILURE(FundOwnContract(lock));
    // Alice's contract, funded from an account of hers, which Bob has found sound.
    const QJsonObject aliceFund = FundTheirContract();
    ASSERT_EQ(aliceFund["status"].toString(), "0x1");
    const QString aliceContract = aliceFund["contractAddress"].toString();
    swap_->GetBlockchainState().data["alice"]["fund-verified"] = true;

    // Alice's redeem reaches only Bob's node, which holds it in its pool; so will his refund.
    const QString aliceAccount = chain_.Accounts()[1].address;
    const QString bobsContract = contract_.toLower();
    rpc_->SetRule([aliceAccount, bobsContract](const EthRpcForwarder::RawTransaction& tx) {
        const bool refund = tx.to == bobsContract && tx.data.isEmpty();
        return tx.from == aliceAccount || refund ? EthRpcForwarder::Verdict::Hold : EthRpcForwarder::Verdict::Pass;
    });
    rpc_->CountHeldAsPending(true);
    const QString raw = chain_.Sign(chain_.Accounts()[1], contract_, "0",
                                    QByteArray::fromHex(QByteArray::fromStdString(kSecret)), 200000);
    const QString redeem = JsonRpcCall(rpc_->Url(), "eth_sendRawTransaction", QJsonArray{raw}).toString();
    ASSERT_EQ(JsonRpcCall(rpc_->Url(), "eth_getBalance", QJsonArray{contract_, "pending"}).toString(), "0x0");
    ASSERT_EQ(chain_.Balance(contract_), kAmount);

    ASSERT_TRUE(SpinUntil([&] { return QDateTime::currentSecsSinceEpoch() > lock + 1; }, 30000));
    ASSERT_NO_FATAL_FAILURE(MineABlock());
    ASSERT_EQ(RunUntil(states::kXxxRefundWaitConfirm, states::kXxxRedeemScan, 30), states::kXxxRefundWaitConfirm);
    ASSERT_EQ(rpc_->Held().size(), 2u);
    EXPECT_EQ(rpc_->Held().front(), redeem);

    // The redeem is mined first and takes Bob's contract; his refund after it moves nothing.
    rpc_->SetRule({});
    rpc_->CountHeldAsPending(false);
    ASSERT_EQ(chain_.Call("eth_sendRawTransaction", {raw}).toString(), redeem);
    EXPECT_EQ(chain_.WaitForReceipt(redeem)["status"].toString(), "0x1");
    const auto released = rpc_->ReleaseHeld();
    ASSERT_EQ(released.size(), 2u);
    ASSERT_TRUE(released[1].contains("result")) << released[1].value("message").toString().toStdString();
    EXPECT_EQ(chain_.WaitForReceipt(released[1].value("result").toString())["status"].toString(), "0x1");
    EXPECT_EQ(RunUntil(states::kXxxRedeemSuccess, states::kXxxRefundWaitConfirm), states::kXxxRedeemSuccess);

    const std::string bobRedeems = swap_->GetCommunication().data["bob"]["wallet-redeem-identity"].get<std::string>();
    const std::string aliceRedeems = swap_->GetCommunication().data["alice"]["wallet-redeem-identity"].get<std::string>();
    EXPECT_EQ(chain_.Balance(QString::fromStdString(bobRedeems)), kAmount);
    EXPECT_EQ(chain_.Balance(QString::fromStdString(aliceRedeems)), kAmount);
    EXPECT_EQ(chain_.Balance(QString::fromStdString(refundTo_)), "0");
    EXPECT_EQ(chain_.Balance(contract_), "0");
    EXPECT_EQ(chain_.Balance(aliceContract), "0");
}

// Bob's clock runs behind the chain's by a whole lock of Alice's: by his clock her contract is new
// and his window to fund is open, while the chain has passed her lock. Her contract was mined with
// its 0.5 ETH and is three blocks deep, the depth Bob asks of a funding; her refund is in the
// newest block, below that depth. Read at the confirmed block the contract still holds the
// amount, but it holds nothing now: Bob sends the failed verdict and ends without locking.
TEST_F(EthWayBackChainTest, BobLocksNothingAgainstAContractRefundedBelowTheConfirmedDepth) {
    auto& settings = const_cast<nlohmann::json&>(wallet_->GetBlockchainSettings());
    settings["transaction-confirmations"] = {
        {"rick-model", "low"},
        {"models",
         {{"low",
           {{"ETH",
             {{"deploy-confirmations-min", 1},
              {"fund-confirmations-min", 3},
              {"redeem-confirmations-min", 1},
              {"refund-confirmations-min", 1}}}}}}}};
    const int64_t lock = QDateTime::currentSecsSinceEpoch() + 2;
    auto& talk = swap_->GetCommunication().data;
    talk["alice"]["locktime-expiration"] = lock;
    const QJsonObject fund = FundTheirContract();
    ASSERT_EQ(fund["status"].toString(), "0x1");
    const QString contract = fund["contractAddress"].toString();
    ASSERT_TRUE(SpinUntil([&] { return QDateTime::currentSecsSinceEpoch() > lock + 1; }, 30000));
    ASSERT_NO_FATAL_FAILURE(MineABlock());
    const QJsonObject refund = chain_.WaitForReceipt(chain_.Send(chain_.Accounts()[3], contract, "0", {}, 100000));
    ASSERT_EQ(refund["status"].toString(), "0x1");
    const QString aliceRefund = QString::fromStdString(talk["alice"]["wallet-refund-identity"].get<std::string>());
    ASSERT_EQ(chain_.Balance(aliceRefund), kAmount);
    // Three confirmations of the funding; at the deepest block they accept, the contract held it.
    const uint256_t fundBlock(fund["blockNumber"].toString().toStdString());
    ASSERT_EQ(uint256_t(refund["blockNumber"].toString().toStdString()), fundBlock + 2);
    const QString confirmed = QString::fromStdString("0x" + fundBlock.str(0, std::ios::hex));
    ASSERT_EQ(uint256_t(chain_.Call("eth_getBalance", {contract, confirmed}).toString().toStdString()),
              uint256_t(kAmount));

    const int64_t behind = int64_t(WorkerCreatorEthEth().GetLocktime1()) * 1000;
    core::swaps::coinswap::SwapClock::SetClock([behind] { return QDateTime::currentMSecsSinceEpoch() - behind; });
    const QString bobBefore = chain_.Balance(own_);
    EXPECT_EQ(RunUntil(states::kXxxEnd, states::kXxxFundVerify, 20), states::kXxxEnd);
    EXPECT_EQ(LastVerdict(), "failed");
    EXPECT_FALSE(swap_->GetBlockchainState().data["alice"].contains("fund-verified"));
    EXPECT_TRUE(OnlyClaimed("alice", contract));
    EXPECT_TRUE(ChainOf("fund-txid").empty());
    EXPECT_EQ(chain_.Balance(own_).toStdString(), bobBefore.toStdString());
}

// Alice runs two swaps with Bob and names in the second the contract she funded for the first:
// Bob's redeem address and her refund address and lock can be the same in both, and one contract
// would then be taken as payment twice. Bob's first swap finds the contract sound and holds it;
// his second refuses it, before he locks anything, and its log says why.
TEST_F(EthWayBackChainTest, ASecondSwapNamingTheFirstSwapsContractIsRefusedBeforeBobLocks) {
    // Alice's lock as agreed at the setup: the first lock time from now.
    swap_->GetCommunication().data["alice"]["locktime-expiration"] =
        QDateTime::currentSecsSinceEpoch() + int64_t(WorkerCreatorEthEth().GetLocktime1());
    const QJsonObject fund = FundTheirContract();
    ASSERT_EQ(fund["status"].toString(), "0x1");
    ASSERT_EQ(RunUntil(states::kXxxFundSend, states::kXxxFundVerify, 20), states::kXxxFundSend);
    ASSERT_EQ(LastVerdict(), "verified");
    EXPECT_EQ(swap_->GetBlockchainState().data["alice"].value("fund-address", std::string()),
              fund["contractAddress"].toString().toStdString());
    const auto first = swap_;
    auto firstWorker = std::move(worker_);
    auto firstMachine = machine_;

    ASSERT_NO_FATAL_FAILURE(OpenSwap("way-back-second"));
    swap_->GetCommunication().data = first->GetCommunication().data;
    swap_->GetBlockchainState().data["alice"] = first->GetBlockchainState().data["alice"];
    swap_->GetBlockchainState().data["alice"].erase("fund-verified");
    EXPECT_EQ(RunUntil(states::kXxxEnd, states::kXxxFundVerify, 20), states::kXxxEnd);
    EXPECT_EQ(LastVerdict(), "failed");
    const auto& logs = swap_->GetSwapLogs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const auto& entry) {
        return entry.log == smc::kFundingHeldElsewhere;
    }));
    EXPECT_TRUE(OnlyClaimed("alice", fund["contractAddress"].toString()));
    EXPECT_TRUE(ChainOf("fund-txid").empty());
    EXPECT_EQ(chain_.Balance(fund["contractAddress"].toString()), kAmount);
}

// Alice has locked her 0.5 ETH; Bob's contract, built from the agreed terms, holds one wei less
// than agreed. Alice refuses it and tells him so, and once the chain has passed her lock her refund
// brings her whole 0.5 ETH back to her refund address. Lock times of seconds through the wallet's
// settings, Bob's well within them.
TEST_F(EthWayBackChainTest, AliceRefusesAnUnderfundedContractAndHerRefundBringsHerWholeLockBack) {
    auto& settings = const_cast<nlohmann::json&>(wallet_->GetBlockchainSettings());
    settings["swap-timings"]["eth-eth"] = {{"locktime-1", 16}, {"locktime-2", 6}, {"fund-timeout", 2}};
    ASSERT_NO_FATAL_FAILURE(OpenSwap("alice-side", core::swaps::coinswap::Role::Alice));
    const int64_t lock = QDateTime::currentSecsSinceEpoch() + 16;
    ASSERT_NO_FATAL_FAILURE(FundOwnContract(lock));
    auto& talk = swap_->GetCommunication().data;
    talk["bob"]["locktime-expiration"] = lock - 9;
    const QJsonObject bobs = FundTheirContract("499999999999999999");
    ASSERT_EQ(bobs["status"].toString(), "0x1");

    ASSERT_EQ(RunUntil(states::kXxxRefundSend, states::kXxxFundVerify, 5), states::kXxxRefundSend);
    EXPECT_EQ(LastVerdict(), "failed");
    EXPECT_FALSE(swap_->GetBlockchainState().data["bob"].contains("fund-verified"));
    EXPECT_TRUE(OnlyClaimed("bob", bobs["contractAddress"].toString()));
    ASSERT_TRUE(SpinUntil([&] { return QDateTime::currentSecsSinceEpoch() > lock + 1; }, 30000));
    ASSERT_NO_FATAL_FAILURE(MineABlock());
    EXPECT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
    const QString refundTo = QString::fromStdString(talk["alice"]["wallet-refund-identity"].get<std::string>());
    EXPECT_EQ(chain_.Balance(refundTo).toStdString(), kAmount);
    EXPECT_EQ(chain_.Balance(contract_).toStdString(), "0");
    EXPECT_EQ(chain_.Balance(bobs["contractAddress"].toString()).toStdString(), "499999999999999999");
}

}  // namespace
}  // namespace velkor::test
