/*
 * Answers the timing questions of the swap: which lock lengths apply, whether the ones Alice
 * recorded agree with them, and whether the funding window or a lock has run out. Nothing is kept
 * between calls. Each check reads the configured timings again through GetTimings, or the
 * expirations in the swap's communication data, and compares them with SwapClock. The clock and
 * the start timestamp count milliseconds, so they are divided by 1000 before they meet an
 * expiration.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"

#include "app/config/SwapTimings.h"
#include "app/config/VelkorConfigurator.h"
#include "core/IWalletContext.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>

// Lock times of the BTC-like/Ethereum swap. Alice locks first with the long lock, Bob second
// inside the funding window with the short one; every lock is an absolute time in seconds.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;

// Without a wallet in the context the default-constructed timings apply, so callers get a value in
// either case.
velkor::config::SwapTimings WorkerCreatorBtcEth::GetTimings(IState& state) const {
    const auto* wallet = ContextOf(state).WalletContext();
    if (wallet == nullptr) {
        return velkor::config::SwapTimings();
    }
    return velkor::config::VelkorConfigurator::GetSwapTimings(wallet->GetBlockchainSettings());
}

uint32_t WorkerCreatorBtcEth::GetLocktime1(IState& state) const {
    return GetTimings(state).btc_eth_locktime_1;
}

uint32_t WorkerCreatorBtcEth::GetLocktime2(IState& state) const {
    return GetTimings(state).btc_eth_locktime_2;
}

uint32_t WorkerCreatorBtcEth::GetFundTimeout(IState& state) const {
    return GetTimings(state).btc_eth_fund_timeout;
}

bool WorkerCreatorBtcEth::ValidateLocktimes(IState& state) const {
    const velkor::config::SwapTimings timings = GetTimings(state);
    const nlohmann::json& communication = SwapOf(state).GetCommunication().data;
    // A missing length or one that is no 32-bit whole number throws, which the caller reports.
    const auto locktime1 = JsonToUInt32(GetJsonValue(communication, "alice", "locktime-1"));
    const auto locktime2 = JsonToUInt32(GetJsonValue(communication, "alice", "locktime-2"));
    if (locktime1 != timings.btc_eth_locktime_1 || locktime2 != timings.btc_eth_locktime_2) {
        return false;
    }
    const int64_t expiration = GetJsonUInt32(communication, "alice", "locktime-expiration");
    // The expiration must lie one long lock from now, give or take the tolerance. With a lock of
    // 1000, a tolerance of 60 and the clock at 5000, values from 5940 to 6060 pass.
    const int64_t expected = SwapClock::NowMs() / 1000 + timings.btc_eth_locktime_1;
    return std::llabs(expiration - expected) <= static_cast<int64_t>(timings.locktime_tolerance);
}

bool WorkerCreatorBtcEth::IsFundTimeoutExpired(IState& state, int32_t role) const {
    const velkor::config::SwapTimings timings = GetTimings(state);
    // Alice has an extra limit counted from the swap's start; while it has not passed, she is
    // still held to the deadline below.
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
    const int64_t aliceExpiration = GetJsonUInt32(SwapOf(state).GetCommunication().data, "alice", "locktime-expiration");
    // Taking the lock length off Alice's expiration gives the moment her lock was dated from, and
    // the fund timeout runs from there. An expiration of 6000, a length of 1000 and a timeout of
    // 300 give 5300.
    const int64_t deadline = aliceExpiration - static_cast<int64_t>(timings.btc_eth_locktime_1) +
                             static_cast<int64_t>(timings.btc_eth_fund_timeout);
    return SwapClock::NowMs() / 1000 >= deadline;
}

bool WorkerCreatorBtcEth::IsLocktimeExpired(IState& state, int32_t role) const {
    const int64_t expiration = GetJsonUInt32(SwapOf(state).GetCommunication().data, SwapRoleToString(role), "locktime-expiration");
    return SwapClock::NowMs() / 1000 >= expiration;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
