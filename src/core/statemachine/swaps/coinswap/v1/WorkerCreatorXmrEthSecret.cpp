#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/EthereumAccount.h"
#include "core/coins/Coin.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/web3/RequestTransactionByHash.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <nlohmann/json.hpp>

// Each side learns the other's secret from the contract call that spends the swap: Alice from
// Bob's claim, Bob from Alice's refund. The call ends in the secret; with it and its own share the
// side holds the whole spend key of the shared Monero wallet.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;
namespace web3 = velkor::core::ethereum::web3;
namespace ed25519 = velkor::core::crypto::ed25519;

// The call's part before the secret: the selector of the claim or refund and the swap's words.
std::vector<uint8_t> XmrEthSpendPrefix(IState& state, bool claim) {
    const auto terms = WorkerCreatorXmrEth().BuildNewSwapArguments(state);
    const std::string zero(64, '0');
    auto call = claim ? SharedSwapContract::ClaimCall(terms, zero) : SharedSwapContract::RefundCall(terms, zero);
    call.resize(call.size() - 32);
    return call;
}

// Records the peer's secret S (the call's last 64 hex digits) and the shared wallet's whole spend
// key, but only when that key's public form is the shared wallet's: a key that cannot spend the
// shared wallet is never kept as its key. False, with nothing written, otherwise.
bool XmrEthTakeSecret(IState& state, const char* peer, const char* own, const std::string& secret) {
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& talk = swap.GetCommunication().data;
    const ed25519::Key share = ed25519::KeyFromHex(secret, true);
    const ed25519::Key ownShare = ed25519::KeyFromHex(GetJsonValue(talk, own, "xmr-prv-spend-key").get<std::string>(), false);
    const ed25519::Key whole = ed25519::AddScalars(ownShare, share);
    const std::string shared = GetJsonValue(talk, own, "comm-xmr-pub-spend-key").get<std::string>();
    if (ed25519::KeyToHex(ed25519::ScalarToPoint(whole), false) != velkor::utils::ToLower(shared)) {
        AppendSwapLog(swap, SwapLog::kFailure, "The secret taken from the contract does not spend the shared Monero wallet");
        SaveAndSignal(state, swap);
        return false;
    }
    SetJsonString(talk, peer, "xxx-prv-key", secret);
    SetJsonString(talk, peer, "xmr-prv-spend-key", ed25519::KeyToHex(share, false));
    HelperOf(state).UpdateDatabase(swap);
    SetJsonString(talk, own, "comm-xmr-prv-spend-key", ed25519::KeyToHex(whole, false));
    return true;
}

// What a peer's notice of its confirmed claim or refund names, checked on the chain: deep enough,
// succeeded, sent to the swap contract and this swap's call. The secret, or nothing yet.
std::optional<std::string> XmrEthAnnouncedSecret(IState& state, const std::string& txid, int32_t needed, bool claim) {
    const WorkerCreatorXmrEth creator;
    auto& account = creator.GetXxxAccount(state);
    std::optional<uint256_t> count;
    web3::EthGetTransactionByHash sent;
    web3::TransactionReceiptResponse receipt;
    try {
        count = GetEthTransactionConfirmations(account, txid);
        sent = account.GetObserver()->SendRequestWithTimeout<web3::RequestTransactionByHash>(-1, txid);
        receipt = account.GetObserver()->SendRequestWithTimeout<web3::RequestTransactionReceiptByHash>(-1, txid);
    } catch (...) {
        return std::nullopt;
    }
    if (!count || *count < uint256_t(needed) || !receipt.status || *receipt.status != "0x1") {
        return std::nullopt;
    }
    if (velkor::utils::ToLower(sent.to) != velkor::utils::ToLower(creator.GetSwapContractAddress(state)) ||
        sent.input.size() < 2 + 64) {
        return std::nullopt;
    }
    const std::string input = sent.input.substr(2);
    if (velkor::utils::FromHex(input.substr(0, input.size() - 64)) != XmrEthSpendPrefix(state, claim)) {
        return std::nullopt;
    }
    return input.substr(input.size() - 64);
}

std::string XmrEthSideName(IState& state, bool counterparty) {
    return WorkerCreatorXmrEth().GetTradeSideName(state, counterparty);
}

std::string XmrEthCode(IState& state) {
    const auto coin = WorkerCreatorXmrEth().GetXxxCoin(state);
    return coin ? coin->code : std::string();
}

}  // namespace

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRedeemWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&state] {
            const WorkerCreatorXmrEth creator;
            CoinSwap& swap = SwapOf(state);
            nlohmann::json data;
            switch (ReceiveAction(state, actions::kXmrRedeemSend, data)) {
            case Received::None:
                if (creator.IsSwapTimeout2Expired(state)) {
                    return creator.TurnTo(state, "refund", "refund", states::kXxxRefundSend, "Refunding");
                }
                return HelperOf(state).CheckInterval("alice", "redeem-scan", 300000, swap)
                           ? state.SetNextState(states::kXxxRedeemScan)
                           : false;
            case Received::Unreadable:
                return state.SetNextState(states::kXxxRedeemError);
            case Received::Data:
                break;
            }
            if (!data.is_object() || !JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
                AppendSwapLog(swap, SwapLog::kFailure,
                              XmrEthSideName(state, true) + " " + XmrEthCode(state) + " redeem transaction failed");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxRedeemError);
            }
            const nlohmann::json txid = data.value("redeem-txid", nlohmann::json());
            SetJsonValue(swap.GetBlockchainState().data, "bob", "redeem-txid", txid);
            HelperOf(state).UpdateDatabase(swap);
            creator.GetXxxAccount(state);
            if (!txid.is_string()) {
                return false;
            }
            const auto secret =
                XmrEthAnnouncedSecret(state, txid.get<std::string>(), creator.GetXxxConfirmations(state).redeem, true);
            if (!secret || !XmrEthTakeSecret(state, "bob", "alice", *secret)) {
                return false;
            }
            swap.AddSwapLog(SwapLog(SwapLog::kStepReached,
                                    XmrEthSideName(state, true) + " " + XmrEthCode(state) +
                                        " redeem transaction broadcasted, txid: " + txid.get<std::string>(),
                                    {{"txid", txid.get<std::string>()}}, SwapClock::NowMs()));
            AppendSwapLog(swap, SwapLog::kStepReached, XmrEthSideName(state, false) + " extracted secrets successfully");
            SaveAndSignal(state, swap);
            return state.SetNextState(states::kXxxRedeemSend);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRefundWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXmrRefundError, [&state] {
            const WorkerCreatorXmrEth creator;
            CoinSwap& swap = SwapOf(state);
            nlohmann::json data;
            switch (ReceiveAction(state, actions::kXxxRefundSend, data)) {
            case Received::None:
                // Bob's Monero is back only with Alice's secret: he watches for her refund as long
                // as the swap runs.
                return HelperOf(state).CheckInterval("bob", "refund-scan", 300000, swap)
                           ? state.SetNextState(states::kXmrRefundScan)
                           : false;
            case Received::Unreadable:
                return state.SetNextState(states::kXmrRefundError);
            case Received::Data:
                break;
            }
            if (!data.is_object() || !JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
                AppendSwapLog(swap, SwapLog::kFailure,
                              XmrEthSideName(state, true) + " " + XmrEthCode(state) + " refund transaction failed");
                SaveAndSignal(state, swap);
                return false;
            }
            const nlohmann::json txid = data.value("refund-txid", nlohmann::json());
            SetJsonValue(swap.GetBlockchainState().data, "alice", "refund-txid", txid);
            HelperOf(state).UpdateDatabase(swap);
            creator.GetXxxAccount(state);
            if (!txid.is_string()) {
                return false;
            }
            const auto secret =
                XmrEthAnnouncedSecret(state, txid.get<std::string>(), creator.GetXxxConfirmations(state).refund, false);
            if (!secret || !XmrEthTakeSecret(state, "alice", "bob", *secret)) {
                return false;
            }
            swap.AddSwapLog(SwapLog(SwapLog::kStepReached,
                                    XmrEthSideName(state, true) + " " + XmrEthCode(state) +
                                        " refund transaction broadcasted, txid: " + txid.get<std::string>(),
                                    {{"txid", txid.get<std::string>()}}, SwapClock::NowMs()));
            AppendSwapLog(swap, SwapLog::kStepReached, XmrEthSideName(state, false) + " extracted secrets successfully");
            SaveAndSignal(state, swap);
            return state.SetNextState(states::kXmrRefundSend);
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
