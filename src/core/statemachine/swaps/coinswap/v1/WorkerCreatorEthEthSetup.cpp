#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/IWalletContext.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/ethereum/aleth/Address.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/orders/IOrder.h"
#include "core/private/crypto/Crypto.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/swaps/coinswap/SwapRoadMap.h"
#include "core/trades/ITrade.h"

#include <nlohmann/json.hpp>

// Start, roles, balance checks, initialisation and the exchange of the setup data of the
// Ethereum/Ethereum swap. The balance-check messages and the moves of the setup data are the same
// for every pair with a hash-time-locked contract on each side and come from the BTC-like pair;
// what differs is the pair of coins accepted, the lock times and the form of an identity.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::IAccount;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

namespace {

constexpr size_t kEthEthSecretSize = 32;

// Whether the value is an address a contract can pay: "0x" and 40 hex digits, not the zero
// address, and with a valid checksum when written in mixed case.
bool IsEthIdentity(const nlohmann::json& value) {
    if (!value.is_string()) {
        return false;
    }
    try {
        dev::toRecipientAddress(value.get<std::string>());
        return true;
    } catch (...) {
        return false;
    }
}

// The counterparty's identities end up in the contracts: its redeem identity is who may take this
// side's contract with the secret, its refund identity pays nothing of this side's. A malformed one
// would lock coins in a contract nobody can spend as agreed, so the setup stops here.
bool AreEthIdentitiesValid(IState& state, const std::string& section) {
    const nlohmann::json& data = SwapOf(state).GetCommunication().data;
    return IsEthIdentity(GetJsonValue(data, section, "wallet-redeem-identity")) &&
           IsEthIdentity(GetJsonValue(data, section, "wallet-refund-identity"));
}

bool IsEthEthPair(const velkor::core::coins::Coin& alpha, const velkor::core::coins::Coin& beta) {
    using velkor::core::coins::CoinType;
    using velkor::core::coins::TokenStandard;
    if (alpha.coin_type != CoinType::Ethereum || beta.coin_type != CoinType::Ethereum) {
        return false;
    }
    const bool alphaToken = alpha.token_standard == TokenStandard::ERC20;
    const bool betaToken = beta.token_standard == TokenStandard::ERC20;
    const bool alphaNative = alpha.token_standard == TokenStandard::None;
    const bool betaNative = beta.token_standard == TokenStandard::None;
    return (alphaNative && betaToken) || (alphaToken && (betaNative || betaToken));
}

}  // namespace

// The balance check, the moves of the setup data, the start and the end announce the same things
// as the BTC-like pair's do.

WorkerCreator::Handler WorkerCreatorEthEth::CheckBalance() const {
    return WorkerCreatorBtcBtc().CheckBalance();
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxCheckBalance() const {
    return WorkerCreatorCommon().CheckOwnBalance(actions::kXxxCheckBalance, states::kXxxWaitCheckBalance);
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxWaitCheckBalance() const {
    return WorkerCreatorCommon().WaitPeerBalance(actions::kXxxCheckBalance);
}

WorkerCreator::Handler WorkerCreatorEthEth::CommunicationDataSendRequest() const {
    return WorkerCreatorBtcBtc().CommunicationDataSendRequest();
}

WorkerCreator::Handler WorkerCreatorEthEth::CommunicationDataWaitRequest() const {
    return WorkerCreatorBtcBtc().CommunicationDataWaitRequest();
}

WorkerCreator::Handler WorkerCreatorEthEth::CommunicationDataSendResponse() const {
    return WorkerCreatorBtcBtc().CommunicationDataSendResponse();
}

WorkerCreator::Handler WorkerCreatorEthEth::CommunicationDataWaitResponse() const {
    return WorkerCreatorBtcBtc().CommunicationDataWaitResponse();
}

WorkerCreator::Handler WorkerCreatorEthEth::StartSwap() const {
    return WorkerCreatorBtcBtc().StartSwap();
}

WorkerCreator::Handler WorkerCreatorEthEth::EndSwap() const {
    return WorkerCreatorBtcBtc().EndSwap();
}

WorkerCreator::Handler WorkerCreatorEthEth::SetSwapRoles() const {
    return [](IState& state) {
        return btcbtc::SetSwapRoles(state, IsEthEthPair, *WorkerCreatorEthEth().InitSwapProgress());
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::SwapInit() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupSwapError, [&state] {
            const WorkerCreatorEthEth creator;
            IAccount* redeemAccount = AccountOf(state, creator.GetToCoin(state));
            if (redeemAccount == nullptr) {
                VLOG_ERROR(velkor::log::Main) << "failed to get redeem account";
                return state.SetNextState(states::kSetupSwapError);
            }
            IAccount* refundAccount = AccountOf(state, creator.GetFromCoin(state));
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
            const int64_t nowSeconds = SwapClock::NowMs() / 1000;
            nlohmann::json& data = swap.GetCommunication().data;
            if (swap.GetRole() == Role::Alice) {
                const velkor::config::SwapTimings timings = creator.GetTimings(state);
                const auto secret = velkor::core::crypto::RandomBytes(kEthEthSecretSize);
                const auto hash = velkor::core::crypto::Sha256(secret);
                SetJsonString(data, "alice", "wallet-redeem-identity", redeemIdentity);
                SetJsonString(data, "alice", "wallet-refund-identity", refundIdentity);
                SetJsonUInt(data, "alice", "locktime-1", timings.eth_eth_locktime_1);
                SetJsonUInt(data, "alice", "locktime-2", timings.eth_eth_locktime_2);
                SetJsonInt64(data, "alice", "locktime-expiration", nowSeconds + timings.eth_eth_locktime_1);
                SetJsonString(data, "alice", "secret-plain", velkor::utils::ToHex(secret));
                SetJsonString(data, "alice", "secret-hash",
                              velkor::utils::ToHex(velkor::utils::Bytes(hash.begin(), hash.end())));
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
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::CommunicationDataValidateRequest() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            if (!WorkerCreatorEthEth().ValidateLocktimes(state)) {
                return RefuseSetupData(state, "Locktime check failed");
            }
            // Bob's contract is built from Alice's hash and identities.
            if (!IsHexDigest(GetJsonValue(SwapOf(state).GetCommunication().data, "alice", "secret-hash"))) {
                return RefuseSetupData(state, "Secret hash check failed");
            }
            if (!AreEthIdentitiesValid(state, "alice")) {
                return RefuseSetupData(state, "Identity check failed");
            }
            // Last, so that only a setup Bob goes on with holds the hash: his redeem address is the
            // same in every swap, so a hash another swap holds would open two of his contracts.
            if (!ClaimSecretHash(state)) {
                return RefuseSetupData(state, kSecretHashHeldElsewhere);
            }
            return state.SetNextState(states::kCommunicationDataSendResponse);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::CommunicationDataValidateResponse() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            if (!AreEthIdentitiesValid(state, "bob")) {
                return RefuseSetupData(state, "Identity check failed");
            }
            CoinSwap& swap = SwapOf(state);
            SendSetupMessage(state, nlohmann::json{{"state", "approved"}}, actions::kCommunicationDataApprove);
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(states::kCommunicationDataWaitAccept);
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
