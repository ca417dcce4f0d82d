#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/config/SwapTimings.h"
#include "core/IWalletContext.h"
#include "core/coins/Coin.h"
#include "core/orders/IOrder.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/swaps/SwapCoins.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/swaps/coinswap/SwapRoadMap.h"
#include "core/trades/ITrade.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

// Roles, road map and time rules of the Monero/BTC-like swap, its balance check and swap keys,
// and the settling of a swap that failed.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::SwapRoadMap;
using velkor::core::swaps::SwapRoadPoint;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

namespace {

constexpr int64_t kLockUnitSeconds = 512;
constexpr uint32_t kLockUnitFlag = 1u << 22;

bool IsBtcLike(int32_t type) {
    return type == velkor::core::swaps::kBitcoinType || type == velkor::core::swaps::kOrvelleType;
}

// The own order of the trade: the one carrying this node's relay address, the maker order first;
// empty when neither does.
velkor::core::orders::OrderPtr OwnOrder(IState& state) {
    const std::string own = HelperOf(state).OwnAddress();
    const auto& trade = SwapOf(state).GetTrade();
    if (own.empty() || !trade) {
        return nullptr;
    }
    for (const auto& order : {trade->GetMakerOrder(), trade->GetTakerOrder()}) {
        if (order && order->GetMaker().network_address == own) {
            return order;
        }
    }
    return nullptr;
}

// Bob starts or sends again a redeem only while at least this part of the first lock is left
// (one quarter: an hour and a half of the default six hours, some nine blocks of bitcoin). His
// redeem shows Alice his Monero share, so it must be mined before her cancel can be: sent later,
// it races her cancel, and should the cancel win she holds her coins back and his share too.
constexpr int64_t kRedeemMarginDivisor = 4;

// The seconds of the relative lock `lockKey` of Alice's setup data.
int64_t RelativeLockSeconds(IState& state, const char* lockKey) {
    // An absent lock time throws: a swap without one was never set up.
    const uint32_t lock = JsonToUInt32(GetJsonValue(SwapOf(state).GetCommunication().data, "alice", lockKey));
    return int64_t(lock & 0xFFFF) * kLockUnitSeconds;
}

// How often a lock start already read is read again, to follow a reorganisation that moves the
// block that holds its transaction.
constexpr int64_t kLockStartFollowMs = 10'000;

// The key of the start of the relative lock on `counted` in the chain record, and the key under
// which records written before the start was read as consensus counts it kept the header time of
// the block that holds the transaction.
std::string LockStartKey(xmrbtc::CountedLock counted) {
    return counted == xmrbtc::CountedLock::Fund ? "fund-lock-start" : "cancel-lock-start";
}
std::string LegacyBlockTimeKey(xmrbtc::CountedLock counted) {
    return counted == xmrbtc::CountedLock::Fund ? "fund-tx-blocktime" : "cancel-tx-blocktime";
}

// Whether the record holds where the relative lock on `counted` starts, read now or, in a record
// kept from before, as its block's header time.
bool LockStartKnown(IState& state, const std::string& section, xmrbtc::CountedLock counted) {
    const nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    return JsonHasKey(chain, section, LockStartKey(counted)) || JsonHasKey(chain, section, LegacyBlockTimeKey(counted));
}

// The recorded start of the relative lock on `counted`, in `section`; 0 when there is none.
int64_t RecordedLockStart(IState& state, const std::string& section, xmrbtc::CountedLock counted) {
    const nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    const std::string startKey = LockStartKey(counted);
    return JsonHasKey(chain, section, startKey) ? GetJsonInt64(chain, section, startKey)
                                                : GetJsonInt64(chain, section, LegacyBlockTimeKey(counted));
}

// Whether now, in seconds, has reached the start of the relative lock on `counted` (recorded in
// `section`) plus the units of `lockKey` of Alice's setup data, less `marginSeconds`. A start
// already read is first read again, at a pace, where the swap's BTC-like account can be asked, and
// so is one a record kept from before holds only as a header time, which counts until then.
bool IsRelativeLockPassed(IState& state, const char* lockKey, const std::string& section, xmrbtc::CountedLock counted,
                          int64_t marginSeconds = 0) {
    const std::string startKey = LockStartKey(counted);
    if (LockStartKnown(state, section, counted) &&
        HelperOf(state).CheckInterval(section, startKey + "-follow", kLockStartFollowMs, SwapOf(state))) {
        if (velkor::core::accounts::BitcoinAccount* account = xmrbtc::BtcAccount(state)) {
            xmrbtc::RecordLockStart(state, *account, counted);
        }
    }
    const int64_t lock = RelativeLockSeconds(state, lockKey);
    return SwapClock::NowMs() / 1000 >= RecordedLockStart(state, section, counted) + lock - marginSeconds;
}

}  // namespace

std::shared_ptr<SwapRoadMap> WorkerCreatorXmrBtc::InitSwapProgress() const {
    using State = SwapRoadPoint::State;
    const SwapRoadPoint finish = MakeRoadPoint(State::Next, roadpoints::kFinish, "Finished");
    const SwapRoadPoint redeem = MakeRoadPoint(State::Next, roadpoints::kRedeem, "Redeeming", {finish});
    const SwapRoadPoint refund = MakeRoadPoint(State::Next, roadpoints::kRefund, "Refunding", {finish});
    const SwapRoadPoint punish = MakeRoadPoint(State::Next, roadpoints::kPunish, "Punishing", {finish});
    const SwapRoadPoint cancel =
        MakeRoadPoint(State::Next, roadpoints::kCancel, "Canceling", {refund, punish});
    const SwapRoadPoint secret =
        MakeRoadPoint(State::Next, roadpoints::kSecret, "Secrets exchange", {redeem, cancel});
    const SwapRoadPoint fund = MakeRoadPoint(State::Next, roadpoints::kFund, "Funding", {secret, cancel});
    const SwapRoadPoint start =
        MakeRoadPoint(State::Current, roadpoints::kStart, "Started", {fund, finish});
    return std::make_shared<SwapRoadMap>(start);
}

bool WorkerCreatorXmrBtc::UpdateSwapProgress(IState& state, const std::string& road, const std::string& point) const {
    using State = SwapRoadPoint::State;
    RoadPoints points;
    if (road == roads::kNoSwap) {
        points = {{roadpoints::kStart, State::Next}, {roadpoints::kFinish, State::Next}};
    } else if (road == roads::kRedeem) {
        points = {{roadpoints::kStart, State::Next},
                  {roadpoints::kFund, State::Next},
                  {roadpoints::kSecret, State::Next},
                  {roadpoints::kRedeem, State::Next},
                  {roadpoints::kFinish, State::Next}};
    } else if (road == roads::kRefund || road == roads::kPunish) {
        points = {{roadpoints::kStart, State::Next},  {roadpoints::kFund, State::Next},
                  {roadpoints::kSecret, State::Next}, {roadpoints::kCancel, State::Next},
                  {road, State::Next},                {roadpoints::kFinish, State::Next}};
        // A swap cancelled before the secret went over shows no secret exchange on its road.
        const int secretIndex = FindRoadPointIndex(points, roadpoints::kSecret);
        const int pointIndex = FindRoadPointIndex(points, point);
        const auto history = SwapOf(state).GetStatesData("state-machine-history").value_or(std::vector<nlohmann::json>{});
        const auto passed = [&history](const char* name) {
            return std::any_of(history.begin(), history.end(), [name](const nlohmann::json& entry) {
                return JsonEqualsString(entry, name);
            });
        };
        if (secretIndex < pointIndex && !passed(states::xmrbtc::kBtcSecretSuccess) &&
            !passed(states::xmrbtc::kXmrSecretSuccess)) {
            RemoveRoadPoints(points, {roadpoints::kSecret});
        }
    } else {
        return false;
    }
    const int index = FindRoadPointIndex(points, point);
    if (index < 0) {
        return false;
    }
    for (int i = 0; i < index; ++i) {
        points[size_t(i)].second = State::Previous;
    }
    points[size_t(index)].second =
        (point == roadpoints::kFinish || index == 0) ? State::Previous : State::Current;
    auto& roadMap = SwapOf(state).GetRoadMap();
    return roadMap.SetCurrentRoad(GetRoadPointNames(points)) && roadMap.SetPointStates(points);
}

std::shared_ptr<velkor::core::coins::Coin> WorkerCreatorXmrBtc::GetBtcCoin(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const auto& alpha = swap.GetAlphaCoin();
    return alpha && IsBtcLike(int32_t(alpha->coin_type)) ? alpha : swap.GetBetaCoin();
}

std::shared_ptr<velkor::core::coins::Coin> WorkerCreatorXmrBtc::GetXmrCoin(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const auto& alpha = swap.GetAlphaCoin();
    return alpha && int32_t(alpha->coin_type) == velkor::core::swaps::kMoneroType ? alpha : swap.GetBetaCoin();
}

int32_t WorkerCreatorXmrBtc::GetSwapRole(IState& state) const {
    velkor::core::orders::OrderPtr order = OwnOrder(state);
    if (!order) {
        const auto& trade = SwapOf(state).GetTrade();
        order = trade ? trade->GetTakerOrder() : nullptr;
    }
    return order && order->GetOperation() == velkor::core::orders::OrderOperation::Buy ? int32_t(Role::Alice)
                                                                                     : int32_t(Role::Bob);
}

std::string WorkerCreatorXmrBtc::GetSwapRoleName(IState& state) const {
    return GetSwapRole(state) == int32_t(Role::Alice) ? "alice" : "bob";
}

uint32_t WorkerCreatorXmrBtc::MakeRelativeLocktime(uint32_t count, bool heightBased) const {
    return (count & 0xFFFF) | (heightBased ? 0u : kLockUnitFlag);
}

uint32_t WorkerCreatorXmrBtc::GetLocktime1(IState& state) const {
    return MakeRelativeLocktime(WorkerCreatorBtcBtc().GetTimings(state).xmr_btc_lock_units, false);
}

uint32_t WorkerCreatorXmrBtc::GetLocktime2(IState& state) const {
    return GetLocktime1(state);
}

bool WorkerCreatorXmrBtc::IsFundTimeoutExpired(IState& state) const {
    const std::optional<nlohmann::json> start = SwapOf(state).GetCommonData("start-timestamp-ms");
    int64_t startMs = 0;
    if (!start || !JsonNumberToInt64(*start, startMs)) {
        return false;
    }
    return SwapClock::NowMs() >= startMs + WorkerCreatorBtcBtc().GetTimings(state).fund_timeout_ms;
}

bool WorkerCreatorXmrBtc::IsLocktime1Expired(IState& state) const {
    return IsRelativeLockPassed(state, "locktime-1", "alice", xmrbtc::CountedLock::Fund);
}

bool WorkerCreatorXmrBtc::IsRedeemMarginReached(IState& state) const {
    return IsRelativeLockPassed(state, "locktime-1", "alice", xmrbtc::CountedLock::Fund,
                                RelativeLockSeconds(state, "locktime-1") / kRedeemMarginDivisor);
}

bool WorkerCreatorXmrBtc::IsLocktime2Expired(IState& state) const {
    // Not known to have passed before the cancel's lock start is recorded: counted from nothing,
    // it passed at once and Bob punished too early.
    const std::string own = SwapOf(state).GetRole() == Role::Alice ? "alice" : "bob";
    if (!LockStartKnown(state, own, xmrbtc::CountedLock::Cancel)) {
        return false;
    }
    return IsRelativeLockPassed(state, "locktime-2", own, xmrbtc::CountedLock::Cancel);
}

bool WorkerCreatorXmrBtc::IsRefundMarginReached(IState& state) const {
    const std::string own = SwapOf(state).GetRole() == Role::Alice ? "alice" : "bob";
    if (!LockStartKnown(state, own, xmrbtc::CountedLock::Cancel)) {
        return false;
    }
    return IsRelativeLockPassed(state, "locktime-2", own, xmrbtc::CountedLock::Cancel,
                                RelativeLockSeconds(state, "locktime-2") / kRedeemMarginDivisor);
}

bool xmrbtc::LockPassedOnChain(IState& state, velkor::core::accounts::BitcoinAccount& account, CountedLock counted) {
    const char* lockKey = counted == CountedLock::Fund ? "locktime-1" : "locktime-2";
    const uint32_t lock = JsonToUInt32(GetJsonValue(SwapOf(state).GetCommunication().data, "alice", lockKey));
    if ((lock & kLockUnitFlag) == 0) {
        return true;
    }
    const std::string section =
        counted == CountedLock::Fund ? "alice" : (SwapOf(state).GetRole() == Role::Alice ? "alice" : "bob");
    if (!LockStartKnown(state, section, counted)) {
        return false;
    }
    const std::optional<int64_t> medianTimePast = btcbtc::ChainMedianTimePast(account);
    return medianTimePast &&
           *medianTimePast >= RecordedLockStart(state, section, counted) + RelativeLockSeconds(state, lockKey);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetSwapRoles() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetErrorState, [&state] {
            CoinSwap& swap = SwapOf(state);
            const Context& context = ContextOf(state);
            if (context.wallet == nullptr || !swap.ResolveCoins(context.WalletContext()->GetCoins())) {
                return state.SetNextState(states::kSetErrorState);
            }
            const auto alpha = swap.GetAlphaCoin();
            const auto beta = swap.GetBetaCoin();
            if (!alpha || !beta || int32_t(alpha->coin_type) != velkor::core::swaps::kMoneroType ||
                !IsBtcLike(int32_t(beta->coin_type)) || !OwnOrder(state)) {
                return state.SetNextState(states::kSetErrorState);
            }
            const WorkerCreatorXmrBtc creator;
            const bool alice = creator.GetSwapRole(state) == int32_t(Role::Alice);
            swap.SetRole(alice ? Role::Alice : Role::Bob);
            swap.SetCommonData("from-coin-uid", (alice ? beta : alpha)->coin_uid);
            swap.SetCommonData("to-coin-uid", (alice ? alpha : beta)->coin_uid);
            AppendSwapLog(swap, SwapLog::kStepReached, "Swap created, id: " + swap.GetSwapId());
            AppendSwapLog(swap, SwapLog::kStepReached, "Your are " + creator.GetTradeSideName(state, false));
            swap.GetRoadMap() = *creator.InitSwapProgress();
            creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kStart);
            SaveAndSignal(state, swap);
            return state.SetNextState(states::kUtcTimeCheck);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CheckBalance() const {
    return [](IState& state) {
        return OrGoTo(state, states::kCheckBalanceError, [&state] {
            return state.SetNextState(SwapOf(state).GetRole() == Role::Alice ? states::xmrbtc::kBtcCheckBalance
                                                                              : states::xmrbtc::kXmrCheckBalance);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcCheckBalance() const {
    return WorkerCreatorCommon().CheckOwnBalance(actions::xmrbtc::kBtcCheckBalance, states::xmrbtc::kBtcWaitCheckBalance);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcWaitCheckBalance() const {
    return WorkerCreatorCommon().WaitPeerBalance(actions::xmrbtc::kXmrCheckBalance);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrCheckBalance() const {
    return WorkerCreatorCommon().CheckOwnBalance(actions::xmrbtc::kXmrCheckBalance, states::xmrbtc::kXmrWaitCheckBalance);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrWaitCheckBalance() const {
    return WorkerCreatorCommon().WaitPeerBalance(actions::xmrbtc::kBtcCheckBalance);
}

// The keys are taken from the account of the coin received (redeem) and of the coin given
// (refund), as the roles recorded them; the same steps every pair takes.
WorkerCreator::Handler WorkerCreatorXmrBtc::SwapKeysGenerate() const {
    return WorkerCreatorBtcEth().SwapKeysGenerate();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SwapKeysRestore() const {
    return WorkerCreatorBtcEth().SwapKeysRestore();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::ProcessErrorState() const {
    return [](IState& state) {
        IStateMachine* machine = state.GetStateMachine();
        if (machine == nullptr) {
            return false;
        }
        // While held, the handlers run below record what they learn but cannot move the machine.
        machine->SetLocked(true);
        bool finish = false;
        try {
            const WorkerCreatorXmrBtc creator;
            const CoinSwap& swap = SwapOf(state);
            const bool alice = swap.GetRole() == Role::Alice;
            const std::string section = alice ? "alice" : "bob";
            const nlohmann::json& chain = swap.GetBlockchainState().data;
            const auto has = [&](const char* key) { return JsonHasKey(chain, section, key); };
            // The peer's spend this side took its share from: Bob's redeem of Alice's lock, Alice's
            // refund from the cancel. Once taken, the shared Monero wallet is this side's to sweep.
            const auto taken = [&] { return JsonHasKey(chain, alice ? "bob" : "alice", alice ? "redeem-txid" : "refund-txid"); };
            const auto run = [machine](const char* name) {
                if (const auto target = machine->GetState(name)) {
                    target->Execute();
                }
            };
            namespace X = states::xmrbtc;
            // A side whose coins are locked waits for its lock to confirm, cancels once the first
            // lock passed, then takes its coins back; after the second lock Alice gives up and
            // Bob punishes. While the peer may still spend what holds this side's coins (Bob may
            // redeem Alice's lock, Alice may refund from the cancel), its spend is looked for
            // first: it makes the Monero this side's to sweep, and no cancel or punish of this
            // side can take that output any more.
            const bool lockOpen = alice && has("fund-tx-confirmations") && !has("cancel-tx-confirmations") &&
                                  !has("refund-txid") && !has("redeem-txid");
            if (lockOpen && !taken()) {
                run(X::kBtcRedeemScan);
            }
            // A lock a reorganisation took away with its inputs holds nothing any more: no redeem,
            // cancel, refund or punish of it can be mined, and the swap ends. Only an Alice who
            // took Bob's share before still has the shared Monero to sweep.
            if (has("lock-gone-ms") && !(alice && taken())) {
                finish = true;
            } else if (!alice && has("punish-txid")) {
                has("punish-tx-confirmations") ? void(finish = true) : run(X::kXmrPunishWaitConfirm);
            } else if (has("refund-txid")) {
                // A sweep of the shared wallet is kept before it is published: one not yet out
                // is published from the record by its send step, as on the track.
                if (has("refund-tx-confirmations")) {
                    finish = true;
                } else if (!alice && !has("refund-send-timestamp-ms")) {
                    run(X::kXmrRefundSend);
                } else {
                    run(alice ? X::kBtcRefundWaitConfirm : X::kXmrRefundWaitConfirm);
                }
            } else if (alice && has("redeem-txid")) {
                if (has("redeem-tx-confirmations")) {
                    finish = true;
                } else {
                    run(has("redeem-send-timestamp-ms") ? X::kBtcRedeemWaitConfirm : X::kBtcRedeemSend);
                }
            } else if (lockOpen && taken()) {
                run(X::kBtcRedeemSend);
            } else if (has("cancel-txid")) {
                // The second lock counts from the cancel's block, which is read with its
                // confirmations.
                if (!has("cancel-tx-confirmations") || !has("cancel-lock-start")) {
                    run(alice ? X::kBtcCancelWaitConfirm : X::kXmrCancelWaitConfirm);
                } else if (alice) {
                    // The cancel output is hers to refund until Bob's punish spends it, also after
                    // the second lock: tried until her refund or his punish (then recorded) has it.
                    const auto punished = [&] { return JsonHasKey(chain, "bob", "punish-txid"); };
                    if (!punished()) {
                        run(X::kBtcRefundSend);
                    }
                    finish = punished();
                } else {
                    if (!taken()) {
                        run(X::kXmrRefundScan);
                    }
                    if (taken()) {
                        run(X::kXmrRefundSend);
                    } else if (creator.IsLocktime2Expired(state)) {
                        run(X::kXmrPunishSend);
                    }
                }
            } else if (has("redeem-txid")) {
                // Bob's redeem: one never known to be out is sent again only while the margin
                // before the first lock allows (else dropped). One out but not mined when that
                // lock passed is raced by the cancel, whose record then leads the next rounds;
                // the server is asked about it every half minute.
                if (has("redeem-tx-confirmations")) {
                    finish = true;
                } else if (!has("redeem-send-timestamp-ms")) {
                    run(X::kXmrRedeemSend);
                } else if (!creator.IsLocktime1Expired(state)) {
                    run(X::kXmrRedeemWaitConfirm);
                } else if (HelperOf(state).CheckInterval("bob", "redeem-race", 30'000, SwapOf(state))) {
                    auto* account = xmrbtc::BtcAccount(state);
                    const std::optional<bool> mined =
                        account != nullptr ? xmrbtc::IsRedeemMined(state, *account) : std::nullopt;
                    if (mined == true) {
                        run(X::kXmrRedeemWaitConfirm);
                    } else if (mined == false) {
                        run(X::kXmrCancelSend);
                    }
                }
            } else if (has("fund-txid")) {
                if (!has("fund-tx-confirmations")) {
                    run(alice ? X::kBtcFundWaitConfirm : X::kXmrFundWaitConfirm);
                    // Bob's wait drops a recorded lock his wallet never sent once the funding
                    // window is over: nothing of his is locked then, as in a swap never funded.
                    finish = !alice && !has("fund-txid");
                } else if (creator.IsLocktime1Expired(state)) {
                    run(alice ? X::kBtcCancelSend : X::kXmrCancelSend);
                }
            } else {
                finish = true;
            }
        } catch (...) {
            LogHandlerFailure(state, std::current_exception());
            finish = false;
        }
        machine->SetLocked(false);
        return finish && state.SetNextState(states::kSwapKeysFree);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
