/*
 * Builds the swap state machine's handlers for reserving and restoring keys, passes the shared
 * steps on to WorkerCreatorCommon, and answers questions about this side's coins, role and road
 * map. A handler takes all it needs from the IState it is given: the swap, its common values, the
 * wallet's accounts. It either names the next state or returns false, which leaves the step to be
 * run again later. Key handling runs in order: find both accounts, wait for both guards, check the
 * pair, store it in the swap and the database, and only then move on.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"

#include "app/utils/Log.h"
#include "app/utils/WalletRunState.h"
#include "core/IWalletContext.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/trades/ITrade.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::IAccount;
using velkor::core::hdwallet::KeyDataGuard;
using velkor::core::swaps::SwapRoadPoint;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapKeys;

namespace {

using GuardPtr = std::shared_ptr<KeyDataGuard>;

// Up to this many asks for a key guard, half a second apart, before a step gives up (about 500 s).
constexpr int kKeyAttempts = 1000;
constexpr int64_t kKeyPauseMs = 500;

// Finds the swap coin whose uid is saved under `key`. Null covers three cases alike: no saved
// value, coins not yet resolved, and a uid that matches neither coin, so callers must test the
// result.
std::shared_ptr<velkor::core::coins::Coin> SwapCoinOf(IState& state, const char* key) {
    const auto& swap = SwapOf(state);
    const std::optional<nlohmann::json> uid = swap.GetCommonData(key);
    if (!uid) {
        return nullptr;
    }
    for (const auto& coin : {swap.GetAlphaCoin(), swap.GetBetaCoin()}) {
        // The uids are compared as JSON values, so the kind counts too: a saved text never equals
        // a number, even when both print the same.
        if (coin && *uid == nlohmann::json(coin->coin_uid)) {
            return coin;
        }
    }
    return nullptr;
}



// The redeem account (of the coin received) and the refund account (of the coin given), each
// missing one logged by name.
bool FindSwapAccounts(IState& state, IAccount*& redeem, IAccount*& refund) {
    // The key handlers are lambdas that hold no creator, so a plain one is made here. An override
    // of GetToCoin or GetFromCoin in a derived class therefore has no effect on which accounts are
    // found. On a false result either pointer may be null, so neither may be used.
    const WorkerCreatorBtcEth creator;
    redeem = AccountOf(state, creator.GetToCoin(state));
    if (redeem == nullptr) {
        VLOG_ERROR(velkor::log::Main) << "failed to get redeem account";
        return false;
    }
    refund = AccountOf(state, creator.GetFromCoin(state));
    if (refund == nullptr) {
        VLOG_ERROR(velkor::log::Main) << "failed to get refund account";
        return false;
    }
    return true;
}

// How a wait for a key ended. Only Got comes with a guard. Key generation treats GaveUp as a setup
// error and the other two as a reason to retry; key restoring retries on all three.
enum class KeyWait { Got, NotReady, Stopping, GaveUp };

// Asks `ask` for a key guard until one comes. An empty answer from an account that is not ready
// ends the wait at once (the worker retries the whole step later); a failed ask counts as an
// empty one.
template <typename Ask>
KeyWait WaitForKey(IState& state, IAccount& account, Ask&& ask, GuardPtr& out) {
    // `out` must be empty on entry: a failed ask leaves it untouched, so a guard already in it
    // would be taken for the answer.
    const std::string walletId = WalletIdOf(state);
    for (int attempt = 0; attempt < kKeyAttempts; ++attempt) {
        bool failed = false;
        try {
            // Both the ask and the get() are inside the try, so an exception from either costs one
            // attempt and does not leave the loop.
            out = ask().get();
        } catch (...) {
            LogHandlerFailure(state, std::current_exception());
            failed = true;
        }
        if (out) {
            return KeyWait::Got;
        }
        // After an exception the account's readiness is not looked at: the failure says nothing
        // about it, so the loop pauses and asks again.
        if (!failed && !account.IsReady()) {
            return KeyWait::NotReady;
        }
        HelperOf(state).WaitFor(kKeyPauseMs, 100);
        // The stop is checked after each pause, so a wallet that is shutting down does not have to
        // sit through the remaining attempts.
        if (velkor::utils::WalletRunState::IsStopping(walletId)) {
            return KeyWait::Stopping;
        }
    }
    return KeyWait::GaveUp;
}

// Sets both flags together, since a key unlocked with its saved state kept, or the reverse, would
// be only half given back. The guard must not be null.
void SetReleaseFlags(const GuardPtr& guard, bool value) {
    guard->SetUnlockOnRelease(value);
    guard->SetRemoveStateOnRelease(value);
}

}  // namespace

// The WorkerCreatorCommon made here is gone before the handler runs, so the handler it returns
// must not refer back to it. The same holds for the delegating methods that follow.
WorkerCreator::Handler WorkerCreatorBtcEth::SetErrorState() const {
    return WorkerCreatorCommon().SetErrorState();
}

WorkerCreator::Handler WorkerCreatorBtcEth::SetFinishedState() const {
    return WorkerCreatorCommon().SetFinishedState();
}

WorkerCreator::Handler WorkerCreatorBtcEth::WaitSendMessages() const {
    return WorkerCreatorCommon().WaitSendMessages();
}

WorkerCreator::Handler WorkerCreatorBtcEth::Restore() const {
    return WorkerCreatorCommon().Restore();
}

WorkerCreator::Handler WorkerCreatorBtcEth::CheckBalanceSuccess() const {
    return WorkerCreatorCommon().CheckBalanceSuccess();
}

WorkerCreator::Handler WorkerCreatorBtcEth::CheckBalanceError() const {
    return WorkerCreatorCommon().CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorBtcEth::SetupSwap() const {
    return WorkerCreatorCommon().SetupSwap();
}

WorkerCreator::Handler WorkerCreatorBtcEth::SetupSwapSuccess() const {
    return WorkerCreatorCommon().SetupSwapSuccess();
}

WorkerCreator::Handler WorkerCreatorBtcEth::SetupSwapError() const {
    return WorkerCreatorCommon().SetupSwapError();
}

WorkerCreator::Handler WorkerCreatorBtcEth::SwapKeysFree() const {
    return WorkerCreatorCommon().SwapKeysFree();
}

WorkerCreator::Handler WorkerCreatorBtcEth::SetupCommunicationData() const {
    return WorkerCreatorCommon().SetupCommunicationData();
}

WorkerCreator::Handler WorkerCreatorBtcEth::SetupCommunicationDataSuccess() const {
    return WorkerCreatorCommon().SetupCommunicationDataSuccess();
}

WorkerCreator::Handler WorkerCreatorBtcEth::SetupCommunicationDataError() const {
    return WorkerCreatorCommon().SetupCommunicationDataError();
}

WorkerCreator::Handler WorkerCreatorBtcEth::CommunicationDataWaitApprove() const {
    return WorkerCreatorCommon().CommunicationDataWaitApprove();
}

WorkerCreator::Handler WorkerCreatorBtcEth::CommunicationDataWaitAccept() const {
    return WorkerCreatorCommon().CommunicationDataWaitAccept();
}

WorkerCreator::Handler WorkerCreatorBtcEth::SwapKeysGenerate() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupSwapError, [&state] {
            IAccount* redeemAccount = nullptr;
            IAccount* refundAccount = nullptr;
            if (!FindSwapAccounts(state, redeemAccount, refundAccount)) {
                return state.SetNextState(states::kSetupSwapError);
            }
            // Both accounts are checked before either is asked, so a refund account that is still
            // loading does not cause a redeem key to be reserved for nothing.
            if (!redeemAccount->IsReady() || !refundAccount->IsReady()) {
                return false;
            }
            // Until both keys are stored, a guard that goes releases its key again and drops
            // its saved state, so a later attempt can reserve it anew. Nothing when the key is
            // reserved; otherwise the handler's result.
            const auto reserve = [&state](IAccount& account, GuardPtr& guard) -> std::optional<bool> {
                switch (WaitForKey(state, account,
                                   [&] { return account.GetSwapKeyDataGuard(coins::CategoryIndexType::Receive); },
                                   guard)) {
                case KeyWait::Got:
                    SetReleaseFlags(guard, true);
                    return std::nullopt;
                case KeyWait::GaveUp:
                    return state.SetNextState(states::kSetupSwapError);
                // NotReady and Stopping are passing conditions, so the state stays as it is and
                // the step runs again from the start.
                default:
                    return false;
                }
            };
            GuardPtr redeem;
            if (const auto result = reserve(*redeemAccount, redeem)) {
                return *result;
            }
            GuardPtr refund;
            // If this one fails, `redeem` is dropped with its flags still set, so the first key is
            // given back as well and the next run starts with neither reserved.
            if (const auto result = reserve(*refundAccount, refund)) {
                return *result;
            }
            SwapKeys keys(redeem, refund);
            // An invalid pair leaves by the same route: both guards still have their flags set and
            // release their keys.
            if (!keys.IsValid()) {
                return state.SetNextState(states::kSetupSwapError);
            }
            // From here the keys belong to the swap. With the flags off they stay reserved when
            // the local guards go at the end of the handler; left on, they would be handed back
            // while the swap still relies on them.
            SetReleaseFlags(redeem, false);
            SetReleaseFlags(refund, false);
            CoinSwap& swap = SwapOf(state);
            swap.GetSwapKeys() = keys;
            // Saved before the state moves on, so the next step does not start with keys that
            // exist only in memory.
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(states::kSwapInit);
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::SwapKeysRestore() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetErrorState, [&state] {
            IAccount* redeemAccount = nullptr;
            IAccount* refundAccount = nullptr;
            if (!FindSwapAccounts(state, redeemAccount, refundAccount)) {
                return state.SetNextState(states::kSetErrorState);
            }
            if (!redeemAccount->IsReady() || !refundAccount->IsReady()) {
                return false;
            }
            CoinSwap& swap = SwapOf(state);
            // The paths are copied because the swap's key record is overwritten further down. They
            // are the link to the keys reserved earlier: the accounts are asked for these very
            // keys and not for new ones.
            const auto redeemPath = swap.GetSwapKeys().htlc_redeem_path;
            const auto refundPath = swap.GetSwapKeys().htlc_refund_path;
            // A key that cannot be had yet is asked for again at the next step: the swap's funds
            // depend on these keys, so the swap never gives up on them.
            GuardPtr redeem;
            // SetReleaseFlags is not called on these guards, unlike in SwapKeysGenerate: the keys
            // already belong to a swap in progress, so a failed attempt here must not ask for
            // their release.
            if (WaitForKey(state, *redeemAccount, [&] { return redeemAccount->FindSwapKeyDataGuard(redeemPath); },
                           redeem) != KeyWait::Got) {
                return false;
            }
            GuardPtr refund;
            if (WaitForKey(state, *refundAccount, [&] { return refundAccount->FindSwapKeyDataGuard(refundPath); },
                           refund) != KeyWait::Got) {
                return false;
            }
            SwapKeys keys(redeem, refund);
            if (!keys.IsValid()) {
                return state.SetNextState(states::kSetErrorState);
            }
            swap.GetSwapKeys() = keys;
            HelperOf(state).UpdateDatabase(swap);
            // The state to resume has to be saved as text before the swap is sent here. Without it
            // there is no step to return to, and the swap goes to the error state although its
            // keys have been restored and stored.
            const std::optional<nlohmann::json> saved = swap.GetCommonData("state-machine-restore-state");
            if (!saved || !saved->is_string()) {
                return state.SetNextState(states::kSetErrorState);
            }
            return state.SetNextState(saved->get<std::string>());
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxStart() const {
    return [](IState& state) { return state.SetNextState(states::kXxxFund); };
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxEnd() const {
    return [](IState& state) { return state.SetNextState(states::kEndSwap); };
}

// Builds the list of points afresh on each call, with each point at Next, then drops those that do
// not apply and marks the rest. The result depends only on the arguments and the swap's data, not
// on earlier calls, so repeating a call or skipping a point does no harm.
bool WorkerCreatorBtcEth::UpdateSwapProgress(IState& state, const std::string& road, const std::string& point) const {
    using State = SwapRoadPoint::State;
    RoadPoints points;
    if (road == roads::kRedeem || road == roads::kRefund) {
        // The name of the road is also the name of its fourth point, so one list serves both
        // redeem and refund.
        points = {{roadpoints::kStart, State::Next},
                  {roadpoints::kDeploy, State::Next},
                  {roadpoints::kFund, State::Next},
                  {road, State::Next},
                  {roadpoints::kFinish, State::Next}};
        const auto from = GetFromCoin(state);
        // Only a token has a contract deployed ahead of funding. An unresolved coin is treated
        // like a native one and gets no deploy point.
        if (!from || from->token_standard != velkor::core::coins::TokenStandard::ERC20) {
            RemoveRoadPoints(points, {roadpoints::kDeploy});
        }
    } else if (road == roads::kNoSwap) {
        points = {{roadpoints::kStart, State::Next},
                  {roadpoints::kDeploy, State::Next},
                  {roadpoints::kFund, State::Next},
                  {roadpoints::kFinish, State::Next}};
        // A swap that was called off shows only what really happened on this side's chain. With a
        // recorded deploy transaction but no funding one, the road becomes start, deploy, finish.
        const nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
        const std::string section = GetSwapRoleName(state, false);
        if (!LegTransaction::Read(chain, section, LegTransaction::kDeploy).txid) {
            RemoveRoadPoints(points, {roadpoints::kDeploy});
        }
        if (!LegTransaction::Read(chain, section, LegTransaction::kFund).txid) {
            RemoveRoadPoints(points, {roadpoints::kFund});
        }
    } else {
        return false;
    }
    const int index = FindRoadPointIndex(points, point);
    // This also catches a point removed above, such as "deploy" when the coin given is not a
    // token. The road map has not been touched yet, so it keeps its former marks.
    if (index < 0) {
        return false;
    }
    // For a native coin on the redeem road the points are start, fund, redeem, finish. Marking
    // "fund" gives index 1: start becomes Previous, fund Current, and redeem and finish stay Next.
    for (int i = 0; i < index; ++i) {
        points[size_t(i)].second = State::Previous;
    }
    // Nothing follows "finish", so reaching it means it is done, and the whole road then reads
    // Previous.
    points[size_t(index)].second = point == roadpoints::kFinish ? State::Previous : State::Current;
    auto& roadMap = SwapOf(state).GetRoadMap();
    // The names go in first because the states belong to the points of the current road. If
    // setting the road fails, the states are not sent.
    return roadMap.SetCurrentRoad(GetRoadPointNames(points)) && roadMap.SetPointStates(points);
}

std::shared_ptr<velkor::core::coins::Coin> WorkerCreatorBtcEth::GetFromCoin(IState& state) const {
    return SwapCoinOf(state, "from-coin-uid");
}

std::shared_ptr<velkor::core::coins::Coin> WorkerCreatorBtcEth::GetToCoin(IState& state) const {
    return SwapCoinOf(state, "to-coin-uid");
}

uint32_t WorkerCreatorBtcEth::GetFromCoinType(IState& state) const {
    const auto coin = GetFromCoin(state);
    if (!coin) {
        // Thrown because no number could stand for "no coin": zero is itself a valid SLIP-44 type,
        // that of Bitcoin.
        throw std::runtime_error("invalid coin");
    }
    return static_cast<uint32_t>(coin->coin_type);
}

uint32_t WorkerCreatorBtcEth::GetToCoinType(IState& state) const {
    const auto coin = GetToCoin(state);
    if (!coin) {
        throw std::runtime_error("invalid coin");
    }
    return static_cast<uint32_t>(coin->coin_type);
}

std::string WorkerCreatorBtcEth::SwapRoleToString(int32_t role) const {
    return Role(role) == Role::Alice ? "alice" : "bob";
}

// Works out the role by comparing this node's own address with the address on each order. The
// maker's order is tested first, so if both carried the same address this side would be Bob.
// `counterparty` swaps the answer only when a side was found; otherwise the result is 0 either
// way.
int32_t WorkerCreatorBtcEth::GetSwapRole(IState& state, bool counterparty) const {
    const auto& trade = SwapOf(state).GetTrade();
    if (!trade) {
        return 0;
    }
    const std::string own = HelperOf(state).OwnAddress();
    // An empty address must not reach the comparisons, where it would match an order whose address
    // is also empty.
    if (own.empty()) {
        return 0;
    }
    const auto& maker = trade->GetMakerOrder();
    const auto& taker = trade->GetTakerOrder();
    // The maker's side is Bob, the taker's Alice.
    if (maker && maker->GetMaker().network_address == own) {
        return static_cast<int32_t>(counterparty ? Role::Alice : Role::Bob);
    }
    // GetMaker() on the taker's order gives the party that placed that order, which is the taker
    // of the trade.
    if (taker && taker->GetMaker().network_address == own) {
        return static_cast<int32_t>(counterparty ? Role::Bob : Role::Alice);
    }
    return static_cast<int32_t>(Role::None);
}

std::string WorkerCreatorBtcEth::GetTradeSideName(IState& state, bool counterparty) const {
    switch (Role(GetSwapRole(state, counterparty))) {
    case Role::Bob:
        return "Maker";
    case Role::Alice:
        return "Taker";
    default:
        return std::string();
    }
}

// Role 0 also comes out as "bob" here, so a caller that must notice a node with no part in the
// trade has to use GetSwapRole or GetTradeSideName.
std::string WorkerCreatorBtcEth::GetSwapRoleName(IState& state, bool counterparty) const {
    return SwapRoleToString(GetSwapRole(state, counterparty));
}

bool WorkerCreatorBtcEth::IsStartTimeoutExpired(IState& state) const {
    return WorkerCreatorCommon().IsStartTimeoutExpired(state);
}

std::array<uint8_t, 4> WorkerCreatorBtcEth::Uint32ToBytes(uint32_t value, bool reverse) const {
    std::array<uint8_t, 4> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Shifting takes the bytes by value, so the result is the same on any processor.
        // 0x01020304 gives 04 03 02 01, and with `reverse` 01 02 03 04.
        bytes[reverse ? 3 - i : i] = uint8_t(value >> (8 * i));
    }
    return bytes;
}

std::vector<uint8_t> WorkerCreatorBtcEth::Uint32ToByteVector(uint32_t value, bool reverse) const {
    const auto bytes = Uint32ToBytes(value, reverse);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool WorkerCreatorBtcEth::IsFromAccountTestnet(IState& state) const {
    IAccount* account = AccountOf(state, GetFromCoin(state));
    if (account == nullptr) {
        // Answering false here would pass off a missing account as one on the main network.
        throw std::runtime_error("invalid account");
    }
    return account->IsTestnet();
}

velkor::core::orders::OrderAsset WorkerCreatorBtcEth::GetTradeAmount(
    IState& state, const std::shared_ptr<velkor::core::coins::Coin>& coin) const {
    const CoinSwap& swap = SwapOf(state);
    const auto& trade = swap.GetTrade();
    if (!trade) {
        throw std::runtime_error("invalid trade");
    }
    const auto& alpha = swap.GetAlphaCoin();
    // Only a match with the alpha coin is tested. A null coin, a coin foreign to the swap, or a
    // swap whose alpha coin is unresolved all lead to the beta asset, so the caller must pass a
    // resolved coin of this swap.
    if (coin && alpha && coin->coin_uid == alpha->coin_uid) {
        return trade->GetAlphaAsset();
    }
    return trade->GetBetaAsset();
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
