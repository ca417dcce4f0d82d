#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "app/utils/WalletRunState.h"
#include "core/IWalletContext.h"
#include "core/accounts/IAccount.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/orders/IOrder.h"
#include "core/private/crypto/Crypto.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/swaps/coinswap/SwapRoadMap.h"
#include "core/trades/ITrade.h"
#include "protocol/coin-swap-action.pb.h"

#include <nlohmann/json.hpp>


// Start, roles, balance checks, swap keys, initialisation and the exchange of the setup data,
// the start and the end of the swap proper, and the error state.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::IAccount;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

namespace {

// The key names of the setup data each side sends, in the order of the messages.
const std::vector<std::string> kAliceRequestKeys = {"wallet-redeem-identity", "wallet-refund-identity", "locktime-1",
                                                    "locktime-2", "locktime-expiration", "secret-hash"};
const std::vector<std::string> kBobResponseKeys = {"wallet-redeem-identity", "wallet-refund-identity"};

constexpr size_t kSecretSize = 32;

using velkor::core::statemachine::swaps::coinswap::Received;

// Whether the identity is one the contracts and the spends can pay: on a BTC-like chain a version-0
// segwit address of the coin's network with a 20-byte program, on an Ethereum chain an address.
bool IsIdentity(IState& state, const std::shared_ptr<velkor::core::coins::Coin>& coin, const nlohmann::json& value) {
    if (!value.is_string() || !coin) {
        return false;
    }
    // On an Ethereum chain an identity is an account address: "0x" and 40 hex digits.
    if (coin->coin_type == velkor::core::coins::CoinType::Ethereum) {
        const auto& text = value.get_ref<const std::string&>();
        return text.size() == 42 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
               velkor::utils::IsPlainHex(text.substr(2));
    }
    const IAccount* account = AccountOf(state, coin);
    if (account == nullptr) {
        return false;
    }
    const auto program =
        WorkerCreatorBtcBtc().GetAddressWitnessProgram(state, coin, value.get<std::string>(), account->IsTestnet());
    return program && program->size() == 20;
}

// Checks the counterparty's identities: its redeem identity on the coin this side gives and its
// refund identity on the coin this side receives. The refusal text when one is unusable.
std::optional<std::string> CheckPeerIdentities(IState& state, const std::string& section) {
    const WorkerCreatorBtcBtc creator;
    const nlohmann::json& data = SwapOf(state).GetCommunication().data;
    if (!IsIdentity(state, creator.GetFromCoin(state), GetJsonValue(data, section, "wallet-redeem-identity")) ||
        !IsIdentity(state, creator.GetToCoin(state), GetJsonValue(data, section, "wallet-refund-identity"))) {
        return std::string("Identity check failed");
    }
    return std::nullopt;
}

// Takes the peer's action and stores its values of the keys (null when absent) in the peer's
// section, then moves on.
bool StoreSetupData(IState& state, const std::string& section, const std::vector<std::string>& keys, const char* action,
                    const char* next) {
    return OrGoTo(state, states::kSetupCommunicationDataError, [&] {
        switch (WorkerCreatorCommon().TakeSetupData(state, section, keys, action)) {
        case Received::None:
            return false;
        case Received::Unreadable:
            return state.SetNextState(states::kSetupCommunicationDataError);
        case Received::Data:
            break;
        }
        SaveAndSignal(state, SwapOf(state));
        return state.SetNextState(next);
    });
}

bool SendSetupData(IState& state, const std::string& section, const std::vector<std::string>& keys, const char* action,
                   const char* next) {
    return WorkerCreatorCommon().SendSetupData(state, section, keys, action, next);
}


}  // namespace

bool btcbtc::SetSwapRoles(IState& state, PairCheck pairAllowed, const velkor::core::swaps::SwapRoadMap& roadMap) {
    return OrGoTo(state, states::kSetErrorState, [&] {
        CoinSwap& swap = SwapOf(state);
        const Context& context = ContextOf(state);
        if (context.wallet == nullptr || !swap.ResolveCoins(context.WalletContext()->GetCoins())) {
            return state.SetNextState(states::kSetErrorState);
        }
        const auto alpha = swap.GetAlphaCoin();
        const auto beta = swap.GetBetaCoin();
        if (!alpha || !beta || !pairAllowed(*alpha, *beta)) {
            return state.SetNextState(states::kSetErrorState);
        }
        if (!AssignSwapRole(state)) {
            return state.SetNextState(states::kSetErrorState);
        }
        const WorkerCreatorBtcEth creator;
        AppendSwapLog(swap, SwapLog::kStepReached, "Swap created, id: " + swap.GetSwapId());
        AppendSwapLog(swap, SwapLog::kStepReached, "Your are " + creator.GetTradeSideName(state, false));
        swap.GetRoadMap() = roadMap;
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kStart);
        SaveAndSignal(state, swap);
        return state.SetNextState(states::kUtcTimeCheck);
    });
}

void btcbtc::EmitSideAction(IState& state, const std::string& suffix) {
    const std::string side = velkor::utils::ToLower(WorkerCreatorBtcEth().GetTradeSideName(state, false));
    HelperOf(state).EmitSendSwapAction(SwapOf(state), side + suffix);
}

bool btcbtc::InitSwap(IState& state, uint32_t locktime1, uint32_t locktime2) {
    return OrGoTo(state, states::kSetupSwapError, [&] {
        const WorkerCreatorBtcEth creator;
        // Either coin may be an Ethereum-side one, whose account is not a BTC-like account.
        IAccount* redeemAccount = coinswap::AccountOf(state, creator.GetToCoin(state));
        if (redeemAccount == nullptr) {
            VLOG_ERROR(velkor::log::Main) << "failed to get redeem account";
            return state.SetNextState(states::kSetupSwapError);
        }
        IAccount* refundAccount = coinswap::AccountOf(state, creator.GetFromCoin(state));
        if (refundAccount == nullptr) {
            VLOG_ERROR(velkor::log::Main) << "failed to get refund account";
            return state.SetNextState(states::kSetupSwapError);
        }
        CoinSwap& swap = SwapOf(state);
        const auto& keys = swap.GetSwapKeys();
        if (!keys.redeem_key || !keys.refund_key) {
            return state.SetNextState(states::kSetupSwapError);
        }
        const std::string redeemIdentity = redeemAccount->GetAddressByKey(*keys.redeem_key->GetKeyData());
        const std::string refundIdentity = refundAccount->GetAddressByKey(*keys.refund_key->GetKeyData());
        if (redeemIdentity.empty() || refundIdentity.empty()) {
            return state.SetNextState(states::kSetupSwapError);
        }
        nlohmann::json& data = swap.GetCommunication().data;
        if (swap.GetRole() == Role::Alice) {
            const int64_t expiration = SwapClock::NowMs() / 1000 + locktime1;
            const auto secret = velkor::core::crypto::RandomBytes(kSecretSize);
            const auto hash = velkor::core::crypto::Sha256(secret);
            SetJsonString(data, "alice", "wallet-redeem-identity", redeemIdentity);
            SetJsonString(data, "alice", "wallet-refund-identity", refundIdentity);
            SetJsonUInt(data, "alice", "locktime-1", locktime1);
            SetJsonUInt(data, "alice", "locktime-2", locktime2);
            SetJsonInt64(data, "alice", "locktime-expiration", expiration);
            SetJsonString(data, "alice", "secret-plain", velkor::utils::ToHex(secret));
            SetJsonString(data, "alice", "secret-hash", velkor::utils::ToHex(velkor::utils::Bytes(hash.begin(), hash.end())));
            // A fresh hash is no other swap's; held so that no peer can name it in another one.
            if (!ClaimSecretHash(state)) {
                return state.SetNextState(states::kSetupSwapError);
            }
        } else {
            SetJsonString(data, "bob", "wallet-redeem-identity", redeemIdentity);
            SetJsonString(data, "bob", "wallet-refund-identity", refundIdentity);
        }
        HelperOf(state).UpdateDatabase(swap);
        return state.SetNextState(swap.IsValid() ? states::kSetupSwapSuccess : states::kSetupSwapError);
    });
}

bool btcbtc::ValidateAliceSetup(IState& state, bool (*locktimesValid)(IState& state)) {
    return OrGoTo(state, states::kSetupCommunicationDataError, [&] {
        if (!locktimesValid(state)) {
            return RefuseSetupData(state, "Locktime check failed");
        }
        // The contract is built from the hash and both identities: a malformed one would
        // lock Bob's coins in a contract nobody can spend as agreed.
        if (!IsHexDigest(GetJsonValue(SwapOf(state).GetCommunication().data, "alice", "secret-hash"))) {
            return RefuseSetupData(state, "Secret hash check failed");
        }
        if (const auto refusal = CheckPeerIdentities(state, "alice")) {
            return RefuseSetupData(state, *refusal);
        }
        // Last, so that only a setup Bob goes on with holds the hash: one another swap of the
        // wallet holds would open two of his contracts with one secret.
        if (!ClaimSecretHash(state)) {
            return RefuseSetupData(state, kSecretHashHeldElsewhere);
        }
        return state.SetNextState(states::kCommunicationDataSendResponse);
    });
}

bool btcbtc::ApproveBobSetup(IState& state) {
    return OrGoTo(state, states::kSetupCommunicationDataError, [&] {
        if (const auto refusal = CheckPeerIdentities(state, "bob")) {
            return RefuseSetupData(state, *refusal);
        }
        CoinSwap& swap = SwapOf(state);
        StateContextHelper& helper = HelperOf(state);
        SendSetupMessage(state, nlohmann::json{{"state", "approved"}}, actions::kCommunicationDataApprove);
        helper.UpdateDatabase(swap);
        return state.SetNextState(states::kCommunicationDataWaitAccept);
    });
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SetSwapRoles() const {
    return [](IState& state) {
        using velkor::core::coins::CoinType;
        const auto btcLikePair = [](const velkor::core::coins::Coin& alpha, const velkor::core::coins::Coin& beta) {
            const CoinType a = alpha.coin_type;
            const CoinType b = beta.coin_type;
            return (a == CoinType::Bitcoin && b == CoinType::Orvelle) || (a == CoinType::Orvelle && b == CoinType::Bitcoin);
        };
        return btcbtc::SetSwapRoles(state, btcLikePair, *WorkerCreatorBtcBtc().InitSwapProgress());
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CheckBalance() const {
    return [](IState& state) { return state.SetNextState(states::kXxxCheckBalance); };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxCheckBalance() const {
    return WorkerCreatorCommon().CheckOwnBalance(actions::kXxxCheckBalance, states::kXxxWaitCheckBalance);
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxWaitCheckBalance() const {
    return WorkerCreatorCommon().WaitPeerBalance(actions::kXxxCheckBalance);
}

WorkerCreator::Handler WorkerCreatorBtcBtc::SwapInit() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        const velkor::config::SwapTimings timings = creator.GetTimings(state);
        return btcbtc::InitSwap(state, timings.btc_btc_locktime_1, timings.btc_btc_locktime_2);
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataSendRequest() const {
    return [](IState& state) {
        return SendSetupData(state, "alice", kAliceRequestKeys, actions::kCommunicationDataRequest,
                             states::kCommunicationDataWaitResponse);
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataWaitRequest() const {
    return [](IState& state) {
        return StoreSetupData(state, "alice", kAliceRequestKeys, actions::kCommunicationDataRequest,
                              states::kCommunicationDataValidateRequest);
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataValidateRequest() const {
    return [](IState& state) {
        return btcbtc::ValidateAliceSetup(state, [](IState& s) { return WorkerCreatorBtcBtc().IsLocktimeValid(s); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataSendResponse() const {
    return [](IState& state) {
        return SendSetupData(state, "bob", kBobResponseKeys, actions::kCommunicationDataResponse,
                             states::kCommunicationDataWaitApprove);
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataWaitResponse() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            // Bob's refusal comes before any answer he might also have sent.
            if (WorkerCreatorBtcBtc().IsStartTimeoutExpired(state) || TakeSetupRefusal(state)) {
                return state.SetNextState(states::kSetupCommunicationDataError);
            }
            return StoreSetupData(state, "bob", kBobResponseKeys, actions::kCommunicationDataResponse,
                                  states::kCommunicationDataValidateResponse);
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::CommunicationDataValidateResponse() const {
    return [](IState& state) { return btcbtc::ApproveBobSetup(state); };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::StartSwap() const {
    return [](IState& state) {
        btcbtc::EmitSideAction(state, "-started");
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kStepReached, "Start swap");
        SaveAndSignal(state, swap);
        return state.SetNextState(states::kXxxStart);
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::EndSwap() const {
    return WorkerCreatorBtcEth().EndSwap();
}

WorkerCreator::Handler WorkerCreatorBtcBtc::ProcessErrorState() const {
    return [](IState& state) {
        IStateMachine* machine = state.GetStateMachine();
        if (machine == nullptr) {
            return false;
        }
        // While locked, the handlers run below record what they learn but cannot move the machine.
        machine->SetLocked(true);
        bool release = false;
        try {
            const WorkerCreatorBtcBtc creator;
            CoinSwap& swap = SwapOf(state);
            const std::string section = creator.GetSwapRoleName(state, false);
            const nlohmann::json& chain = swap.GetBlockchainState().data;
            const LegTransaction fund = LegTransaction::Read(chain, section, LegTransaction::kFund);
            const LegTransaction redeem = LegTransaction::Read(chain, section, LegTransaction::kRedeem);
            const LegTransaction refund = LegTransaction::Read(chain, section, LegTransaction::kRefund);
            const auto run = [machine](const char* name) {
                if (const auto target = machine->GetState(name)) {
                    target->Execute();
                }
            };
            if (redeem.lost_timestamp_ms) {
                // The counterparty spent both contracts: nothing is left to take or to wait for.
                release = true;
            } else if (refund.txid) {
                refund.confirmations ? void(release = true) : run(states::kXxxRefundWaitConfirm);
            } else if (redeem.txid) {
                redeem.confirmations ? void(release = true) : run(states::kXxxRedeemWaitConfirm);
            } else if (!fund.txid) {
                release = true;
            } else if (!fund.confirmations) {
                run(states::kXxxFundWaitConfirm);
            } else {
                // The own contract is funded. What decides is what the chain shows, never what
                // the counterparty said: should the chain show the counterparty's spend of the own
                // contract with the secret, the counterparty's contract is redeemed with it (the
                // only way left, whatever the time). Alice, who holds the secret, redeems Bob's
                // contract once it was found sound while his lock leaves her redeem time to be
                // mined, as her track would. Otherwise the own contract is refunded once its lock
                // time has passed, and until then its spends are watched.
                const std::string counterparty = creator.GetSwapRoleName(state, true);
                const bool theirFund =
                    LegTransaction::Read(chain, counterparty, LegTransaction::kFund).txid.has_value();
                if (theirFund && !creator.IsCounterpartyRedeemShown(state) &&
                    HelperOf(state).CheckInterval(section, "redeem-scan", 60'000, swap)) {
                    try {
                        if (const auto found = creator.FindCounterpartyRedeem(state, 0)) {
                            creator.TakeRedeemSecret(state, *found, found->txid);
                            SaveAndSignal(state, swap);
                        }
                    } catch (...) {
                        LogHandlerFailure(state, std::current_exception());
                    }
                }
                // Read afresh: a redeem found above is recorded with its secret.
                if (theirFund && creator.IsCounterpartyRedeemShown(state)) {
                    run(states::kXxxRedeemSend);
                } else if (swap.GetRole() == Role::Alice && JsonHasKey(chain, counterparty, "fund-verified") &&
                           creator.KnownSecret(state) && creator.IsRedeemTimeLeft(state)) {
                    run(states::kXxxRedeemSend);
                } else if (creator.IsLocktimeExpired(state, swap.GetRole())) {
                    run(states::kXxxRefundSend);
                }
            }
        } catch (...) {
            LogHandlerFailure(state, std::current_exception());
        }
        machine->SetLocked(false);
        return release && state.SetNextState(states::kSwapKeysFree);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
