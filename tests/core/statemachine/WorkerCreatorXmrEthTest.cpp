// Handlers and helpers of the Monero/Ethereum swap that need no chain: the error path's choice of
// what is left to finish, the swap card's road, the contract windows and the balance check's
// refusal while the pair cannot lock funds.

#include "core/coins/Coin.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/swaps/coinswap/SwapRoadMap.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QDateTime>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velkor::test::worker_creator_xmr_eth_test {
namespace {

using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::MakeState;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorXmrEth;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::Role;
using RoadState = core::swaps::SwapRoadPoint::State;
namespace states = core::statemachine::swaps::coinswap::states;

// The stored contract windows are decimal text of Unix seconds, so the offset is added to the real
// clock and turned into a string. A negative offset gives a window already over: In(-10) ended ten
// seconds ago. As the clock runs on during a test, offsets ahead of now need enough room for a
// slow run.
std::string In(int64_t seconds) {
    return std::to_string(QDateTime::currentSecsSinceEpoch() + seconds);
}

// A machine holding "process-error-state" with the real handler, "swap-keys-free", and every
// state the error path may run, each of which records that it ran and tries to move.
class ErrorPath {
public:
    // The recording handlers capture this object's address. A copy would share the machine, yet
    // its steps would still be written to the ran_ and moved_ of the original, so copying is ruled
    // out, and with it moving.
    ErrorPath(const ErrorPath&) = delete;
    ErrorPath& operator=(const ErrorPath&) = delete;
    // The context gets neither a worker nor a wallet, so what a step decides comes from the
    // records in swap_ and the clock. The role is set before anything else because Side() picks
    // the section of the records from it.
    explicit ErrorPath(Role role) : swap_(std::make_shared<CoinSwap>()) {
        swap_->SetRole(role);
        machine_ = Factory().MakeMachine("coin-swap", std::make_shared<Context>(nullptr, nullptr, swap_, nullptr));
        const auto common = machine_->GetContext("common");
        // Adds a state to the machine and hands it back so that its moves can be linked. It
        // captures the local "common" by reference, which holds because the lambda is used nowhere
        // outside this constructor.
        const auto add = [this, &common](const char* name, IState::Handler handler) {
            auto state = MakeState(name, machine_, common, std::move(handler));
            machine_->AddState(state);
            return state;
        };
        // Created first because the states added after it take it as the target of their move. Its
        // handler returns false without moving, so the machine rests there once it has arrived.
        const auto keysFree = add(states::kSwapKeysFree, [](IState&) { return false; });
        const auto process = add(states::kProcessErrorState, WorkerCreatorXmrEth().ProcessErrorState());
        process->AddNextState(keysFree);
        for (const char* name :
             {states::kXxxFundGetAssetWaitConfirm, states::kXxxFundErc20WaitConfirm, states::kXxxFundCreateSend,
              states::kXxxFundCreateWaitConfirm, states::kXxxSetReadyWaitConfirm, states::kXxxRedeemScan,
              states::kXxxRedeemSend, states::kXxxRedeemWaitConfirm, states::kXxxRefundSend,
              states::kXxxRefundWaitConfirm, states::kXmrFundWaitConfirm, states::kXmrRedeemSend,
              states::kXmrRedeemWaitConfirm, states::kXmrRefundScan, states::kXmrRefundSend,
              states::kXmrRefundWaitConfirm}) {
            // Records its own name instead of doing chain work, so ran_ ends up as the list of
            // steps the real handler chose, in the order it ran them.
            const auto state = add(name, [this](IState& s) {
                ran_.push_back(s.GetName());
                // The lock keeps a run handler from moving the machine off the error path.
                moved_ = moved_ || s.SetNextState(states::kSwapKeysFree);
                return false;
            });
            // The link makes the attempted move a legal one. Without it SetNextState could fail
            // just because no such move exists, and the check of moved_ would prove nothing about
            // the lock.
            state->AddNextState(keysFree);
        }
        machine_->SetCurrentState(process);
    }

    // Writes to the section of the side under test and returns the object so that records can be
    // chained. The default "x" serves where a case turns on a record being there, not on its
    // content; a key left out stands for a step that was not sent or not confirmed.
    ErrorPath& Holds(const std::string& key, const std::string& value = "x") {
        swap_->GetBlockchainState().data[Side()][key] = value;
        return *this;
    }
    // The whole spend key of the shared wallet, as taking the peer's secret leaves it.
    ErrorPath& HoldsWholeKey() {
        swap_->GetCommunication().data[Side()]["comm-xmr-prv-spend-key"] = std::string(64, '1');
        return *this;
    }
    // Both ends are written to Alice's section even when Bob is under test, since the contract is
    // hers and both sides read its windows there. Windows(-10, 3600) means the first ended ten
    // seconds ago and the second has an hour left.
    ErrorPath& Windows(int64_t first, int64_t second) {
        swap_->GetBlockchainState().data["alice"]["fund-swap-timeout-1-sec"] = In(first);
        swap_->GetBlockchainState().data["alice"]["fund-swap-timeout-2-sec"] = In(second);
        return *this;
    }
    // Sets the counter of a step to five, which the cases treat as the last attempt allowed. For
    // Alice and "refund-send" the key becomes "attempt::alice::refund-send".
    ErrorPath& AttemptsUsed(const std::string& step) {
        swap_->SetCommonData("attempt::" + Side() + "::" + step, 5);
        return *this;
    }

    // One step: what ran, and whether the machine left for "swap-keys-free".
    std::pair<std::vector<std::string>, bool> Step() {
        // Cleared so that the returned list covers this step alone. moved_ is not cleared: once a
        // run handler has managed to move the machine, later steps report it too.
        ran_.clear();
        const bool result = machine_->Process();
        // A lock left behind would keep the machine from being moved by its next step, so it must
        // be released whether the handler moved, stayed or gave up on unreadable data.
        EXPECT_FALSE(machine_->IsLocked());
        EXPECT_FALSE(moved_);
        const bool left = machine_->GetCurrentState()->GetName() == states::kSwapKeysFree;
        // Process() must report true exactly when the machine went to "swap-keys-free". A true
        // without a move would make a caller that loops on the result, as ExchangeSide::Run()
        // does, spin on the same state.
        EXPECT_EQ(result, left);
        return {ran_, left};
    }

private:
    // A role other than Alice falls to Bob's section, Role::None included. The cases here use the
    // two real roles.
    std::string Side() const { return swap_->GetRole() == Role::Alice ? "alice" : "bob"; }

    std::shared_ptr<CoinSwap> swap_;
    std::shared_ptr<IStateMachine> machine_;
    std::vector<std::string> ran_;
    bool moved_ = false;
};

using Ran = std::vector<std::string>;

// One row of the error path tables: the records to set up, the states expected to run, in order,
// and whether the machine then leaves for "swap-keys-free". An empty "ran" with "leaves" false
// means that the step decides to do nothing and wait.
struct Case {
    const char* name;
    Role role;
    std::function<void(ErrorPath&)> setup;
    Ran ran;
    bool leaves;
};

// Each case gets a fresh ErrorPath, so records and attempt counters do not carry over to the next.
// The checks do not stop at a failure, and the case name printed with them tells which row failed.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        ErrorPath path(c.role);
        c.setup(path);
        const auto [ran, leaves] = path.Step();
        EXPECT_EQ(ran, c.ran) << c.name;
        EXPECT_EQ(leaves, c.leaves) << c.name;
    }
}

TEST(XmrEthErrorPath, AliceFinishesOnlyWhatHerContractStillHolds) {
    // Funded means that the call creating the swap was both sent and confirmed. The cases capture
    // this lambda by reference and run it later, so it has to live until RunCases() at the end of
    // the test.
    const auto funded = [](ErrorPath& p) -> ErrorPath& {
        return p.Holds("fund-create-txid").Holds("fund-create-tx-confirmations");
    };
    std::vector<Case> cases;
    cases.push_back({"nothing sent", Role::Alice, [](ErrorPath&) {}, {}, true});
    // The redeem record alone would make the step follow the sweep, as a case below shows. A
    // confirmed refund is looked at before it and ends the work: nothing runs and the keys may go.
    cases.push_back({"refund confirmed beats a redeem", Role::Alice, [](ErrorPath& p) { p.Holds("refund-txid").Holds("refund-tx-confirmations", "3")
                                   .Holds("redeem-txid"); },
                     {},
                     true});
    // An id without its confirmations is how the records show a transaction that was sent but is
    // not yet settled. The step follows it instead of sending another.
    cases.push_back({"refund unconfirmed", Role::Alice, [](ErrorPath& p) { p.Holds("refund-txid"); },
                     {states::kXxxRefundWaitConfirm}, false});
    // A fifth refund still unconfirmed may yet be refused because Bob claimed, which makes the XMR
    // hers: it is followed like any other.
    cases.push_back({"refund sent five times", Role::Alice, [](ErrorPath& p) { p.Holds("refund-txid").AttemptsUsed("refund-send"); },
                     {states::kXxxRefundWaitConfirm}, false});
    cases.push_back({"sweep unconfirmed", Role::Alice, [](ErrorPath& p) { p.Holds("redeem-txid"); },
                     {states::kXxxRedeemWaitConfirm}, false});
    // Bob's claim showed his secret: the XMR is swept whatever the windows, after a refund the
    // contract refused as well.
    cases.push_back({"Bob's secret taken, her refund refused", Role::Alice, [&](ErrorPath& p) {
                         funded(p).Holds("refund-refused-txid").HoldsWholeKey().Windows(-20, -10); },
                     {states::kXxxRedeemSend}, false});
    // The first window is over but the second still has an hour, so a refund is not tried yet.
    // What is left for her is to look for Bob's claim, which would give her the secret for the
    // XMR.
    cases.push_back({"ready, second window open", Role::Alice, [&](ErrorPath& p) { funded(p).Holds("set-ready-txid").Holds("set-ready-tx-confirmations")
                                   .Windows(-10, 3600); },
                     {states::kXxxRedeemScan}, false});
    // Past the second window she looks for his claim before she refunds: a refund after his claim
    // is only refused.
    cases.push_back({"ready, second window over", Role::Alice, [&](ErrorPath& p) { funded(p).Holds("set-ready-txid").Holds("set-ready-tx-confirmations")
                                   .Windows(-20, -10); },
                     {states::kXxxRedeemScan, states::kXxxRefundSend}, false});
    cases.push_back({"readiness unconfirmed, first window open", Role::Alice, [&](ErrorPath& p) {
                         funded(p).Holds("set-ready-txid").Windows(3600, 7200); },
                     {states::kXxxSetReadyWaitConfirm}, false});
    // Compared with the case before, the attempts are used up and the first window has ended.
    // Waiting for the readiness gives way to watching for Bob's claim, the same step as for a swap
    // funded without any readiness.
    cases.push_back({"readiness sent five times, first window over", Role::Alice, [&](ErrorPath& p) {
                         funded(p).Holds("set-ready-txid").AttemptsUsed("set-ready-send").Windows(-10, 3600); },
                     {states::kXxxRedeemScan}, false});
    // Neither the readiness nor the end of the first window has opened the claim to Bob, so she
    // refunds directly, without scanning for a claim first. Once the first window is over, the
    // next two cases put the scan in front or in place of the refund.
    cases.push_back({"funded, first window open", Role::Alice, [&](ErrorPath& p) { funded(p).Windows(3600, 7200); },
                     {states::kXxxRefundSend}, false});
    cases.push_back({"funded, between the windows she watches for his claim", Role::Alice,
                     [&](ErrorPath& p) { funded(p).Windows(-10, 3600); }, {states::kXxxRedeemScan}, false});
    cases.push_back({"funded, second window over", Role::Alice, [&](ErrorPath& p) { funded(p).Windows(-20, -10); },
                     {states::kXxxRedeemScan, states::kXxxRefundSend}, false});
    cases.push_back({"funding unconfirmed", Role::Alice, [](ErrorPath& p) { p.Holds("fund-create-txid"); },
                     {states::kXxxFundCreateWaitConfirm}, false});
    // The tokens have left her wallet, so the keys must stay although no swap exists. The way on
    // is to create the swap from the holder; leaving here would strand what the holder has.
    cases.push_back({"tokens in the holder, no swap yet", Role::Alice, [](ErrorPath& p) { p.Holds("fund-erc20-txid").Holds("fund-erc20-tx-confirmations"); },
                     {states::kXxxFundCreateSend}, false});
    // The last funding call allowed may still be mined and lock her asset: it is followed, not
    // left behind (the node tells when nothing sent for it can be mined any more).
    for (const auto& [kind, wait] : {std::pair<std::string, const char*>{"fund-create", states::kXxxFundCreateWaitConfirm},
                                     {"fund-erc20", states::kXxxFundErc20WaitConfirm},
                                     {"fund-get-asset", states::kXxxFundGetAssetWaitConfirm}}) {
        // The kind builds both keys, so "fund-create" gives the record "fund-create-txid" and five
        // used attempts of "fund-create-send". It is captured by value because the setup runs in
        // RunCases(), after the list looped over is gone.
        cases.push_back({"five sent, the last unconfirmed", Role::Alice,
                         [kind](ErrorPath& p) { p.Holds(kind + "-txid").AttemptsUsed(kind + "-send"); }, {wait}, false});
    }
    // A funding call that can no longer be mined is set aside: what was confirmed before it decides.
    cases.push_back({"ether swap dropped", Role::Alice, [](ErrorPath& p) { p.Holds("fund-create-dropped-txid"); }, {},
                     true});
    // The dropped id is kept under a key of its own, so it does not count as a swap in flight. The
    // confirmed token transfer then decides, and the swap is sent again, unlike the ether case
    // above, where nothing has left her wallet.
    cases.push_back({"tokens in the holder, their swap dropped", Role::Alice, [](ErrorPath& p) {
                         p.Holds("fund-erc20-txid").Holds("fund-erc20-tx-confirmations").Holds("fund-create-dropped-txid"); },
                     {states::kXxxFundCreateSend}, false});
    // No swap of them may be sent any more: only the chain tells whether one sent can still be
    // mined, or was, which this machine has none of.
    cases.push_back({"tokens in the holder, their swap dropped after the last attempt", Role::Alice, [](ErrorPath& p) {
                         p.Holds("fund-erc20-txid").Holds("fund-erc20-tx-confirmations").Holds("fund-create-dropped-txid")
                             .AttemptsUsed("fund-create-send"); },
                     {}, false});
    // Confirming the holder moves no asset into it: there is no token transfer and no swap on
    // record. Nothing needs to be brought back, so the machine leaves in the same step.
    cases.push_back({"asset holder confirmed", Role::Alice, [](ErrorPath& p) { p.Holds("fund-get-asset-txid")
                                   .Holds("fund-get-asset-tx-confirmations"); },
                     {}, true});
    RunCases(cases);
}

// Bob's XMR stays locked until his claim confirms or he sweeps it back: his error path never
// finishes before, watches for Alice's refund whatever the windows, and claims only between them.
TEST(XmrEthErrorPath, BobClaimsBetweenTheWindowsAndSweepsBackOnceAlicesRefundShows) {
    // For Bob the records go to his own section, and "fund-txid" there is his XMR lock. With its
    // confirmations it counts as locked, which is where his choice between claiming and sweeping
    // back begins.
    const auto locked = [](ErrorPath& p) -> ErrorPath& { return p.Holds("fund-txid").Holds("fund-tx-confirmations"); };
    std::vector<Case> cases;
    cases.push_back({"nothing sent", Role::Bob, [](ErrorPath&) {}, {}, true});
    cases.push_back({"lock unconfirmed", Role::Bob, [](ErrorPath& p) { p.Holds("fund-txid"); },
                     {states::kXmrFundWaitConfirm}, false});
    cases.push_back({"locked, first window open", Role::Bob, [&](ErrorPath& p) { locked(p).Windows(60, 120); },
                     {states::kXmrRefundScan}, false});
    // The lists are compared in order: the look for Alice's refund has to come before the claim.
    // If she has refunded already, the claim would be sent against a swap that is over, while her
    // refund gives him the key to sweep the XMR back.
    cases.push_back({"locked, between the windows", Role::Bob, [&](ErrorPath& p) { locked(p).Windows(-10, 120); },
                     {states::kXmrRefundScan, states::kXmrRedeemSend}, false});
    // The windows are those of the case before, yet the claim is missing from the list: one the
    // contract has refused is not sent again. He goes on watching for Alice's refund, so his lock
    // is not given up.
    cases.push_back({"locked, between the windows, a claim refused", Role::Bob,
                     [&](ErrorPath& p) { locked(p).Holds("redeem-refused-txid").Windows(-10, 120); },
                     {states::kXmrRefundScan}, false});
    cases.push_back({"locked, second window over", Role::Bob, [&](ErrorPath& p) { locked(p).Windows(-20, -10); },
                     {states::kXmrRefundScan}, false});
    // No windows known yet: both count as over, so no claim is tried.
    cases.push_back({"locked, no contract seen", Role::Bob, [&](ErrorPath& p) { locked(p); },
                     {states::kXmrRefundScan}, false});
    // Holding the whole key, he can move the XMR himself, so the sweep goes out at once. The claim
    // is not tried although the window for it is still open, and there is no need to scan any
    // more.
    cases.push_back({"Alice's secret taken", Role::Bob, [&](ErrorPath& p) { locked(p).HoldsWholeKey().Windows(-10, 120); },
                     {states::kXmrRefundSend}, false});
    cases.push_back({"claim unconfirmed", Role::Bob, [&](ErrorPath& p) { locked(p).Holds("redeem-txid").Windows(-10, 120); },
                     {states::kXmrRedeemWaitConfirm}, false});
    cases.push_back({"claim sent five times", Role::Bob, [&](ErrorPath& p) {
                         locked(p).Holds("redeem-txid").AttemptsUsed("redeem-send").Windows(-10, 120); },
                     {states::kXmrRedeemWaitConfirm}, false});
    // After the second window Alice may refund, so an unconfirmed claim is no longer sure to win.
    // He follows it and also scans for her refund; within the windows, as in the two cases above,
    // following it is enough.
    cases.push_back({"claim unconfirmed, second window over", Role::Bob, [&](ErrorPath& p) {
                         locked(p).Holds("redeem-txid").AttemptsUsed("redeem-send").Windows(-20, -10); },
                     {states::kXmrRedeemWaitConfirm, states::kXmrRefundScan}, false});
    // Both ids are on record, and the sweep decides. The older claim is not followed any further,
    // since a sweep back can be sent only with the secret that Alice's refund shows.
    cases.push_back({"sweep back unconfirmed", Role::Bob, [](ErrorPath& p) { p.Holds("refund-txid").Holds("redeem-txid"); },
                     {states::kXmrRefundWaitConfirm}, false});
    RunCases(cases);
}

// A parser that stops at the first odd character would read "12ab" as 12, a window long over, and
// the step would go on to scan and refund. The whole text has to be a number; otherwise nothing
// runs, the machine stays, and Step() checks that the lock was released all the same.
TEST(XmrEthErrorPath, AWindowThatIsNoNumberLeavesTheLockClearAndTheStateToRunAgain) {
    ErrorPath path(Role::Alice);
    path.Holds("fund-create-txid").Holds("fund-create-tx-confirmations");
    // Holds() can write the window here because Alice's own section is also the one Windows()
    // uses.
    path.Holds("fund-swap-timeout-1-sec", "12ab");
    const auto [ran, leaves] = path.Step();
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(leaves);
}

// A machine of one state over a swap of XMR against the coin, in the role.
struct OneState {
    // Holds one idle state whose context leads to the swap, which is enough to call the creator's
    // helpers directly. Both coins are set because the road depends on the second one: a token
    // adds steps that ether does not have.
    OneState(Role role, const core::coins::Coin& xxx) : swap(std::make_shared<CoinSwap>()) {
        swap->SetRole(role);
        core::coins::Coin xmr;
        xmr.coin_type = core::coins::CoinType::Monero;
        xmr.code = "XMR";
        swap->GetAlphaCoin() = std::make_shared<core::coins::Coin>(xmr);
        swap->GetBetaCoin() = std::make_shared<core::coins::Coin>(xxx);
        machine = Factory().MakeMachine("coin-swap", std::make_shared<Context>(nullptr, nullptr, swap, nullptr));
        state = MakeState("x", machine, machine->GetContext("common"), [](IState&) { return false; });
        machine->AddState(state);
        swap->GetRoadMap() = *WorkerCreatorXmrEth().InitSwapProgress();
    }

    // Lists the points of the road now shown, in order, each with its state. Points that exist but
    // are off the current road do not appear, so comparing the whole list also catches one that
    // should have been dropped.
    std::vector<std::pair<std::string, RoadState>> Road() const {
        std::vector<std::pair<std::string, RoadState>> out;
        for (const auto& name : swap->GetRoadMap().GetCurrentRoad()) {
            out.emplace_back(name, swap->GetRoadMap().FindPoint(name)->GetState());
        }
        return out;
    }

    std::shared_ptr<CoinSwap> swap;
    std::shared_ptr<IStateMachine> machine;
    std::shared_ptr<IState> state;
};

core::coins::Coin Ether() {
    core::coins::Coin eth;
    eth.coin_type = core::coins::CoinType::Ethereum;
    eth.code = "ETH";
    return eth;
}

// Keeps the coin type of ether, so the token type and standard are what tell the two apart. Code
// that looks at the coin type alone would take this for an ether swap.
core::coins::Coin Token() {
    core::coins::Coin token = Ether();
    token.code = "TTK";
    token.token_type = core::coins::TokenType::Token;
    token.token_standard = core::coins::TokenStandard::ERC20;
    return token;
}

TEST(XmrEthProgress, EachSideWalksItsOwnRoad) {
    const WorkerCreatorXmrEth creator;
    constexpr auto P = RoadState::Previous;
    constexpr auto C = RoadState::Current;
    constexpr auto N = RoadState::Next;

    OneState bob(Role::Bob, Ether());
    // The first name picks the road and the second the point reached on it. Points before it
    // become passed and those after it stay next. "start" is itself shown as passed, whereas
    // "fund" below is shown as current.
    ASSERT_TRUE(creator.UpdateSwapProgress(*bob.state, "redeem", "start"));
    EXPECT_EQ(bob.Road(), (decltype(bob.Road()){{"start", P}, {"fund", N}, {"set-ready", N}, {"redeem", N}, {"finish", N}}));
    ASSERT_TRUE(creator.UpdateSwapProgress(*bob.state, "redeem", "fund"));
    EXPECT_EQ(bob.Road(), (decltype(bob.Road()){{"start", P}, {"fund", C}, {"set-ready", N}, {"redeem", N}, {"finish", N}}));
    // Bob never handles the token's steps, even in a token swap.
    OneState tokenBob(Role::Bob, Token());
    EXPECT_FALSE(creator.UpdateSwapProgress(*tokenBob.state, "redeem", "get-asset"));

    OneState alice(Role::Alice, Token());
    ASSERT_TRUE(creator.UpdateSwapProgress(*alice.state, "refund", "transfer-erc20"));
    EXPECT_EQ(alice.Road(), (decltype(alice.Road()){{"start", P}, {"get-asset", P}, {"transfer-erc20", C}, {"fund", N},
                                                    {"set-ready", N}, {"refund", N}, {"finish", N}}));
    // Reaching the refund without a readiness that succeeded drops "set-ready" from the road.
    ASSERT_TRUE(creator.UpdateSwapProgress(*alice.state, "refund", "finish"));
    // Reaching "finish" marks the whole road as passed, that point included. The history holds no
    // successful readiness, so six points are left of the seven listed above.
    EXPECT_EQ(alice.Road(), (decltype(alice.Road()){{"start", P}, {"get-asset", P}, {"transfer-erc20", P}, {"fund", P},
                                                    {"refund", P}, {"finish", P}}));
    alice.swap->SetStatesData("state-machine-history", states::kXxxSetReadySuccess);
    ASSERT_TRUE(creator.UpdateSwapProgress(*alice.state, "redeem", "redeem"));
    // With the success in the history the point is back: start, get-asset, transfer-erc20, fund,
    // set-ready, redeem and finish make seven. The road is worked out anew on each update, so a
    // point dropped earlier is not lost.
    EXPECT_EQ(alice.Road().size(), 7u);

    OneState etherAlice(Role::Alice, Ether());
    // These two refusals have different reasons: the road of an ether swap has no "get-asset"
    // point, and "elsewhere" is no road at all. The "no-swap" road after them holds nothing
    // between its start and its finish.
    EXPECT_FALSE(creator.UpdateSwapProgress(*etherAlice.state, "redeem", "get-asset"));
    EXPECT_FALSE(creator.UpdateSwapProgress(*etherAlice.state, "elsewhere", "start"));
    ASSERT_TRUE(creator.UpdateSwapProgress(*etherAlice.state, "no-swap", "finish"));
    EXPECT_EQ(etherAlice.Road(), (decltype(etherAlice.Road()){{"start", P}, {"finish", P}}));
}

TEST(XmrEthWindows, PassAtTheirSecondAndTheMarginAnHourBeforeTheFirst) {
    const WorkerCreatorXmrEth creator;
    OneState s(Role::Bob, Ether());
    // Taking the reference creates the section, still without a value, so the two checks that
    // follow meet an empty record and not a missing swap. Counting unknown windows as over keeps a
    // side from acting as if it had time left.
    auto& alice = s.swap->GetBlockchainState().data["alice"];
    // Nothing stored: both windows count as over.
    EXPECT_TRUE(creator.IsSwapTimeout1Expired(*s.state));
    EXPECT_TRUE(creator.IsSwapTimeout2Expired(*s.state));
    // With 3599 seconds left the window itself is open, but the margin of 3600 seconds before its
    // end has begun. The second window ends at the present second and counts as over already. The
    // later 3700 leaves 100 seconds of room so that a slow run does not slip into the margin.
    alice["fund-swap-timeout-1-sec"] = In(3599);
    alice["fund-swap-timeout-2-sec"] = In(0);
    EXPECT_FALSE(creator.IsSwapTimeout1Expired(*s.state));
    EXPECT_TRUE(creator.IsSwapTimeout1MarginExpired(*s.state));
    EXPECT_TRUE(creator.IsSwapTimeout2Expired(*s.state));
    alice["fund-swap-timeout-1-sec"] = In(3700);
    alice["fund-swap-timeout-2-sec"] = In(60);
    EXPECT_FALSE(creator.IsSwapTimeout1MarginExpired(*s.state));
    EXPECT_FALSE(creator.IsSwapTimeout2Expired(*s.state));
    // Reading the leading zero alone would give 0, a window long over. Text that is not a plain
    // decimal number has to throw, so that broken data is not mistaken for an expired window.
    alice["fund-swap-timeout-2-sec"] = "0x10";
    EXPECT_THROW(creator.IsSwapTimeout2Expired(*s.state), std::runtime_error);
}

TEST(XmrEthPhases, ThatSucceedLogTheirCoinMarkTheRoadAndMoveOn) {
    const WorkerCreatorXmrEth creator;
    struct Case {
        Role role;
        const char* state;
        WorkerCreatorXmrEth::Handler handler;
        const char* next;
        const char* log;
        const char* status;  // empty: none set
        const char* current;  // the road's point shown as current, or passed for "finish"
    };
    const Case cases[] = {
        {Role::Alice, states::kXxxFundSuccess, creator.XxxFundSuccess(), states::kXxxSetReadySend, "ETH funding completed",
         "Ready setting", "set-ready"},
        {Role::Bob, states::kXmrFundSuccess, creator.XmrFundSuccess(), states::kXmrSetReadyScan, "XMR funding completed",
         "Waiting for readiness", "set-ready"},
        {Role::Bob, states::kXmrSetReadySuccess, creator.XmrSetReadySuccess(), states::kXmrRedeemSend,
         "ETH set ready completed", "Redeeming", "redeem"},
        {Role::Alice, states::kXxxRedeemSuccess, creator.XxxRedeemSuccess(), states::kXxxEnd, "XMR redeeming completed", "",
         "finish"},
        {Role::Bob, states::kXmrRedeemSuccess, creator.XmrRedeemSuccess(), states::kXmrEnd, "ETH redeeming completed", "",
         "finish"},
        {Role::Alice, states::kXxxRefundSuccess, creator.XxxRefundSuccess(), states::kXxxEnd, "ETH refunding completed", "",
         "finish"},
        {Role::Bob, states::kXmrRefundSuccess, creator.XmrRefundSuccess(), states::kXmrEnd, "XMR refunding completed", "",
         "finish"},
    };
    // Each handler runs in a machine of two states, its own and the one it should move to. As that
    // is the only move linked, a handler that asks for another state stays where it is and fails
    // the check of the name.
    for (const Case& c : cases) {
        OneState s(c.role, Ether());
        const auto common = s.machine->GetContext("common");
        const auto from = MakeState(c.state, s.machine, common, c.handler);
        const auto to = MakeState(c.next, s.machine, common, [](IState&) { return false; });
        s.machine->AddState(from);
        s.machine->AddState(to);
        from->AddNextState(to);
        s.machine->SetCurrentState(from);
        EXPECT_TRUE(s.machine->Process()) << c.state;
        EXPECT_EQ(s.machine->GetCurrentState()->GetName(), c.next) << c.state;
        ASSERT_FALSE(s.swap->GetSwapLogs().empty()) << c.state;
        EXPECT_EQ(s.swap->GetSwapLogs().back().log, c.log) << c.state;
        // A status that was not set is turned into an empty text here, which is what the rows with
        // "" expect. The check therefore does not tell an unset status from one set to an empty
        // text.
        EXPECT_EQ(s.swap->GetSwapStatusText().value_or(""), c.status) << c.state;
        const auto point = s.swap->GetRoadMap().FindPoint(c.current);
        ASSERT_TRUE(point) << c.state;
        // "finish" has nothing after it, so a swap that reaches it shows it as passed. The other
        // points stand for work now beginning and are current: after Bob sees the readiness, that
        // is "redeem".
        EXPECT_EQ(point->GetState(), std::string(c.current) == "finish" ? RoadState::Previous : RoadState::Current)
            << c.state;
    }
}

// One side of the setup exchange: its swap with fresh key material written as the key setup
// writes it, a worker that files the actions the other side sends, and the exchange's states.
class ExchangeSide {
public:
    // Both halves of the exchange are built into the same machine, and the role decides in which
    // state it starts. The worker has no processor and the context no wallet, so messages travel
    // through Deliver() alone.
    explicit ExchangeSide(Role role) : swap_(std::make_shared<CoinSwap>()) {
        swap_->SetRole(role);
        // The pair decides which messages and fields the peer may send.
        core::coins::Coin xmr;
        xmr.coin_type = core::coins::CoinType::Monero;
        xmr.code = "XMR";
        swap_->GetAlphaCoin() = std::make_shared<core::coins::Coin>(xmr);
        swap_->GetBetaCoin() = std::make_shared<core::coins::Coin>(Ether());
        worker_ = std::make_unique<core::swaps::coinswap::SwapWorker>(nullptr, swap_);
        machine_ = Factory().MakeMachine("coin-swap", std::make_shared<Context>(worker_.get(), nullptr, swap_, nullptr));
        const auto common = machine_->GetContext("common");
        const WorkerCreatorXmrEth creator;
        // The first six states carry the real handlers. The last three return false without
        // moving, so a run that gets there stops and its outcome can be read from the state's
        // name.
        const std::vector<std::pair<const char*, IState::Handler>> handlers = {
            {states::kCommunicationDataSendRequest, creator.CommunicationDataSendRequest()},
            {states::kCommunicationDataWaitResponse, creator.CommunicationDataWaitResponse()},
            {states::kCommunicationDataValidateResponse, creator.CommunicationDataValidateResponse()},
            {states::kCommunicationDataWaitRequest, creator.CommunicationDataWaitRequest()},
            {states::kCommunicationDataValidateRequest, creator.CommunicationDataValidateRequest()},
            {states::kCommunicationDataSendResponse, creator.CommunicationDataSendResponse()},
            {states::kCommunicationDataWaitAccept, [](IState&) { return false; }},
            {states::kCommunicationDataWaitApprove, [](IState&) { return false; }},
            {states::kSetupCommunicationDataError, [](IState&) { return false; }},
        };
        // All states have to be in the machine before the moves are linked, since the loops below
        // look both ends up by name.
        for (const auto& [name, handler] : handlers) {
            machine_->AddState(MakeState(name, machine_, common, handler));
        }
        const std::vector<std::pair<const char*, const char*>> moves = {
            {states::kCommunicationDataSendRequest, states::kCommunicationDataWaitResponse},
            {states::kCommunicationDataWaitResponse, states::kCommunicationDataValidateResponse},
            {states::kCommunicationDataValidateResponse, states::kCommunicationDataWaitAccept},
            {states::kCommunicationDataWaitRequest, states::kCommunicationDataValidateRequest},
            {states::kCommunicationDataValidateRequest, states::kCommunicationDataSendResponse},
            {states::kCommunicationDataSendResponse, states::kCommunicationDataWaitApprove},
        };
        for (const auto& [from, to] : moves) {
            machine_->GetState(from)->AddNextState(machine_->GetState(to));
        }
        // A failure can come up in the middle of the exchange, so the move to the error state is
        // linked from each state of the list and not just from those that check data.
        for (const auto& [name, handler] : handlers) {
            machine_->GetState(name)->AddNextState(machine_->GetState(states::kSetupCommunicationDataError));
        }
        // Real key material with a valid proof is needed, because the other side verifies it. The
        // call wants a state for its context and does not run its handler, so the one passed here
        // is just a convenient choice.
        const auto material = creator.GenerateDleqProof(*machine_->GetState(states::kSetupCommunicationDataError));
        EXPECT_TRUE(material);
        const std::string side = role == Role::Alice ? "alice" : "bob";
        auto& own = swap_->GetCommunication().data[side];
        // The identities are made-up text that tells side and purpose apart. The exchange
        // completes with them, so this test says nothing about whether an address could be paid.
        own["wallet-redeem-identity"] = side + "-redeem";
        own["wallet-refund-identity"] = side + "-refund";
        if (role == Role::Alice) {
            // Alice alone writes the windows, four hours and three hours in seconds, and Bob
            // checks what she proposes. They are lengths stored as numbers, unlike the ends of the
            // windows in the chain records, which are points in time stored as text.
            own["locktime-1-sec"] = 14400;
            own["locktime-2-sec"] = 10800;
        }
        own["dleq-proof"] = material->dleq_proof;
        own["xxx-prv-key"] = material->xxx_prv_key;
        own["xxx-pub-key"] = material->xxx_pub_key;
        own["xmr-prv-spend-key"] = material->xmr_prv_spend_key;
        own["xmr-prv-view-key"] = material->xmr_prv_view_key;
        own["xmr-pub-spend-key"] = material->xmr_pub_spend_key;
        own["xmr-pub-view-key"] = material->xmr_pub_view_key;
        machine_->SetCurrentState(machine_->GetState(role == Role::Alice ? states::kCommunicationDataSendRequest
                                                                         : states::kCommunicationDataWaitRequest));
    }

    // Runs the machine until it waits; the state it waits in.
    std::string Run() {
        // Process() returns true as long as the machine moved, so one call can pass through
        // several states: Bob goes from taking the request through checking it to sending his
        // answer. The linked moves form no circle among these handlers, which ends the loop.
        while (machine_->Process()) {
        }
        return machine_->GetCurrentState()->GetName();
    }
    // Hands every action this side queued for the peer since the last call to the other side.
    void Deliver(ExchangeSide& to) {
        // The queue is read and not emptied; the index remembers how far it was handed over, so a
        // second call does not repeat a message. The sent messages stay there for LastSent() and
        // for the count of messages. Clearing the queue would leave the index beyond its end.
        const auto& queue = swap_->GetSendQueue();
        for (; delivered_ < queue.messages_size(); ++delivered_) {
            to.worker_->AddSwapAction(queue.messages(delivered_).message_data().coin_swap_action());
        }
    }
    nlohmann::json& Talk() { return swap_->GetCommunication().data; }
    // Needs at least one message in the queue, since it takes the one before the end. The data is
    // parsed as JSON, so an action sent without valid JSON makes the test fail by an exception.
    nlohmann::json LastSent() const {
        const auto& queue = swap_->GetSendQueue();
        const auto& action = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
        return nlohmann::json::parse(action.data());
    }
    std::string LastSentName() const {
        const auto& queue = swap_->GetSendQueue();
        return queue.messages(queue.messages_size() - 1).message_data().coin_swap_action().action();
    }
    std::shared_ptr<CoinSwap> swap_;

private:
    // Declared before machine_, whose context holds its bare address. Members are destroyed in
    // reverse order, so this side lets go of the machine before the worker is deleted.
    std::unique_ptr<core::swaps::coinswap::SwapWorker> worker_;
    std::shared_ptr<IStateMachine> machine_;
    int delivered_ = 0;
};

TEST(XmrEthExchange, BothSidesProveTheirKeysAndReachTheSameSharedMoneroKeys) {
    ExchangeSide alice(Role::Alice);
    ExchangeSide bob(Role::Bob);
    EXPECT_EQ(alice.Run(), states::kCommunicationDataWaitResponse);
    // The request carries no secret: neither the contract key nor the spend key share.
    const nlohmann::json request = alice.LastSent();
    // The names rule out the spend share and the contract key, and the search through the values
    // also finds the contract key under another name. The private view share may be sent, since
    // both sides need the shared view key to see the locked XMR.
    for (const auto& [key, value] : request.items()) {
        EXPECT_EQ(key.find("prv-spend"), std::string::npos) << key;
        EXPECT_EQ(key.find("xxx-prv"), std::string::npos) << key;
        EXPECT_EQ(value.dump().find(alice.Talk()["alice"]["xxx-prv-key"].get<std::string>()), std::string::npos);
    }
    // Alice wrote eleven fields of her own and the request has seven. The exact number makes the
    // test fail when a further field is sent, so that each addition has to be judged for what it
    // gives away.
    EXPECT_EQ(request.size(), 7u);
    // Bob runs before anything has arrived: an empty inbox is no error and leaves him waiting. The
    // same state then takes the request once it has been delivered.
    EXPECT_EQ(bob.Run(), states::kCommunicationDataWaitRequest);
    alice.Deliver(bob);
    EXPECT_EQ(bob.Run(), states::kCommunicationDataWaitApprove);
    bob.Deliver(alice);
    EXPECT_EQ(alice.Run(), states::kCommunicationDataWaitAccept);
    EXPECT_EQ(alice.LastSentName(), "communication-data-approve");

    // Each side stores the shared keys in its own section, so this compares two separate results,
    // each worked out from one's own share and the other's message, and not a value that was sent
    // across.
    for (const char* key : {"comm-xmr-prv-view-key", "comm-xmr-pub-view-key", "comm-xmr-pub-spend-key"}) {
        ASSERT_TRUE(alice.Talk()["alice"].contains(key)) << key;
        EXPECT_EQ(alice.Talk()["alice"][key], bob.Talk()["bob"][key]) << key;
    }
    // The shared public spend key is the sum of both shares, which neither side can spend alone.
    EXPECT_NE(alice.Talk()["alice"]["comm-xmr-pub-spend-key"], alice.Talk()["alice"]["xmr-pub-spend-key"]);
    EXPECT_FALSE(bob.Talk()["alice"].contains("xxx-prv-key"));
    EXPECT_FALSE(alice.Talk()["bob"].contains("xxx-prv-key"));
}

TEST(XmrEthExchange, AForeignKeyACutProofOrOtherWindowsAreRefusedAndThePeerTold) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> tamper;  // on Alice's own section before she sends
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"second window a second longer", [](nlohmann::json& a) { a["locktime-2-sec"] = 10801; }, "Locktime check failed"},
        {"first window shorter", [](nlohmann::json& a) { a["locktime-1-sec"] = 3600; }, "Locktime check failed"},
        {"proof a byte short",
         [](nlohmann::json& a) { a["dleq-proof"] = a["dleq-proof"].get<std::string>().substr(2); }, "Invalid DLEQ proof"},
        {"proof a byte long", [](nlohmann::json& a) { a["dleq-proof"] = a["dleq-proof"].get<std::string>() + "00"; },
         "Invalid DLEQ proof"},
        {"contract key of another secret",
         [](nlohmann::json& a) {
             // The foreign key is a real one, so it passes as a key in itself. The proof still
             // belongs to Alice's own secret and does not bind it, which is what Bob has to
             // notice. The value is copied out before the other side is destroyed.
             ExchangeSide other(Role::Alice);
             a["xxx-pub-key"] = other.Talk()["alice"]["xxx-pub-key"];
         },
         "Invalid DLEQ proof"},
    };
    for (const Case& c : cases) {
        ExchangeSide alice(Role::Alice);
        ExchangeSide bob(Role::Bob);
        // A dishonest or broken Alice sends the tampered values.
        c.tamper(alice.Talk()["alice"]);
        // Alice sends what her section holds without checking it again, so the change reaches Bob
        // as it is. It has to be made before this call, because the message is built here.
        alice.Run();
        alice.Deliver(bob);
        EXPECT_EQ(bob.Run(), states::kSetupCommunicationDataError) << c.name;
        EXPECT_EQ(bob.LastSentName(), "communication-data-error") << c.name;
        EXPECT_EQ(bob.LastSent()["reason"], c.reason) << c.name;
        ASSERT_FALSE(bob.swap_->GetSwapLogs().empty()) << c.name;
        EXPECT_EQ(bob.swap_->GetSwapLogs().back().log, c.reason) << c.name;
        // Alice takes the refusal before anything else and fails too.
        bob.Deliver(alice);
        // She was waiting for a response, and the refusal ends that wait. Without it she would
        // stay in the waiting state while Bob has already failed.
        EXPECT_EQ(alice.Run(), states::kSetupCommunicationDataError) << c.name;
    }

    // A request without windows fails Bob without a word to Alice.
    ExchangeSide alice(Role::Alice);
    ExchangeSide bob(Role::Bob);
    // A missing field is turned down when the request is taken, before the checks that produce a
    // reason. That is the difference from the cases above, where the values are readable but
    // wrong.
    alice.Talk()["alice"].erase("locktime-1-sec");
    alice.Run();
    alice.Deliver(bob);
    EXPECT_EQ(bob.Run(), states::kSetupCommunicationDataError);
    EXPECT_EQ(bob.swap_->GetSendQueue().messages_size(), 0);
}

// One waiting state with its real handler and every state it may move to as a stop, over a swap
// whose contract windows end at the given offsets from now.
class WaitingSide {
public:
    // The caller lists more moves than the expected one, so a wrong decision shows up as the name
    // of the wrong state. Were just the expected move linked, it would look the same as a wait
    // that goes on.
    WaitingSide(Role role, const char* name, IState::Handler handler, const std::vector<const char*>& next,
                int64_t window1, int64_t window2)
        : swap_(std::make_shared<CoinSwap>()) {
        swap_->SetRole(role);
        core::coins::Coin xmr;
        xmr.coin_type = core::coins::CoinType::Monero;
        xmr.code = "XMR";
        swap_->GetAlphaCoin() = std::make_shared<core::coins::Coin>(xmr);
        swap_->GetBetaCoin() = std::make_shared<core::coins::Coin>(Ether());
        swap_->GetRoadMap() = *WorkerCreatorXmrEth().InitSwapProgress();
        // Both ends go to Alice's section whatever the role, as in ErrorPath::Windows().
        swap_->GetBlockchainState().data["alice"]["fund-swap-timeout-1-sec"] = In(window1);
        swap_->GetBlockchainState().data["alice"]["fund-swap-timeout-2-sec"] = In(window2);
        worker_ = std::make_unique<core::swaps::coinswap::SwapWorker>(nullptr, swap_);
        machine_ = Factory().MakeMachine("coin-swap", std::make_shared<Context>(worker_.get(), nullptr, swap_, nullptr));
        const auto common = machine_->GetContext("common");
        const auto waiting = MakeState(name, machine_, common, std::move(handler));
        machine_->AddState(waiting);
        for (const char* to : next) {
            const auto stop = MakeState(to, machine_, common, [](IState&) { return false; });
            machine_->AddState(stop);
            waiting->AddNextState(stop);
        }
        machine_->SetCurrentState(waiting);
    }

    // Files a message with the worker as if the other side had sent it. The id is made from the
    // action, so two deliveries of the same action to one side would carry the same id; the tests
    // here send one at most.
    void Deliver(const char* action, const nlohmann::json& data) {
        velkor::swaps::coinswap::protocol::CoinSwapAction message;
        message.set_uuid(std::string("notice-") + action);
        message.set_action(action);
        message.set_data(data.dump());
        worker_->AddSwapAction(message);
    }
    // Makes one step and ignores whether the machine moved, because staying is the right outcome
    // for several cases. The name of the state tells both.
    std::string Step() {
        machine_->Process();
        return machine_->GetCurrentState()->GetName();
    }

    std::shared_ptr<CoinSwap> swap_;

private:
    std::unique_ptr<core::swaps::coinswap::SwapWorker> worker_;
    std::shared_ptr<IStateMachine> machine_;
};

TEST(XmrEthWaits, EveryWaitBetweenTheLocksEndsAtTheContractsWindows) {
    const WorkerCreatorXmrEth creator;
    const std::vector<const char*> aliceNext = {states::kXxxFundWait, states::kXxxFundVerify, states::kXxxRedeemScan,
                                                states::kXxxRefundSend, states::kXxxFundError};
    const std::vector<const char*> bobNext = {states::kXmrFundSuccess, states::kXmrRedeemSend, states::kXmrRefundScan,
                                              states::kXmrFundError};
    const nlohmann::json verified = {{"status", "verified"}};
    const nlohmann::json failed = {{"status", "failed"}};
    // Refused where it is read: a status must be text.
    const nlohmann::json unreadable = {{"status", 5}};
    const nlohmann::json locked = {{"status", "success"}, {"fund-txid", "ab"}, {"fund-address", "4a"},
                                   {"fund-node-block-height", 2000100}};
    struct Case {
        const char* name;
        Role role;
        const char* state;
        int64_t window1;
        int64_t window2;
        const char* action;  // null: nothing arrives
        nlohmann::json data;
        const char* expected;
    };
    // The first window splits Alice's wait for a verdict in three: 7200 seconds left and she
    // waits, 1800 is within the last hour and she refunds while Bob cannot claim yet, and -10
    // means he may claim, so she scans first. Bob turns the other way: the end of the first window
    // opens his claim, and the end of the second leaves him to look for her refund.
    const Case cases[] = {
        {"Alice: Bob accepts her lock", Role::Alice, states::kXxxFundWaitVerify, 7200, 10800, "xxx-fund-verify",
         verified, states::kXxxFundWait},
        {"Alice: Bob refuses her lock", Role::Alice, states::kXxxFundWaitVerify, 7200, 10800, "xxx-fund-verify", failed,
         states::kXxxRefundSend},
        {"Alice: no verdict yet", Role::Alice, states::kXxxFundWaitVerify, 7200, 10800, nullptr, {},
         states::kXxxFundWaitVerify},
        {"Alice: an unreadable verdict is waited past", Role::Alice, states::kXxxFundWaitVerify, 7200, 10800,
         "xxx-fund-verify", unreadable, states::kXxxFundWaitVerify},
        {"Alice: less than an hour of the first window", Role::Alice, states::kXxxFundWaitVerify, 1800, 10800, nullptr,
         {}, states::kXxxRefundSend},
        {"Alice: first window over, Bob may claim", Role::Alice, states::kXxxFundWaitVerify, -10, 10800, nullptr, {},
         states::kXxxRedeemScan},
        {"Alice: second window over", Role::Alice, states::kXxxFundWait, -20, -10, nullptr, {}, states::kXxxRefundSend},
        {"Alice: Bob's lock announced", Role::Alice, states::kXxxFundWait, 7200, 10800, "xmr-fund-send", locked,
         states::kXxxFundVerify},
        {"Alice: Bob's lock failed", Role::Alice, states::kXxxFundWait, 7200, 10800, "xmr-fund-send", failed,
         states::kXxxRefundSend},
        {"Alice: an unreadable notice of Bob's lock is waited past", Role::Alice, states::kXxxFundWait, 7200, 10800,
         "xmr-fund-send", unreadable, states::kXxxFundWait},
        {"Bob: Alice accepts his lock", Role::Bob, states::kXmrFundWaitVerify, 7200, 10800, "xmr-fund-verify", verified,
         states::kXmrFundSuccess},
        {"Bob: Alice refuses his lock", Role::Bob, states::kXmrFundWaitVerify, 7200, 10800, "xmr-fund-verify", failed,
         states::kXmrRefundScan},
        {"Bob: an unreadable verdict is waited past", Role::Bob, states::kXmrFundWaitVerify, 7200, 10800,
         "xmr-fund-verify", unreadable, states::kXmrFundWaitVerify},
        {"Bob: no verdict by the first window's end", Role::Bob, states::kXmrFundWaitVerify, -10, 10800, nullptr, {},
         states::kXmrRedeemSend},
        {"Bob: second window over", Role::Bob, states::kXmrFundWaitVerify, -20, -10, nullptr, {},
         states::kXmrRefundScan},
    };
    for (const Case& c : cases) {
        const bool alice = c.role == Role::Alice;
        // The names are compared as text, since comparing the bare pointers would not look at the
        // characters. Whatever is neither of Alice's two states gets Bob's handler, so a row for a
        // fourth state needs a branch of its own here.
        const auto handler = std::string(c.state) == states::kXxxFundWaitVerify ? creator.XxxFundWaitVerify()
                             : std::string(c.state) == states::kXxxFundWait     ? creator.XxxFundWait()
                                                                                : creator.XmrFundWaitVerify();
        WaitingSide side(c.role, c.state, handler, alice ? aliceNext : bobNext, c.window1, c.window2);
        // Without an action the step has just the windows to go by, which is how the cases about
        // running out of time are told apart from those about an answer.
        if (c.action != nullptr) {
            side.Deliver(c.action, c.data);
        }
        EXPECT_EQ(side.Step(), c.expected) << c.name;
    }

    // What Alice learns of Bob's lock is kept for her check of it, as his claim: her chain record
    // holds a lock only once her check has found it.
    WaitingSide alice(Role::Alice, states::kXxxFundWait, creator.XxxFundWait(), aliceNext, 7200, 10800);
    alice.Deliver("xmr-fund-send", locked);
    ASSERT_EQ(alice.Step(), states::kXxxFundVerify);
    const auto& bob = alice.swap_->GetCommunication().data["bob"];
    EXPECT_EQ(bob["claimed-fund-txid"], "ab");
    EXPECT_EQ(bob["claimed-fund-address"], "4a");
    EXPECT_EQ(bob["claimed-fund-node-block-height"], 2000100);
    // The lookup creates an empty section when there is none, and that holds no key either, so the
    // check passes both for a missing section and for one without the lock. Bob's word alone must
    // not look like a lock seen on the chain.
    EXPECT_FALSE(alice.swap_->GetBlockchainState().data["bob"].contains("fund-txid"));
}

}  // namespace
}  // namespace velkor::test::worker_creator_xmr_eth_test
