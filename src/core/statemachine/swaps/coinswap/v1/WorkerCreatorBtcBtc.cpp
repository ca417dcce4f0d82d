/*
 * Serves the swap between two Bitcoin-like coins, mostly by forwarding to the creators that hold
 * the shared handlers and helpers. Logic of its own lies in the road map, the lock-time tests and
 * the confirmation lookup. The time tests share one pattern: they take the agreed times from the
 * swap's communication data, the wallet's timings from GetTimings where a length or margin is
 * needed, and compare them with SwapClock. Nothing is kept in the creator, so what a test answers
 * depends on the state passed in, the settings and the clock.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

#include "app/config/VelkorConfigurator.h"
#include "core/IWalletContext.h"
#include "core/coins/Coin.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapRoadMap.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::MakeRoadPoint;
using velkor::core::swaps::SwapRoadMap;
using velkor::core::swaps::SwapRoadPoint;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;

namespace {

// Lock times and expirations are in whole seconds while the clock gives milliseconds; the division
// drops the fraction, so a second counts only once it is complete.
int64_t NowSeconds() {
    return SwapClock::NowMs() / 1000;
}

const nlohmann::json& SwapCommunication(IState& state) {
    return SwapOf(state).GetCommunication().data;
}

}  // namespace

WorkerCreatorBtcBtc::~WorkerCreatorBtcBtc() = default;

// Handlers every pair runs the same way.

WorkerCreator::Handler WorkerCreatorBtcBtc::SetErrorState() const {
    // The creator is a temporary that is gone when this returns, while the handler lives on in the
    // machine. That works because creators hold nothing, and a creator given fields would break it
    // for handlers that refer back to it.
    return WorkerCreatorCommon().SetErrorState();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SetFinishedState() const {
    return WorkerCreatorCommon().SetFinishedState();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::WaitSendMessages() const {
    return WorkerCreatorCommon().WaitSendMessages();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::Restore() const {
    return WorkerCreatorCommon().Restore();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CheckBalanceSuccess() const {
    return WorkerCreatorCommon().CheckBalanceSuccess();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CheckBalanceError() const {
    return WorkerCreatorCommon().CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SetupSwap() const {
    return WorkerCreatorCommon().SetupSwap();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SetupSwapSuccess() const {
    return WorkerCreatorCommon().SetupSwapSuccess();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SetupSwapError() const {
    return WorkerCreatorCommon().SetupSwapError();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SwapKeysFree() const {
    return WorkerCreatorCommon().SwapKeysFree();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SetupCommunicationData() const {
    return WorkerCreatorCommon().SetupCommunicationData();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SetupCommunicationDataSuccess() const {
    return WorkerCreatorCommon().SetupCommunicationDataSuccess();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SetupCommunicationDataError() const {
    return WorkerCreatorCommon().SetupCommunicationDataError();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataWaitApprove() const {
    return WorkerCreatorCommon().CommunicationDataWaitApprove();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataWaitAccept() const {
    return WorkerCreatorCommon().CommunicationDataWaitAccept();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SwapKeysGenerate() const {
    // The shared creator is a separate object, not a base of this one. Virtual calls it makes on
    // itself therefore do not reach overrides in this class or in one derived from it; behaviour
    // special to this pair has to be written here instead of forwarded.
    return WorkerCreatorBtcEth().SwapKeysGenerate();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SwapKeysRestore() const {
    return WorkerCreatorBtcEth().SwapKeysRestore();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxStart() const {
    return WorkerCreatorBtcEth().XxxStart();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxEnd() const {
    return WorkerCreatorBtcEth().XxxEnd();
}

// Moves, road map, coins and roles.

bool WorkerCreatorBtcBtc::SetPrevState(IState& state, const std::string& name,
                                       const std::optional<std::string>& status) const {
    return WorkerCreatorCommon().SetPrevState(state, name, status);
}

bool WorkerCreatorBtcBtc::SetNextState(IState& state, const std::string& name,
                                       const std::optional<std::string>& status) const {
    return WorkerCreatorCommon().SetNextState(state, name, status);
}

std::shared_ptr<SwapRoadMap> WorkerCreatorBtcBtc::InitSwapProgress() const {
    using State = SwapRoadPoint::State;
    // The points are made from the end backwards because each one is given the points that may
    // follow it. Only "start" is current at first. "redeem" and "refund" both follow "fund" but
    // never each other, and every earlier point can also go straight to "finish", which covers a
    // swap that ends early.
    const SwapRoadPoint finish = MakeRoadPoint(State::Next, roadpoints::kFinish, "Finished");
    const SwapRoadPoint refund = MakeRoadPoint(State::Next, roadpoints::kRefund, "Refunding", {finish});
    const SwapRoadPoint redeem = MakeRoadPoint(State::Next, roadpoints::kRedeem, "Redeeming", {finish});
    const SwapRoadPoint fund =
        MakeRoadPoint(State::Next, roadpoints::kFund, "Funding", {redeem, refund, finish});
    const SwapRoadPoint start = MakeRoadPoint(State::Current, roadpoints::kStart, "Started", {fund, finish});
    return std::make_shared<SwapRoadMap>(start);
}

bool WorkerCreatorBtcBtc::UpdateSwapProgress(IState& state, const std::string& road, const std::string& step) const {
    return WorkerCreatorBtcEth().UpdateSwapProgress(state, road, step);
}

uint32_t WorkerCreatorBtcBtc::GetFromCoinType(IState& state) const {
    return WorkerCreatorBtcEth().GetFromCoinType(state);
}

uint32_t WorkerCreatorBtcBtc::GetToCoinType(IState& state) const {
    return WorkerCreatorBtcEth().GetToCoinType(state);
}

WorkerCreatorBtcBtc::CoinPtr WorkerCreatorBtcBtc::GetFromCoin(IState& state) const {
    return WorkerCreatorBtcEth().GetFromCoin(state);
}

WorkerCreatorBtcBtc::CoinPtr WorkerCreatorBtcBtc::GetToCoin(IState& state) const {
    return WorkerCreatorBtcEth().GetToCoin(state);
}

std::string WorkerCreatorBtcBtc::SwapRoleToString(int32_t role) const {
    return WorkerCreatorBtcEth().SwapRoleToString(role);
}

std::string WorkerCreatorBtcBtc::GetTradeSideName(IState& state, bool counterparty) const {
    return WorkerCreatorBtcEth().GetTradeSideName(state, counterparty);
}

int32_t WorkerCreatorBtcBtc::GetSwapRole(IState& state, bool counterparty) const {
    return WorkerCreatorBtcEth().GetSwapRole(state, counterparty);
}

std::string WorkerCreatorBtcBtc::GetSwapRoleName(IState& state, bool counterparty) const {
    return WorkerCreatorBtcEth().GetSwapRoleName(state, counterparty);
}

std::array<uint8_t, 4> WorkerCreatorBtcBtc::Uint32ToBytes(uint32_t value, bool reverse) const {
    return WorkerCreatorBtcEth().Uint32ToBytes(value, reverse);
}

std::vector<uint8_t> WorkerCreatorBtcBtc::Uint32ToByteVector(uint32_t value, bool reverse) const {
    return WorkerCreatorBtcEth().Uint32ToByteVector(value, reverse);
}

bool WorkerCreatorBtcBtc::IsFromAccountTestnet(IState& state) const {
    return WorkerCreatorBtcEth().IsFromAccountTestnet(state);
}

velkor::core::orders::OrderAsset WorkerCreatorBtcBtc::GetTradeAmount(IState& state, const CoinPtr& coin) const {
    return WorkerCreatorBtcEth().GetTradeAmount(state, coin);
}

// Lock times.

uint32_t WorkerCreatorBtcBtc::GetLocktime1() const {
    // A default-constructed SwapTimings gives the protocol's value, so a change in the wallet's
    // settings does not show in this getter or the three after it. Code that judges a running swap
    // has to use GetTimings, as the tests below do.
    return velkor::config::SwapTimings().btc_btc_locktime_1;
}

uint32_t WorkerCreatorBtcBtc::GetLocktime2() const {
    return velkor::config::SwapTimings().btc_btc_locktime_2;
}

uint32_t WorkerCreatorBtcBtc::GetFundingMargin() const {
    return velkor::config::SwapTimings().btc_btc_funding_margin;
}

uint32_t WorkerCreatorBtcBtc::GetSpareLocktime() const {
    return velkor::config::SwapTimings().btc_btc_spare_locktime;
}

velkor::config::SwapTimings WorkerCreatorBtcBtc::GetTimings(IState& state) const {
    return WorkerCreatorBtcEth().GetTimings(state);
}

bool WorkerCreatorBtcBtc::IsLocktimeValid(IState& state) const {
    const velkor::config::SwapTimings timings = GetTimings(state);
    const nlohmann::json& communication = SwapCommunication(state);
    // A missing value or one that is no 32-bit whole number throws, which the caller reports.
    const auto locktime1 = JsonToUInt32(GetJsonValue(communication, "alice", "locktime-1"));
    const auto locktime2 = JsonToUInt32(GetJsonValue(communication, "alice", "locktime-2"));
    // The lengths must match exactly, with no tolerance. IsFundsBlockingTimeExpired later works
    // out when Alice's lock began from this wallet's own length, and another length in her
    // proposal would shift that deadline.
    if (static_cast<int64_t>(locktime1) != timings.btc_btc_locktime_1 ||
        static_cast<int64_t>(locktime2) != timings.btc_btc_locktime_2) {
        return false;
    }
    const int64_t expiration = GetJsonUInt32(communication, "alice", "locktime-expiration");
    const int64_t expected = NowSeconds() + timings.btc_btc_locktime_1;
    // Both sides are signed 64-bit, so an expiration before the expected one gives a negative
    // difference instead of wrapping around. With a lock of 43200, a tolerance of 600 and now at
    // 1000000, the expected value is 1043200 and anything from 1042600 to 1043800 passes, both
    // ends included.
    return std::llabs(expiration - expected) <= static_cast<int64_t>(timings.locktime_tolerance);
}

bool WorkerCreatorBtcBtc::IsStartTimeoutExpired(IState& state) const {
    return WorkerCreatorCommon().IsStartTimeoutExpired(state);
}

bool WorkerCreatorBtcBtc::IsFundsBlockingTimeExpired(IState& state, int32_t role) const {
    const velkor::config::SwapTimings timings = GetTimings(state);
    const int64_t aliceExpiration = GetJsonUInt32(SwapCommunication(state), "alice", "locktime-expiration");
    // Alice has two limits, and the first to pass stops her funding: the window since the swap's
    // start, counted in milliseconds, and the limit on her lock below, counted in seconds. For Bob
    // only the second applies.
    if (Role(role) == Role::Alice) {
        const std::optional<nlohmann::json> start = SwapOf(state).GetCommonData("start-timestamp-ms");
        int64_t startMs = 0;
        if (!start || !JsonNumberToInt64(*start, startMs)) {
            return false;
        }
        if (SwapClock::NowMs() >= startMs + timings.fund_timeout_ms) {
            return true;
        }
    }
    // Expiration less the lock's length is the moment the lock began, and the margin counts
    // forward from there. With a lock of 43200, a margin of 21600 and an expiration of 1043200,
    // the lock began at 1000000 and funding closes at 1021600, with 21600 seconds of the lock
    // left. The signed casts keep a small expiration from wrapping into a distant deadline.
    const int64_t deadline = aliceExpiration + static_cast<int64_t>(timings.btc_btc_funding_margin) -
                             static_cast<int64_t>(timings.btc_btc_locktime_1);
    return NowSeconds() >= deadline;
}

bool WorkerCreatorBtcBtc::IsLocktimeExpired(IState& state, int32_t role) const {
    // The role selects whose section is read, so the same test serves either side's lock. The lock
    // counts as expired from the very second of its expiration.
    const int64_t expiration = GetJsonUInt32(SwapCommunication(state), SwapRoleToString(role), "locktime-expiration");
    return NowSeconds() >= expiration;
}

velkor::config::Confirmations WorkerCreatorBtcBtc::GetCoinConfirmations(IState& state, const CoinPtr& coin) const {
    const auto* wallet = ContextOf(state).WalletContext();
    // Without a wallet context or a coin there are no settings to look up, so the caller gets
    // default-constructed counts, not an error, and cannot tell the two cases apart from the
    // result alone.
    if (wallet == nullptr || !coin) {
        return velkor::config::Confirmations();
    }
    return velkor::config::VelkorConfigurator::GetConfirmations(wallet->GetBlockchainSettings(), coin->code, "");
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
