/*
 * Answers the machine's requests for a swap between two Ethereum-chain assets, deciding for itself
 * only where lock times are concerned. Shared handlers, road map, coin and role lookups are
 * forwarded to short-lived WorkerCreatorBtcEth objects, and state moves and the setup timeout to
 * WorkerCreatorCommon. The time checks keep nothing in the object: they compare the clock with the
 * terms in the swap's communication data, using the lock times GetTimings reads from the wallet's
 * settings. ValidateLocktimes tests Alice's proposed terms, and the later funding and refund
 * checks rest on the expiration agreed there.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"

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

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::SwapRoadMap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;

namespace {

// Lock times and expirations are in seconds while the swap clock counts milliseconds. The division
// drops the remainder, so 5999 ms gives 5.
int64_t EthEthNowSeconds() {
    return SwapClock::NowMs() / 1000;
}

}  // namespace

WorkerCreatorEthEth::~WorkerCreatorEthEth() = default;

// Handlers every pair runs the same way, and those every pair with a hash-time-locked contract
// shares.

WorkerCreator::Handler WorkerCreatorEthEth::SetErrorState() const {
    // The handler outlives the temporary creator that made it, which works because creators hold
    // no data. The call runs on a WorkerCreatorBtcEth object, so overriding another method in this
    // class does not change what that object does. The same goes for the forwards below.
    return WorkerCreatorBtcEth().SetErrorState();
}

WorkerCreator::Handler WorkerCreatorEthEth::SetFinishedState() const {
    return WorkerCreatorBtcEth().SetFinishedState();
}

WorkerCreator::Handler WorkerCreatorEthEth::WaitSendMessages() const {
    return WorkerCreatorBtcEth().WaitSendMessages();
}

WorkerCreator::Handler WorkerCreatorEthEth::Restore() const {
    return WorkerCreatorBtcEth().Restore();
}

WorkerCreator::Handler WorkerCreatorEthEth::CheckBalanceSuccess() const {
    return WorkerCreatorBtcEth().CheckBalanceSuccess();
}

WorkerCreator::Handler WorkerCreatorEthEth::CheckBalanceError() const {
    return WorkerCreatorBtcEth().CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorEthEth::SetupSwap() const {
    return WorkerCreatorBtcEth().SetupSwap();
}

WorkerCreator::Handler WorkerCreatorEthEth::SetupSwapSuccess() const {
    return WorkerCreatorBtcEth().SetupSwapSuccess();
}

WorkerCreator::Handler WorkerCreatorEthEth::SetupSwapError() const {
    return WorkerCreatorBtcEth().SetupSwapError();
}

WorkerCreator::Handler WorkerCreatorEthEth::SwapKeysFree() const {
    return WorkerCreatorBtcEth().SwapKeysFree();
}

WorkerCreator::Handler WorkerCreatorEthEth::SetupCommunicationData() const {
    return WorkerCreatorBtcEth().SetupCommunicationData();
}

WorkerCreator::Handler WorkerCreatorEthEth::SetupCommunicationDataSuccess() const {
    return WorkerCreatorBtcEth().SetupCommunicationDataSuccess();
}

WorkerCreator::Handler WorkerCreatorEthEth::SetupCommunicationDataError() const {
    return WorkerCreatorBtcEth().SetupCommunicationDataError();
}

WorkerCreator::Handler WorkerCreatorEthEth::CommunicationDataWaitApprove() const {
    return WorkerCreatorBtcEth().CommunicationDataWaitApprove();
}

WorkerCreator::Handler WorkerCreatorEthEth::CommunicationDataWaitAccept() const {
    return WorkerCreatorBtcEth().CommunicationDataWaitAccept();
}

WorkerCreator::Handler WorkerCreatorEthEth::SwapKeysGenerate() const {
    return WorkerCreatorBtcEth().SwapKeysGenerate();
}

WorkerCreator::Handler WorkerCreatorEthEth::SwapKeysRestore() const {
    return WorkerCreatorBtcEth().SwapKeysRestore();
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxStart() const {
    return WorkerCreatorBtcEth().XxxStart();
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxEnd() const {
    return WorkerCreatorBtcEth().XxxEnd();
}

// Moves, road map, coins and roles.

bool WorkerCreatorEthEth::SetPrevState(IState& state, const std::string& name,
                                       const std::optional<std::string>& status) const {
    // Moves skip the BTC-like/Ethereum creator and go straight to the common one, which also
    // handles the status text; nullopt is passed on as it is.
    return WorkerCreatorCommon().SetPrevState(state, name, status);
}

bool WorkerCreatorEthEth::SetNextState(IState& state, const std::string& name,
                                       const std::optional<std::string>& status) const {
    return WorkerCreatorCommon().SetNextState(state, name, status);
}

std::shared_ptr<SwapRoadMap> WorkerCreatorEthEth::InitSwapProgress() const {
    return WorkerCreatorBtcEth().InitSwapProgress();
}

bool WorkerCreatorEthEth::UpdateSwapProgress(IState& state, const std::string& road, const std::string& point) const {
    // The road and point names must be those of the map InitSwapProgress returns, so both calls go
    // to the same creator.
    return WorkerCreatorBtcEth().UpdateSwapProgress(state, road, point);
}

WorkerCreatorEthEth::CoinPtr WorkerCreatorEthEth::GetFromCoin(IState& state) const {
    return WorkerCreatorBtcEth().GetFromCoin(state);
}

WorkerCreatorEthEth::CoinPtr WorkerCreatorEthEth::GetToCoin(IState& state) const {
    return WorkerCreatorBtcEth().GetToCoin(state);
}

std::string WorkerCreatorEthEth::SwapRoleToString(int32_t role) const {
    // IsLocktimeExpired uses this text as the section key in the communication data, so it has to
    // match the keys written there, such as "alice".
    return WorkerCreatorBtcEth().SwapRoleToString(role);
}

std::string WorkerCreatorEthEth::GetTradeSideName(IState& state, bool counterparty) const {
    return WorkerCreatorBtcEth().GetTradeSideName(state, counterparty);
}

std::string WorkerCreatorEthEth::GetSwapRoleName(IState& state, bool counterparty) const {
    return WorkerCreatorBtcEth().GetSwapRoleName(state, counterparty);
}

velkor::core::orders::OrderAsset WorkerCreatorEthEth::GetTradeAmount(IState& state, const CoinPtr& coin) const {
    return WorkerCreatorBtcEth().GetTradeAmount(state, coin);
}

// Lock times.

uint32_t WorkerCreatorEthEth::GetLocktime1() const {
    // A default-constructed SwapTimings gives the protocol's own value and ignores the wallet's
    // settings. Code that has a state at hand should take the value from GetTimings instead, as
    // the checks below do; the same holds for the next two getters.
    return velkor::config::SwapTimings().eth_eth_locktime_1;
}

uint32_t WorkerCreatorEthEth::GetLocktime2() const {
    return velkor::config::SwapTimings().eth_eth_locktime_2;
}

uint32_t WorkerCreatorEthEth::GetFundTimeout() const {
    return velkor::config::SwapTimings().eth_eth_fund_timeout;
}

velkor::config::SwapTimings WorkerCreatorEthEth::GetTimings(IState& state) const {
    const auto* wallet = ContextOf(state).WalletContext();
    // Without a wallet context there are no settings to read, so the protocol's own values apply.
    if (wallet == nullptr) {
        return velkor::config::SwapTimings();
    }
    return velkor::config::VelkorConfigurator::GetSwapTimings(wallet->GetBlockchainSettings());
}

bool WorkerCreatorEthEth::ValidateLocktimes(IState& state) const {
    const velkor::config::SwapTimings timings = GetTimings(state);
    const nlohmann::json& communication = SwapOf(state).GetCommunication().data;
    // A missing value or one that is no 32-bit whole number throws, which the caller reports.
    const auto locktime1 = int64_t(JsonToUInt32(GetJsonValue(communication, "alice", "locktime-1")));
    const auto locktime2 = int64_t(JsonToUInt32(GetJsonValue(communication, "alice", "locktime-2")));
    // The match is exact, with no tolerance: two wallets with different "eth-eth" settings cannot
    // agree on a swap.
    if (locktime1 != static_cast<int64_t>(timings.eth_eth_locktime_1) ||
        locktime2 != static_cast<int64_t>(timings.eth_eth_locktime_2)) {
        return false;
    }
    // Bob's contract, made at the latest when the funding window closes, must expire well before
    // Alice's: otherwise Alice could redeem it at the last moment and leave Bob no time to redeem
    // hers with the secret. Settings that break this are refused rather than traded on.
    if (static_cast<int64_t>(timings.eth_eth_fund_timeout) + timings.eth_eth_locktime_2 >= timings.eth_eth_locktime_1) {
        // With 3 h for the window, 3 h for Bob and 9 h for Alice, 10800 + 10800 = 21600 is below
        // 32400 and passes. A 6 h window gives 32400, and equality is already refused.
        return false;
    }
    const int64_t expiration = GetJsonUInt32(communication, "alice", "locktime-expiration");
    // Alice set her expiration by her own clock and some time before this check, so it can only be
    // near this value, not equal to it.
    const int64_t expected = EthEthNowSeconds() + timings.eth_eth_locktime_1;
    // The difference may have either sign, hence signed 64-bit values. At now = 100000 with a
    // 32400 s lock, 132400 is expected; a tolerance of 600 would accept 131800 to 133000, both
    // ends included.
    return std::llabs(expiration - expected) <= static_cast<int64_t>(timings.locktime_tolerance);
}

bool WorkerCreatorEthEth::IsStartTimeoutExpired(IState& state) const {
    return WorkerCreatorCommon().IsStartTimeoutExpired(state);
}

bool WorkerCreatorEthEth::IsFundTimeoutExpired(IState& state, int32_t role) const {
    const velkor::config::SwapTimings timings = GetTimings(state);
    // Alice funds first, so her window is also measured from the swap's start; Bob has only the
    // deadline derived from Alice's lock.
    if (Role(role) == Role::Alice) {
        const std::optional<nlohmann::json> start = SwapOf(state).GetCommonData("start-timestamp-ms");
        int64_t startMs = 0;
        if (!start || !JsonNumberToInt64(*start, startMs)) {
            return false;
        }
        // The stamp is in milliseconds and the window in seconds. Widening before the
        // multiplication keeps a long window from wrapping at 32 bits.
        if (SwapClock::NowMs() >= startMs + static_cast<int64_t>(timings.eth_eth_fund_timeout) * 1000) {
            return true;
        }
    }
    const int64_t aliceExpiration = GetJsonUInt32(SwapOf(state).GetCommunication().data, "alice", "locktime-expiration");
    // Taking Alice's full lock off her expiration gives the moment it was counted from, and the
    // window is added to that. An expiration of 132400 gives 132400 - 32400 + 10800 = 110800. A 3
    // h lock Bob starts then ends at 121600, still 10800 s before Alice's.
    const int64_t deadline = aliceExpiration - static_cast<int64_t>(timings.eth_eth_locktime_1) +
                             static_cast<int64_t>(timings.eth_eth_fund_timeout);
    return EthEthNowSeconds() >= deadline;
}

bool WorkerCreatorEthEth::IsLocktimeExpired(IState& state, int32_t role) const {
    const int64_t expiration =
        GetJsonUInt32(SwapOf(state).GetCommunication().data, SwapRoleToString(role), "locktime-expiration");
    // The contract pays its refund only in a block whose time is past its lock time, and a block
    // made at once may carry this very second: a refund sent earlier is refused and costs its gas.
    return EthEthNowSeconds() > expiration;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
