/*
 * Checks the queries and handlers of WorkerCreatorBtcBtc against swap records that the tests write
 * by hand, with no chain behind them. The fixture joins two nodes over a loopback network and
 * gives one of them the swap, a worker, a machine and a single probe state. A test fills the
 * communication or chain section of the swap, hands the probe state to the creator, and reads the
 * answer from the return value, the records, the log or the status text. The swap clock is set
 * through static calls and points into the fixture, so two fixtures must not be alive at once.
 */
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include "app/utils/TextUtils.h"
#include "common/FastWalletKey.h"
#include "common/TempHome.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/private/crypto/Crypto.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapRoadMap.h"
#include "core/swaps/coinswap/SwapWorker.h"

#include "protocol/coin-swap-action.pb.h"

#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <optional>
#include <vector>

namespace velkor::test::worker_creator_btc_btc_test {
namespace {

using core::statemachine::IState;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::MakeState;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::statemachine::swaps::coinswap::v1::SetJsonValue;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorBtcBtc;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorXmrBtc;
using core::swaps::SwapRoadPoint;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::SwapClock;
using core::swaps::coinswap::SwapWorker;
using nlohmann::json;

// The comma expression makes the call while the globals of this file are initialized, before a
// test body builds its nodes; the variable exists only to hold that call.
[[maybe_unused]] const bool kFastKey = (UseFastWalletKey(), true);

// Seconds, the unit of the locktime-expiration values; the swap clock and start-timestamp-ms count
// milliseconds, hence the factor 1000 wherever the two meet.
constexpr int64_t kNowSeconds = 1'800'000'000;

// A state of a machine over a BTC/ORV swap on the maker's or the taker's node, with the swap
// clock fixed at kNowSeconds.
struct CreatorFixture {
    // The clock callback reads this through the fixture, and tests move time by adding
    // milliseconds to it. Being atomic, it may be read from another thread while a test changes
    // it.
    std::atomic<int64_t> now{kNowSeconds * 1000};
    // Members are initialized in the order they are declared: the nodes take the network, and the
    // swap's trade takes both nodes, so these declarations cannot be reordered.
    LoopbackNetwork network;
    SwapTestNode maker{network, "maker-node", TemporaryHome() + "/maker", QUuid::createUuid()};
    SwapTestNode taker{network, "taker-node", TemporaryHome() + "/taker", QUuid::createUuid()};
    std::shared_ptr<CoinSwap> swap = std::make_shared<CoinSwap>(MakeScriptedTrade("swap", maker, taker), 1);
    std::unique_ptr<SwapWorker> worker;
    std::shared_ptr<core::statemachine::IStateMachine> machine;
    std::shared_ptr<IState> state;
    WorkerCreatorBtcBtc creator;

    // Picks whose processor and wallet stand behind the worker and the context. The creator then
    // sees the swap as Bob on the maker's node and as Alice on the taker's.
    explicit CreatorFixture(bool onMaker = true) {
        // The callback captures the fixture's address, so the destructor has to take it out again
        // before the counter is gone.
        SwapClock::SetClock([this] { return now.load(); });
        SwapTestNode& node = onMaker ? maker : taker;
        // A constructor cannot use the ASSERT macros, which return from the function; a failure
        // here is recorded and construction goes on.
        EXPECT_TRUE(swap->ResolveCoins(node.wallet->GetCoins()));
        worker = std::make_unique<SwapWorker>(node.processor.get(), swap);
        // The context gets bare pointers to the worker and the wallet, so both must outlive the
        // machine and the state that use it.
        auto context = std::make_shared<Context>(worker.get(), node.wallet.get(), swap, nullptr);
        machine = Factory().MakeMachine("probe", context);
        // The state has no handler, gets no successors and is not added to the machine. Tests call
        // the creator's handlers with it directly, so a move that a handler asks for has nowhere
        // to go.
        state = MakeState("probe", machine, machine->GetContext("common"), nullptr);
    }
    // State and machine go before the worker, because their context points to it. The network
    // stops while both nodes still exist, as members are destroyed only after this body.
    ~CreatorFixture() {
        state.reset();
        machine.reset();
        worker.reset();
        network.Stop();
        SwapClock::SetClock(nullptr);
    }
    // Writes into what the two sides told each other: terms, lock times and claims, kept in one
    // section for "alice" and one for "bob".
    void SetCommunication(const std::string& section, const std::string& key, const json& value) {
        SetJsonValue(swap->GetCommunication().data, section, key, value);
    }
    // Writes into what counts as seen on the chain. Handlers treat this record differently from
    // the communication data, so a test must choose the right one of the two.
    void SetJsonChain(const std::string& section, const std::string& key, const json& value) {
        SetJsonValue(swap->GetBlockchainState().data, section, key, value);
    }
    // Alice's secret as the record holds it, and the hash lock of `hashed`.
    void SetSecret(const std::vector<uint8_t>& secret, const std::vector<uint8_t>& hashed) {
        // Hashing a separate argument lets a test store a secret that does not fit its hash lock:
        // 32 bytes of 0x5b as the secret beside the hash of 32 bytes of 0x5a.
        const auto digest = core::crypto::Sha256(hashed);
        SetCommunication("alice", "secret-plain", velkor::utils::ToHex(secret));
        SetCommunication("alice", "secret-hash", velkor::utils::ToHex(std::vector<uint8_t>(digest.begin(), digest.end())));
    }
};

TEST(WorkerCreatorBtcBtcTest, AliceProposalIsAcceptedOnlyWithTheProtocolLocksAndWithinTolerance) {
    CreatorFixture f;
    // In hours: 12 for Alice's lock, 3 for Bob's, 6 for the funding margin and 3 to spare. The
    // limits in the tests below follow from these.
    EXPECT_EQ(f.creator.GetLocktime1(), 43200u);
    EXPECT_EQ(f.creator.GetLocktime2(), 10800u);
    EXPECT_EQ(f.creator.GetFundingMargin(), 21600u);
    EXPECT_EQ(f.creator.GetSpareLocktime(), 10800u);
    struct Case {
        json locktime1;
        json locktime2;
        int64_t expirationOffset;
        bool valid;
    };
    // The expiration is measured against now + 43200 = 1800043200. It may lie 300 seconds to
    // either side, both ends included, while the two lengths must match exactly.
    const std::vector<Case> cases = {
        {43200, 10800, 0, true},      {43200, 10800, 300, true},   {43200, 10800, -300, true},
        {43200, 10800, 301, false},   {43200, 10800, -301, false}, {43201, 10800, 0, false},
        {43200, 10801, 0, false},
    };
    for (const auto& c : cases) {
        f.SetCommunication("alice", "locktime-1", c.locktime1);
        f.SetCommunication("alice", "locktime-2", c.locktime2);
        f.SetCommunication("alice", "locktime-expiration", kNowSeconds + 43200 + c.expirationOffset);
        EXPECT_EQ(f.creator.IsLocktimeValid(*f.state), c.valid) << c.locktime1 << " " << c.expirationOffset;
    }
    // A lock length that is no whole 32-bit number is an error the caller reports, neither a silent
    // zero nor a value cut to fit.
    for (const json& length : {json(43200.7), json("43200"), json((int64_t(1) << 32) + 43200)}) {
        // Cut to 32 bits, 2^32 + 43200 becomes 43200, and so does 43200.7 when its fraction is
        // dropped. Either would then pass for the agreed length, so the check has to throw instead
        // of converting.
        f.SetCommunication("alice", "locktime-1", length);
        EXPECT_THROW(f.creator.IsLocktimeValid(*f.state), std::runtime_error) << length;
    }
    // A missing length is treated like a malformed one: it throws and gets no default.
    f.swap->GetCommunication().data["alice"].erase("locktime-1");
    EXPECT_THROW(f.creator.IsLocktimeValid(*f.state), std::runtime_error);
}

TEST(WorkerCreatorBtcBtcTest, FundingAndLockDeadlines) {
    CreatorFixture f;
    // Alice's lock has passed, but without a start time Alice's funding window is not closed.
    f.SetCommunication("alice", "locktime-expiration", kNowSeconds - 1);
    // The last argument is the swap role, 1 for Alice and 2 for Bob. Bob's answer needs no start
    // time; Alice's lock having passed is enough to close his window.
    EXPECT_FALSE(f.creator.IsFundsBlockingTimeExpired(*f.state, 1));
    EXPECT_TRUE(f.creator.IsFundsBlockingTimeExpired(*f.state, 2));

    // Fewer than 21600 seconds of Alice's lock left close funding for both sides.
    f.swap->SetCommonData("start-timestamp-ms", f.now.load());
    // 21601 seconds left is the last open value; at exactly 21600 the window is already closed.
    f.SetCommunication("alice", "locktime-expiration", kNowSeconds + 21601);
    EXPECT_FALSE(f.creator.IsFundsBlockingTimeExpired(*f.state, 1));
    EXPECT_FALSE(f.creator.IsFundsBlockingTimeExpired(*f.state, 2));
    f.SetCommunication("alice", "locktime-expiration", kNowSeconds + 21600);
    EXPECT_TRUE(f.creator.IsFundsBlockingTimeExpired(*f.state, 1));
    EXPECT_TRUE(f.creator.IsFundsBlockingTimeExpired(*f.state, 2));

    // Alice's own window ends three hours after the start, whatever her lock says.
    f.SetCommunication("alice", "locktime-expiration", kNowSeconds + 43200);
    // Three hours are 10,800,000 ms, and this stops one millisecond short. Alice's lock then still
    // has 43200 - 10800 = 32400 seconds, above the 21600 margin, so the change at the next
    // millisecond comes from her window alone and Bob's stays open.
    f.now += 10'800'000 - 1;
    EXPECT_FALSE(f.creator.IsFundsBlockingTimeExpired(*f.state, 1));
    f.now += 1;
    EXPECT_TRUE(f.creator.IsFundsBlockingTimeExpired(*f.state, 1));
    EXPECT_FALSE(f.creator.IsFundsBlockingTimeExpired(*f.state, 2));

    // A lock passes at its second; a side without a lock time has nothing to wait for.
    f.SetCommunication("bob", "locktime-expiration", f.now.load() / 1000 + 1);
    // The clock stands at 1800010800 seconds and the lock at 1800010801. Adding 1000 ms makes them
    // equal, which already counts as expired.
    EXPECT_FALSE(f.creator.IsLocktimeExpired(*f.state, 2));
    f.now += 1000;
    EXPECT_TRUE(f.creator.IsLocktimeExpired(*f.state, 2));
    f.swap->GetCommunication().data["bob"].erase("locktime-expiration");
    EXPECT_TRUE(f.creator.IsLocktimeExpired(*f.state, 2));

    // The setup runs out 24 hours after the start.
    EXPECT_FALSE(f.creator.IsStartTimeoutExpired(*f.state));
    // Moves the start back instead of the clock forward: exactly 24 hours, 86,400,000 ms, is
    // already a timeout.
    f.swap->SetCommonData("start-timestamp-ms", f.now.load() - 86'400'000);
    EXPECT_TRUE(f.creator.IsStartTimeoutExpired(*f.state));
}

TEST(WorkerCreatorBtcBtcTest, EachNodeKnowsItsRoleSideAndCoins) {
    for (const bool onMaker : {true, false}) {
        // Each pass destroys its fixture before the next is built. That matters because the
        // destructor clears the swap clock, which would otherwise hit a fixture still in use.
        CreatorFixture f(onMaker);
        const WorkerCreatorBtcBtc& c = f.creator;
        // The flag asks for the counterparty when true and for this node when false. The maker is
        // role 2, "bob", and the taker role 1, "alice".
        EXPECT_EQ(c.GetSwapRole(*f.state, false), onMaker ? 2 : 1);
        EXPECT_EQ(c.GetSwapRole(*f.state, true), onMaker ? 1 : 2);
        EXPECT_EQ(c.GetSwapRoleName(*f.state, false), onMaker ? "bob" : "alice");
        EXPECT_EQ(c.GetSwapRoleName(*f.state, true), onMaker ? "alice" : "bob");
        EXPECT_EQ(c.GetTradeSideName(*f.state, false), onMaker ? "Maker" : "Taker");
        EXPECT_EQ(c.GetTradeSideName(*f.state, true), onMaker ? "Taker" : "Maker");
    }
    CreatorFixture f;
    const WorkerCreatorBtcBtc& c = f.creator;
    // Role 0, which is neither side, gets the name "bob", so the name alone does not prove that a
    // role was set.
    EXPECT_EQ(c.SwapRoleToString(0), "bob");
    EXPECT_EQ(c.SwapRoleToString(1), "alice");
    // With no coin uid stored yet, the coin getter returns an empty pointer while the type getter
    // throws; callers have to handle the two differently.
    EXPECT_FALSE(c.GetFromCoin(*f.state));
    EXPECT_THROW(c.GetFromCoinType(*f.state), std::runtime_error);
    // From is the beta coin and to the alpha coin here, which shows that the getters follow the
    // stored uids and not the order of the trade.
    f.swap->SetCommonData("from-coin-uid", f.swap->GetBetaCoin()->coin_uid);
    f.swap->SetCommonData("to-coin-uid", f.swap->GetAlphaCoin()->coin_uid);
    EXPECT_EQ(c.GetFromCoin(*f.state)->code, "ORV");
    EXPECT_EQ(c.GetToCoin(*f.state)->code, "BTC");
    EXPECT_EQ(c.GetFromCoinType(*f.state), 185u);
    EXPECT_EQ(c.GetToCoinType(*f.state), 0u);
    EXPECT_EQ(c.GetTradeAmount(*f.state, c.GetFromCoin(*f.state)).coin_code, "ORV");
    // Built from text, since a double literal 0.1 would bring its binary rounding error into the
    // comparison.
    EXPECT_EQ(c.GetTradeAmount(*f.state, c.GetToCoin(*f.state)).total_amount, float100_t("0.1"));
    f.swap->SetCommonData("from-coin-uid", "unknown");
    EXPECT_FALSE(c.GetFromCoin(*f.state));
    EXPECT_EQ(c.Uint32ToByteVector(0x01020304, false), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(c.Uint32ToByteVector(0x01020304, true), (std::vector<uint8_t>{1, 2, 3, 4}));
}

// UpdateSwapProgress takes a road and the point reached on it. It selects the road, marks its
// points, and returns false when it knows no such road or the road lacks that point.
TEST(WorkerCreatorBtcBtcTest, RoadMapShowsFundThenRedeemOrRefund) {
    CreatorFixture f;
    using State = SwapRoadPoint::State;
    const auto map = f.creator.InitSwapProgress();
    ASSERT_TRUE(map->GetStartPoint());
    EXPECT_EQ(map->GetStartPoint()->GetState(), State::Current);
    EXPECT_TRUE(map->GetCurrentRoad().empty());
    // The update works on the swap's own map, so the fresh one has to be stored there first. The
    // reference taken below therefore sees each later update.
    f.swap->GetRoadMap() = *map;
    f.swap->SetCommonData("from-coin-uid", f.swap->GetAlphaCoin()->coin_uid);

    EXPECT_TRUE(f.creator.UpdateSwapProgress(*f.state, "redeem", "fund"));
    const auto& road = f.swap->GetRoadMap();
    EXPECT_EQ(road.GetCurrentRoad(), (std::vector<std::string>{"start", "fund", "redeem", "finish"}));
    // Points before the one reached become Previous, that one Current, and those after it Next.
    const std::vector<std::pair<std::string, State>> expected = {
        {"start", State::Previous}, {"fund", State::Current}, {"redeem", State::Next}, {"finish", State::Next}};
    for (const auto& [name, pointState] : expected) {
        EXPECT_EQ(road.FindPoint(name)->GetState(), pointState) << name;
    }
    // Reaching the finish is the exception: the finish itself turns Previous, as nothing is left
    // in progress.
    EXPECT_TRUE(f.creator.UpdateSwapProgress(*f.state, "refund", "finish"));
    EXPECT_EQ(road.FindPoint("finish")->GetState(), State::Previous);
    EXPECT_EQ(road.FindPoint("refund")->GetState(), State::Previous);

    // Before this side funded, giving up is a road from the start straight to the end.
    EXPECT_TRUE(f.creator.UpdateSwapProgress(*f.state, "no-swap", "finish"));
    EXPECT_EQ(road.GetCurrentRoad(), (std::vector<std::string>{"start", "finish"}));
    // The road without a swap has just lost its funding point, so that point cannot be marked; the
    // next call fails on the road name instead.
    EXPECT_FALSE(f.creator.UpdateSwapProgress(*f.state, "no-swap", "fund"));
    EXPECT_FALSE(f.creator.UpdateSwapProgress(*f.state, "deploy", "start"));
}

TEST(WorkerCreatorBtcBtcTest, SharedHandlersAreTheMoneroPairsOwn) {
    const WorkerCreatorBtcBtc own;
    const WorkerCreatorXmrBtc lender;
    // Function wrappers cannot be compared with each other, but each lambda expression has a type
    // of its own. Equal target types therefore mean that both creators hand out the same handler
    // body.
    const std::vector<std::pair<IState::Handler, IState::Handler>> pairs = {
        {own.SetErrorState(), lender.SetErrorState()},
        {own.SetFinishedState(), lender.SetFinishedState()},
        {own.WaitSendMessages(), lender.WaitSendMessages()},
        {own.Restore(), lender.Restore()},
        {own.CheckBalanceError(), lender.CheckBalanceError()},
        {own.SetupSwap(), lender.SetupSwap()},
        {own.SetupSwapSuccess(), lender.SetupSwapSuccess()},
        {own.SetupSwapError(), lender.SetupSwapError()},
        {own.SwapKeysFree(), lender.SwapKeysFree()},
        {own.SetupCommunicationData(), lender.SetupCommunicationData()},
        {own.SetupCommunicationDataSuccess(), lender.SetupCommunicationDataSuccess()},
        {own.SetupCommunicationDataError(), lender.SetupCommunicationDataError()},
        {own.CommunicationDataWaitApprove(), lender.CommunicationDataWaitApprove()},
        {own.CommunicationDataWaitAccept(), lender.CommunicationDataWaitAccept()},
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Checked first because two empty handlers would have equal target types too and pass the
        // comparison unnoticed.
        ASSERT_TRUE(pairs[i].first) << i;
        EXPECT_EQ(pairs[i].first.target_type(), pairs[i].second.target_type()) << i;
    }
    const core::statemachine::swaps::coinswap::v1::WorkerCreatorBtcEth btcEth;
    EXPECT_EQ(own.SwapKeysGenerate().target_type(), btcEth.SwapKeysGenerate().target_type());
    EXPECT_EQ(own.SwapKeysRestore().target_type(), btcEth.SwapKeysRestore().target_type());
    EXPECT_EQ(own.XxxStart().target_type(), btcEth.XxxStart().target_type());
    EXPECT_EQ(own.XxxEnd().target_type(), btcEth.XxxEnd().target_type());
    // Distinct bodies really differ, so the comparison above means something.
    EXPECT_NE(own.SetErrorState().target_type(), own.SetFinishedState().target_type());
}

TEST(WorkerCreatorBtcBtcTest, OnlyASpendOfThisContractOutputGivesTheSecretWhereverItsWitnessHoldsIt) {
    using core::bitcoin::electrum::TransactionVerbose;
    using core::bitcoin::electrum::VinElement;
    // The 64 hex digits of 'a' spell the same 32 bytes of 0xaa as the next line; the hash lock is
    // taken over the bytes, not over the text.
    const std::string secret(64, 'a');
    const std::vector<uint8_t> secretBytes(32, 0xaa);
    const auto digest = core::crypto::Sha256(secretBytes);
    const std::vector<uint8_t> hash(digest.begin(), digest.end());
    // Holds letters on purpose, so that the row with the upper-case id really differs in its text:
    // 4 + 60 = 64 digits.
    const std::string fund = "00ff" + std::string(60, '1');
    // Builds a spend whose second input carries the given witness. The first input spends an
    // unrelated transaction, so a search that stopped at the first input would miss the secret.
    const auto redeem = [&](std::vector<std::string> witness, int64_t vout, std::string txid) {
        TransactionVerbose tx;
        VinElement other;
        other.txid = std::string(64, '2');
        VinElement input;
        input.txid = std::move(txid);
        input.vout = vout;
        input.txinwitness = std::move(witness);
        tx.vin = {other, input};
        return tx;
    };
    const std::vector<std::string> good = {"30", "02", secret, "01", "63"};
    struct Case {
        const char* what;
        TransactionVerbose tx;
        bool found;
    };
    // The contract sits at output 1 of the funding. In the rows about the secret's length, 62
    // digits make 31 bytes and 66 make 33, and neither is accepted; 64 digits of 'b' have the
    // right length but another hash.
    const std::vector<Case> cases = {
        {"redeem", redeem(good, 1, fund), true},
        {"fund id in upper case", redeem(good, 1, "00FF" + std::string(60, '1')), true},
        {"first output of the funding", redeem(good, 0, fund), false},
        {"other output", redeem(good, 2, fund), false},
        {"other funding", redeem(good, 1, std::string(64, '3')), false},
        // Where the secret sits is the spender's choice within what the chain accepts: a branch
        // selector other than 01, or items the standard redeem does not have, still show it.
        {"four items", redeem({"30", "02", secret, "01"}, 1, fund), true},
        {"six items", redeem({"30", "02", secret, "01", "63", "00"}, 1, fund), true},
        {"branch selector 02", redeem({"30", "02", secret, "02", "63"}, 1, fund), true},
        {"secret first", redeem({secret, "30", "02", "01", "63"}, 1, fund), true},
        {"secret in upper case", redeem({"30", "02", std::string(64, 'A'), "01", "63"}, 1, fund), true},
        {"another secret", redeem({"30", "02", std::string(64, 'b'), "01", "63"}, 1, fund), false},
        {"secret cut short", redeem({"30", "02", std::string(62, 'a'), "01", "63"}, 1, fund), false},
        {"secret with a byte more", redeem({"30", "02", std::string(66, 'a'), "01", "63"}, 1, fund), false},
        {"no hex", redeem({"30", "02", std::string(64, 'z'), "01", "63"}, 1, fund), false},
        {"no witness", redeem({}, 1, fund), false},
    };
    for (const auto& c : cases) {
        const auto found = WorkerCreatorBtcBtc::FindRedeemSecret(c.tx, fund, 1, hash);
        EXPECT_EQ(found.has_value(), c.found) << c.what;
        // A failed EXPECT does not stop the test, so an empty result must not be dereferenced
        // here. The secret comes back as bytes, which is why its upper-case spelling gives the
        // same value.
        if (found) {
            EXPECT_EQ(*found, secretBytes) << c.what;
        }
    }
}

TEST(WorkerCreatorBtcBtcTest, BobTakesAliceFundingOnlyUnderTheLockTimeAgreedAtSetup) {
    CreatorFixture f;  // on the maker's node: Bob
    // The fixture runs no setup handlers, so the role and the coins that the setup would have
    // stored are filled in by hand.
    f.swap->SetRole(core::swaps::coinswap::Role::Bob);
    f.swap->SetCommonData("from-coin-uid", f.swap->GetBetaCoin()->coin_uid);
    f.swap->SetCommonData("to-coin-uid", f.swap->GetAlphaCoin()->coin_uid);
    const int64_t agreed = kNowSeconds + 43200;
    f.SetCommunication("alice", "locktime-expiration", agreed);
    // Puts a funding notice from Alice into the worker's queue and runs Bob's waiting handler
    // once, directly on the probe state.
    const auto offer = [&](int64_t locktime) {
        velkor::swaps::coinswap::protocol::CoinSwapAction action;
        // A fresh id for each notice keeps the second offer from being the same action as the
        // first.
        action.set_uuid(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
        action.set_action("xxx-fund-send");
        action.set_swap_id("swap");
        action.set_data(json({{"status", "success"},
                              {"locktime-expiration", locktime},
                              {"fund-txid", std::string(64, 'a')},
                              {"fund-vout", 0},
                              {"fund-address", "tb1qcontract"}})
                            .dump());
        f.worker->AddSwapAction(action);
        return f.creator.XxxFundWait()(*f.state);
    };
    using core::statemachine::swaps::coinswap::v1::GetJsonString;
    using core::statemachine::swaps::coinswap::v1::JsonHasKey;
    // A funding under another lock time is refused, and nothing of it is taken over.
    offer(agreed + 1);
    // One second off is enough for a refusal; the 300 seconds allowed for a proposal do not apply
    // once the time is agreed.
    EXPECT_EQ(f.swap->GetCommunication().data["alice"]["locktime-expiration"], json(agreed));
    EXPECT_FALSE(JsonHasKey(f.swap->GetCommunication().data, "alice", "claimed-fund-txid"));
    EXPECT_TRUE(HasSwapLog(*f.swap, "Taker BTC fund transaction has another lock time than agreed"));
    // The agreed one is taken as Alice's claim, where to look; the chain record holds her funding
    // only once it is checked on the chain.
    offer(agreed);
    EXPECT_EQ(GetJsonString(f.swap->GetCommunication().data, "alice", "claimed-fund-txid"), std::string(64, 'a'));
    EXPECT_FALSE(JsonHasKey(f.swap->GetBlockchainState().data, "alice", "fund-txid"));
}

TEST(WorkerCreatorBtcBtcTest, AliceRedeemsOnlyWhileBobsLockLeavesTimeAndOtherwiseRefunds) {
    CreatorFixture f(false);  // on the taker's node: Alice
    f.swap->SetRole(core::swaps::coinswap::Role::Alice);
    f.SetCommunication("alice", "locktime-expiration", kNowSeconds + 30000);
    // Half of Bob's three-hour lock is the least that must remain.
    struct Case {
        int64_t bobLeft;
        bool redeems;
    };
    // Bob's lock lasts 10800 seconds, so the limit is 5400: exactly that much left is enough, one
    // second less is not.
    for (const Case c : {Case{5400, true}, Case{5399, false}, Case{0, false}}) {
        // Set anew in each round, as a refusal in the round before leaves "Refunding" behind. A
        // status that stays "Redeeming" shows that she did not turn to the refund, not that a
        // redeem went out.
        f.swap->SetSwapStatusText("Redeeming");
        f.SetCommunication("bob", "locktime-expiration", kNowSeconds + c.bobLeft);
        EXPECT_EQ(f.creator.IsRedeemTimeLeft(*f.state), c.redeems) << c.bobLeft;
        f.creator.XxxRedeemSend()(*f.state);
        // Refusing, Alice heads for her refund (the probe state cannot move, the status shows it).
        EXPECT_EQ(f.swap->GetSwapStatusText().value_or(""), c.redeems ? "Redeeming" : "Refunding") << c.bobLeft;
    }
    // Once the chain showed Bob's redeem of her contract, redeeming his is the only way left,
    // whatever the time.
    f.SetSecret(std::vector<uint8_t>(32, 0x5a), std::vector<uint8_t>(32, 0x5a));
    // Bob's lock still has 0 seconds left from the last round, which led to the refund. Only the
    // matching secret and this txid are new, so they are what changes the outcome.
    f.SetJsonChain("bob", "redeem-txid", std::string(64, 'b'));
    f.swap->SetSwapStatusText("Redeeming");
    f.creator.XxxRedeemSend()(*f.state);
    EXPECT_EQ(f.swap->GetSwapStatusText().value_or(""), "Redeeming");
}

// A record of Bob's may hold a redeem txid of Alice's that only her notice named (earlier versions
// stored it so). Past his lock, Bob takes it for her redeem of his contract, and redeems hers as
// the only way left, only when he holds the secret her spend showed; otherwise he refunds.
TEST(WorkerCreatorBtcBtcTest, BobTakesAliceRedeemOnlyWithTheSecretItShowed) {
    CreatorFixture f;  // on the maker's node: Bob
    f.swap->SetRole(core::swaps::coinswap::Role::Bob);
    f.swap->SetCommonData("from-coin-uid", f.swap->GetBetaCoin()->coin_uid);
    f.swap->SetCommonData("to-coin-uid", f.swap->GetAlphaCoin()->coin_uid);
    // Bob's own lock passed a second ago, so a refund is open to him, while Alice's still runs for
    // 30000 seconds.
    f.SetCommunication("bob", "locktime-expiration", kNowSeconds - 1);
    f.SetCommunication("alice", "locktime-expiration", kNowSeconds + 30000);
    // Present in each round, so the rounds differ only in the secret Bob holds.
    f.SetJsonChain("alice", "redeem-txid", std::string(64, 'd'));
    const std::vector<uint8_t> secret(32, 0x5a);
    struct Case {
        const char* what;
        std::optional<std::vector<uint8_t>> held;  // the secret in Bob's record, if any
        const char* status;
    };
    for (const Case& c : {Case{"no secret", std::nullopt, "Refunding"},
                          Case{"a secret of another hash", std::vector<uint8_t>(32, 0x5b), "Refunding"},
                          Case{"the secret", secret, "Redeeming"}}) {
        SCOPED_TRACE(c.what);
        // The hash lock is that of the real secret in each round. Without a held secret the real
        // one is written first and then erased, which leaves its hash in the record.
        f.SetSecret(c.held.value_or(secret), secret);
        if (!c.held) {
            f.swap->GetCommunication().data["alice"].erase("secret-plain");
        }
        f.swap->SetSwapStatusText("Redeeming");
        // An empty optional compares unequal to a value, so this expects true only in the round
        // where Bob holds the right secret.
        EXPECT_EQ(f.creator.IsCounterpartyRedeemShown(*f.state), c.held == secret);
        f.creator.XxxRedeemSend()(*f.state);
        EXPECT_EQ(f.swap->GetSwapStatusText().value_or(""), c.status);
    }
}

}  // namespace
}  // namespace velkor::test::worker_creator_btc_btc_test
