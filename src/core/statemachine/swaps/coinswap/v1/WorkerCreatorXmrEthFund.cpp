#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/coins/Coin.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/Error.h"
#include "core/ethereum/web3/RequestBlockTimestamp.h"
#include "core/ethereum/web3/RequestCallResult.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/ethereum/web3/RequestTxBlockNumberByHash.h"
#include "core/hdwallet/KeyData.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionBuilder.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// The transactions of both sides on the shared swap contract. Alice locks the Ethereum-side asset:
// for ether one "newSwap" that carries the amount; for a token first an asset holder
// ("getSwapAsset"), then the token transfer into it, then "newSwap". She then makes the swap ready,
// or takes the asset back; Bob claims it. Each transaction has a send state that builds, signs and
// broadcasts it (a stuck one again with its nonce at a higher price) and a wait state that follows
// it to its confirmations and reads what it did.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

constexpr int64_t kXmrEthStepIntervalMs = 10000;
constexpr int64_t kXmrEthResendAfterMs = 600000;
constexpr int64_t kXmrEthSendAttempts = 5;
// How long a transaction waits behind a gap in the account's nonces before the gap is filled.
constexpr int64_t kXmrEthNonceGapAfterMs = 60000;

// What the error path sends when a step's transaction is lost, or stuck under its price.
enum class XmrEthErrorPathResend {
    // Nothing: the transaction is waited for as it is.
    Nothing,
    // Whatever the send state sends.
    Any,
    // Only a transaction at a nonce already on record: a replacement at a higher price of one the
    // node holds, or the same call again at the free nonce of one it lost. Of those at most one is
    // mined; a funding call at a new nonce would lock the asset anew (or move the tokens into their
    // holder) in a swap that has failed.
    SameNonce,
};

// One contract transaction of a side: its step and kind names, its two states, the keys of its
// record in the side's chain data and the words of its step log.
struct XmrEthTxStep {
    const char* send_step;
    const char* wait_step;
    const char* kind;
    const char* send_state;
    const char* wait_state;
    const char* error_state;
    const char* txid_key;
    const char* send_time_key;
    const char* broadcast_text;
    // What the error path sends when the transaction is lost or stuck: the machine is locked there
    // and drops the wait state's move back to the send state.
    XmrEthErrorPathResend error_path_resend = XmrEthErrorPathResend::Nothing;
    // What a transaction of this kind records beside its hash, before it is broadcast.
    void (*written)(CoinSwap&, velkor::core::accounts::EthereumAccount&,
                    const velkor::core::transaction::EthBuildResult&) = nullptr;
    // Asked before anything of this kind is broadcast, a new transaction or the same one again:
    // nothing lets it go; a value is what the send state returns instead (a move, or false to wait).
    std::optional<bool> (*may_broadcast)(IState&, velkor::core::accounts::EthereumAccount&) = nullptr;
};

const char* XmrEthOwnSide(const CoinSwap& swap) {
    return swap.GetRole() == velkor::core::swaps::coinswap::Role::Alice ? "alice" : "bob";
}

void XmrEthLog(CoinSwap& swap, int32_t kind, const std::string& text, SwapLog::MetaData meta = {}) {
    swap.AddSwapLog(SwapLog(kind, text, std::move(meta), SwapClock::NowMs()));
}

// "Maker ETH": the own side and the Ethereum-side coin, as the step logs begin.
std::string XmrEthSideAndCoin(IState& state) {
    const WorkerCreatorXmrEth creator;
    const auto coin = creator.GetXxxCoin(state);
    return creator.GetTradeSideName(state, false) + " " + (coin ? coin->code : std::string());
}

// Records the step's transaction as broadcast and moves to its wait state.
bool XmrEthBroadcasted(IState& state, const XmrEthTxStep& step, const std::string& txid) {
    CoinSwap& swap = SwapOf(state);
    const std::string side = XmrEthOwnSide(swap);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    SetJsonString(chain, side, step.txid_key, txid);
    SetJsonInt64(chain, side, step.send_time_key, SwapClock::NowMs());
    XmrEthLog(swap, SwapLog::kStepReached, XmrEthSideAndCoin(state) + step.broadcast_text + txid, {{"txid", txid}});
    SaveAndSignal(state, swap);
    return state.SetNextState(step.wait_state);
}

// Builds, signs and broadcasts the step's transaction, with `adjust` applied to its parameters;
// with `sameNonceOnly` nothing new goes out unless its nonce is one of a transaction on record.
// The signed transaction is on record, and saved, before it goes out. A broadcast whose answer
// never came (a time-out, a lost connection, an error from a node that took it all the same) is
// looked up by its hash first and, while the node does not know it, the same transaction goes
// again: a new one would lock the asset a second time, or pay twice, when the first was taken.
// Only once the account has mined another transaction at its nonce does a new one replace it.
bool XmrEthSendTx(IState& state, const XmrEthTxStep& step,
                  const std::function<void(velkor::core::transaction::EthBuildParams&)>& adjust = nullptr,
                  bool sameNonceOnly = false) {
    const WorkerCreatorXmrEth creator;
    CoinSwap& swap = SwapOf(state);
    StateContextHelper& helper = HelperOf(state);
    const std::string side = XmrEthOwnSide(swap);
    velkor::core::accounts::EthereumAccount* account = nullptr;
    try {
        // A refund or claim is never given up: its pause grows with each new nonce instead.
        const int64_t pause = IsEthWayBack(step.kind)
                                  ? EthWayBackPaceMs(helper.CountAttempts(side, step.send_step, swap),
                                                     kXmrEthSendAttempts, kXmrEthStepIntervalMs, kXmrEthResendAfterMs)
                                  : kXmrEthStepIntervalMs;
        if (!helper.CheckInterval(side, step.send_step, pause, swap)) {
            return false;
        }
        account = &creator.GetXxxAccount(state);
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
        return state.SetNextState(step.error_state);
    }
    // From here a failure is tried again after the interval, without using an attempt.
    try {
        std::optional<std::pair<SentEthTransaction, std::string>> again = GetUnansweredEthBroadcast(side, step.kind, swap);
        if (again) {
            switch (FindUnansweredEthBroadcast(side, step.kind, *account, swap)) {
                case UnansweredEthBroadcast::Held:
                    return XmrEthBroadcasted(state, step, again->first.txid);
                case UnansweredEthBroadcast::Unknown:
                    return false;
                case UnansweredEthBroadcast::Absent:
                    break;
                case UnansweredEthBroadcast::Dropped: {
                    SaveAndSignal(state, swap);
                    again.reset();
                    // A replacement whose nonce went to the transaction it replaced, or to another:
                    // the wait state follows what is left on record.
                    const auto left = swap.GetTransactionData(SentTxInfoKey);
                    if (left && GetLastSentEthTransaction(side, step.kind, *left)) {
                        return state.SetNextState(step.wait_state);
                    }
                    break;
                }
            }
        }
        if (step.may_broadcast != nullptr) {
            if (const auto moved = step.may_broadcast(state, *account)) {
                return *moved;
            }
        }
        if (again) {
            const std::string txid = BroadcastSignedEthTransaction(*account, again->second);
            if (velkor::utils::ToLower(txid) != velkor::utils::ToLower(again->first.txid)) {
                throw std::runtime_error("the node answered another hash: " + txid);
            }
            MarkEthBroadcastAnswered(side, step.kind, swap);
            return XmrEthBroadcasted(state, step, again->first.txid);
        }
        const auto params = creator.BuildXxxTransactionParams(step.kind, state, true);
        if (adjust) {
            adjust(*params);
        }
        const auto built = creator.BuildXxxTransaction(params, state);
        const auto ethBuilt = std::dynamic_pointer_cast<velkor::core::transaction::EthBuildResult>(built);
        if (!ethBuilt || !ethBuilt->GetTransaction()) {
            return false;
        }
        // Only a transaction at a new nonce is a new attempt: of those at one nonce at most one is
        // mined. A replacement of the one the node still holds (its nonce at a higher price), or
        // a send again at the nonce of one the node lost, is the same attempt: refusing it once
        // the attempts are used up would leave a refund or claim stuck under its low price, or
        // never sent again, for good.
        const bool sameAttempt = IsEthNonceSent(side, step.kind, ethBuilt->GetTransaction()->nonce(), swap);
        if (sameNonceOnly && !sameAttempt) {
            return false;
        }
        if (!sameAttempt && !IsEthWayBack(step.kind) &&
            !helper.CheckAttempts(side, step.send_step, kXmrEthSendAttempts, swap)) {
            return state.SetNextState(step.error_state);
        }
        if (step.written != nullptr) {
            step.written(swap, *account, *ethBuilt);
        }
        NoteEthGasPriceCap(step.kind, *account, swap, ethBuilt->GetTransaction()->gasPrice());
        const auto txid = RecordEthBroadcast(side, step.kind, *ethBuilt, swap);
        if (!txid) {
            return false;
        }
        if (!sameAttempt) {
            helper.IncrementAttempts(side, step.send_step, swap);
        }
        SetJsonString(swap.GetBlockchainState().data, side, step.txid_key, *txid);
        helper.UpdateDatabase(swap);
        const auto sent = std::dynamic_pointer_cast<velkor::core::transaction::EthSendResult>(
            account->SendTransaction(built).get());
        if (!sent || sent->HasError()) {
            // Refused, or taken with the answer lost: the next pass looks for it by its hash.
            VLOG_ERROR(velkor::log::Main) << state.GetName() << ": " << (sent ? sent->GetError() : "no send result");
            return false;
        }
        MarkEthBroadcastAnswered(side, step.kind, swap);
        return XmrEthBroadcasted(state, step, *txid);
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
        return false;
    }
}

// Follows the step's transaction: a replacement when it is stuck or gone, a new one when it
// reverted (or where `reverted` moves instead), and `confirmed` with its hash, confirmations and
// receipt once it has enough. Before anything goes out again, a transaction of the step that the
// chain holds as mined with success, although the record no longer waits for it, is taken as the
// step's instead.
bool XmrEthWaitTx(IState& state, const XmrEthTxStep& step, int32_t minConfirmations, const char* failureText,
                  const std::function<bool(const std::string&, const std::string&,
                                           const velkor::core::ethereum::web3::TransactionReceiptResponse&)>& confirmed,
                  const std::function<std::optional<bool>()>& reverted = nullptr) {
    return OrGoTo(state, step.error_state, [&] {
        const WorkerCreatorXmrEth creator;
        CoinSwap& swap = SwapOf(state);
        StateContextHelper& helper = HelperOf(state);
        const std::string side = XmrEthOwnSide(swap);
        if (!helper.CheckInterval(side, step.wait_step, kXmrEthStepIntervalMs, swap)) {
            return false;
        }
        auto& account = creator.GetXxxAccount(state);
        const EthTransactionCheck check =
            CheckEthTransaction(side, step.kind, account, swap, kXmrEthResendAfterMs, EthGasPriceCap(step.kind));
        if (check.changed) {
            SaveAndSignal(state, swap);
        }
        const auto receiptOf = [&account](const std::string& txid)
            -> std::optional<velkor::core::ethereum::web3::TransactionReceiptResponse> {
            try {
                auto receipt = account.GetObserver()
                                   ->SendRequestWithTimeout<velkor::core::ethereum::web3::RequestTransactionReceiptByHash>(
                                       -1, txid);
                return receipt.status ? std::optional(std::move(receipt)) : std::nullopt;
            } catch (...) {
                return std::nullopt;
            }
        };
        // One taken out as lost and mined after all, or mined in place of the one the record
        // follows: sending another would lock the asset, or pay, a second time, and in the error
        // path the step would wait for a call that can no longer be mined. Nothing when none is.
        const auto takeMined = [&]() -> std::optional<bool> {
            const std::string mined = FindSucceededEthTransaction(side, step.kind, account, swap);
            if (mined.empty()) {
                return std::nullopt;
            }
            const auto confirmations = GetEthTransactionConfirmations(account, mined);
            if (!confirmations || *confirmations < uint256_t(minConfirmations)) {
                return false;
            }
            const auto receipt = receiptOf(mined);
            if (!receipt) {
                return false;
            }
            XmrEthLog(swap, SwapLog::kNotice, "Transaction mined after all, txid: " + mined, {{"txid", mined}});
            return confirmed(mined, confirmations->str(), *receipt);
        };
        if (check.resend) {
            if (const auto taken = takeMined()) {
                return *taken;
            }
            if (state.SetNextState(step.send_state)) {
                return true;
            }
            IStateMachine* machine = state.GetStateMachine();
            if (machine == nullptr || !machine->IsLocked()) {
                return false;
            }
            switch (step.error_path_resend) {
                case XmrEthErrorPathResend::Any: {
                    const auto send = machine->GetState(step.send_state);
                    return send ? send->Execute() : false;
                }
                case XmrEthErrorPathResend::SameNonce:
                    return XmrEthSendTx(state, step, nullptr, true);
                case XmrEthErrorPathResend::Nothing:
                    break;
            }
            return false;
        }
        if (check.txid.empty() || check.confirmations < uint256_t(minConfirmations)) {
            if (!check.txid.empty() && check.confirmations == 0 &&
                FillEthNonceGap(side, step.kind, account, swap, kXmrEthNonceGapAfterMs) > 0) {
                SaveAndSignal(state, swap);
            }
            return false;
        }
        const auto receipt = receiptOf(check.txid);
        if (!receipt) {
            return false;
        }
        if (*receipt->status != "0x1") {
            // Reverted: the next send builds a new transaction with a new nonce.
            ArchiveEthTransactions(side, step.kind, swap);
            XmrEthLog(swap, SwapLog::kFailure, failureText);
            SaveAndSignal(state, swap);
            if (const auto taken = takeMined()) {
                return *taken;
            }
            if (reverted) {
                if (const auto moved = reverted()) {
                    return *moved;
                }
            }
            return state.SetNextState(step.send_state);
        }
        return confirmed(check.txid, check.confirmations.str(), *receipt);
    });
}

// What a swap records beside its hash before it is broadcast: its nonce, the call's ninth word (a
// resend keeps it, so that it stays the same swap), and the address that sends it, the swap's owner.
void XmrEthNoteSentSwap(CoinSwap& swap, velkor::core::accounts::EthereumAccount& account,
                        const velkor::core::transaction::EthBuildResult& built) {
    if (!built.GetTransaction() || !built.GetKeyDataGuard() || !*built.GetKeyDataGuard()) {
        throw std::runtime_error("the sent swap has no built transaction");
    }
    const std::string data = velkor::utils::ToHex(built.GetTransaction()->data());
    if (data.size() < 520 + 64) {
        throw std::runtime_error("the sent swap's call is too short");
    }
    nlohmann::json& chain = swap.GetBlockchainState().data;
    SetJsonString(chain, "alice", "fund-swap-nonce", "0x" + data.substr(520));
    SetJsonString(chain, "alice", "fund-wallet-owner-identity",
                  velkor::utils::ToLower(account.GetAddressByKey(*(*built.GetKeyDataGuard())->GetKeyData())));
}

const XmrEthTxStep kXmrEthGetAsset = {"fund-get-asset-send", "fund-get-asset-wait-confirm", "fund-get-asset-tx",
                                      states::kXxxFundGetAssetSend, states::kXxxFundGetAssetWaitConfirm,
                                      states::kXxxFundError, "fund-get-asset-txid", "fund-get-asset-send-timestamp-ms",
                                      " fund get asset transaction broadcast, txid: ",
                                      XmrEthErrorPathResend::SameNonce};
const XmrEthTxStep kXmrEthErc20 = {"fund-erc20-send", "fund-erc20-wait-confirm", "fund-erc20-tx",
                                   states::kXxxFundErc20Send, states::kXxxFundErc20WaitConfirm, states::kXxxFundError,
                                   "fund-erc20-txid", "fund-erc20-send-timestamp-ms",
                                   " fund ERC20 transaction broadcast, txid: ", XmrEthErrorPathResend::SameNonce};
const XmrEthTxStep kXmrEthCreate = {"fund-create-send", "fund-create-wait-confirm", "fund-create-tx",
                                    states::kXxxFundCreateSend, states::kXxxFundCreateWaitConfirm,
                                    states::kXxxFundError, "fund-create-txid", "fund-create-send-timestamp-ms",
                                    " fund create transaction broadcast, txid: ", XmrEthErrorPathResend::SameNonce,
                                    XmrEthNoteSentSwap};

bool XmrEthIsToken(IState& state) {
    const auto coin = WorkerCreatorXmrEth().GetXxxCoin(state);
    return coin && coin->token_standard == velkor::core::coins::TokenStandard::ERC20;
}

int32_t XmrEthFundConfirmations(IState& state) {
    return WorkerCreatorXmrEth().GetXxxConfirmations(state).fund;
}

// The step log of a confirmation, with the count.
void XmrEthLogConfirmed(IState& state, CoinSwap& swap, const char* text, const std::string& count,
                        SwapLog::MetaData meta = {}) {
    XmrEthLog(swap, SwapLog::kStepReached, XmrEthSideAndCoin(state) + text + count, std::move(meta));
}

const XmrEthTxStep kXmrEthSetReady = {"set-ready-send", "set-ready-wait-confirm", "set-ready-tx",
                                      states::kXxxSetReadySend, states::kXxxSetReadyWaitConfirm,
                                      states::kXxxSetReadyError, "set-ready-txid", "set-ready-send-timestamp-ms",
                                      " set ready transaction broadcast, txid: "};
const XmrEthTxStep kXmrEthRefund = {"refund-send", "refund-wait-confirm", "refund-tx", states::kXxxRefundSend,
                                    states::kXxxRefundWaitConfirm, states::kXxxRefundError, "refund-txid",
                                    "refund-send-timestamp-ms", " refund transaction broadcast, txid: ",
                                    XmrEthErrorPathResend::Any};

// Where the contract's windows send Alice while she makes the swap ready: after the second window
// she takes the asset back; after the first Bob may claim, so she watches for his claim; with
// `margin`, also back when less than an hour of the first window is left.
std::optional<bool> XmrEthReadinessWindows(IState& state, bool margin) {
    const WorkerCreatorXmrEth creator;
    if (creator.IsSwapTimeout2Expired(state)) {
        return WorkerCreatorXmrEth().TurnTo(state, roads::kRefund, roadpoints::kRefund,
                                            states::kXxxRefundSend, "Refunding");
    }
    if (creator.IsSwapTimeout1Expired(state)) {
        return WorkerCreatorXmrEth().TurnTo(state, roads::kRedeem, roadpoints::kRedeem,
                                            states::kXxxRedeemScan, "Redeeming");
    }
    if (margin && creator.IsSwapTimeout1MarginExpired(state)) {
        return WorkerCreatorXmrEth().TurnTo(state, roads::kRefund, roadpoints::kRefund,
                                            states::kXxxRefundSend, "Refunding");
    }
    return std::nullopt;
}

// Sets a refused call's hash aside as "<kind>-refused-txid": the side's record then no longer shows
// a call waiting for its confirmations, so the error path goes back to what the contract still
// allows instead of following a call that will never confirm.
void XmrEthSetRefusedAside(IState& state, const char* side, const std::string& kind) {
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const std::string txid = GetJsonString(chain, side, kind + "-txid");
    if (txid.empty()) {
        return;
    }
    SetJsonString(chain, side, kind + "-refused-txid", txid);
    chain[side].erase(kind + "-txid");
    SaveAndSignal(state, swap);
}

constexpr const char* kXmrEthRefusedClaimTimeKey = "redeem-refused-block-timestamp-sec";

// The time stamp of the chain's block `block` (a quantity text or "latest"); nothing when the node
// cannot tell it.
std::optional<uint256_t> XmrEthBlockTime(velkor::core::accounts::EthereumAccount& account, const std::string& block) {
    try {
        return account.GetObserver()->SendRequestWithTimeout<velkor::core::ethereum::web3::RequestBlockTimestamp>(-1,
                                                                                                             block);
    } catch (...) {
        return std::nullopt;
    }
}

// Keeps the time stamp of the block that holds Bob's refused claim: one mined while the chain was
// still before the first window's end was refused as too early, not for good. Without an answer
// from the node nothing is kept, and the refusal counts as final.
void XmrEthNoteRefusedClaimTime(IState& state) {
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    if (chain.contains("bob") && chain["bob"].is_object()) {
        chain["bob"].erase(kXmrEthRefusedClaimTimeKey);
    }
    const std::string txid = GetJsonString(chain, "bob", "redeem-txid");
    if (txid.empty()) {
        return;
    }
    auto& account = WorkerCreatorXmrEth().GetXxxAccount(state);
    std::optional<uint256_t> time;
    try {
        const uint256_t block =
            account.GetObserver()->SendRequestWithTimeout<velkor::core::ethereum::web3::RequestTxBlockNumberByHash>(-1,
                                                                                                               txid);
        if (block > 0) {
            time = XmrEthBlockTime(account, velkor::core::accounts::HexQuantity(
                                                velkor::core::accounts::QuantityToHex(block, 1)));
        }
    } catch (...) {
        time.reset();
    }
    if (time) {
        SetJsonString(chain, "bob", kXmrEthRefusedClaimTimeKey, time->str());
    }
}

// The time stamp of the newest block against which the contract last refused Bob's simulated
// claim. Not final: a node that answers from a lagging block can refuse what the chain allows, and
// the watch for Alice's refund turns Bob to his claim again between the windows.
constexpr const char* kXmrEthRefusedClaimSimulationKey = "redeem-simulation-refused-block-timestamp-sec";

// Whether the swap is ready for Bob's claim by what he checked himself: his verification of Alice's
// readiness, or her own confirmed readiness in a record that holds it.
bool XmrEthReadinessVerified(IState& state) {
    const nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    return HasSetReadySucceeded(state) || (!GetJsonString(chain, "alice", "set-ready-txid").empty() &&
                                           !GetJsonString(chain, "alice", "set-ready-tx-confirmations").empty());
}

// A window of the swap as the contract answered it, under "alice" in the chain data; nothing when
// it is missing or no decimal number.
std::optional<uint256_t> XmrEthWindowOnRecord(IState& state, const char* key) {
    const std::string text = GetJsonString(SwapOf(state).GetBlockchainState().data, "alice", key);
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return uint256_t(text);
}

// Bob's claim carries his secret in its call data. Mined while the contract refuses it, it would
// show Alice the secret while she may still take her asset back, and she would sweep his XMR as
// well. Nothing goes out unless the contract takes the claim now: the swap made ready (a readiness
// Bob verified) or the chain's newest block at or past the first window's end, and a quarter of
// the second window still ahead of that block; and the claim, simulated against the newest block,
// goes through. Only then does the secret reach the node at all, when Alice can no longer refund
// with it, and early enough that a claim mined some blocks later still lands inside the window.
// While the chain is still early the claim waits, whatever Bob's clock says. Inside the last
// quarter nothing goes out any more, neither a new claim nor one sent again or replaced: a claim
// already sent is followed to its end, and without one, or once the chain has passed the second
// window, or when the contract refuses the simulated claim (Alice may have refunded first), Bob
// watches for her refund.
std::optional<bool> XmrEthClaimMayGo(IState& state, velkor::core::accounts::EthereumAccount& account) {
    const WorkerCreatorXmrEth creator;
    CoinSwap& swap = SwapOf(state);
    const auto latest = XmrEthBlockTime(account, "latest");
    const auto first = XmrEthWindowOnRecord(state, "fund-swap-timeout-1-sec");
    const auto second = XmrEthWindowOnRecord(state, "fund-swap-timeout-2-sec");
    if (!latest || !first || !second) {
        return false;
    }
    const auto refused = [&](const std::string& why) {
        nlohmann::json& chain = swap.GetBlockchainState().data;
        // Logged once: the watch may bring Bob back to a claim the contract still refuses.
        if (GetJsonString(chain, "bob", kXmrEthRefusedClaimSimulationKey).empty()) {
            XmrEthLog(swap, SwapLog::kFailure, XmrEthSideAndCoin(state) + " redeem transaction not sent: " + why);
        }
        SetJsonString(chain, "bob", kXmrEthRefusedClaimSimulationKey, latest->str());
        SaveAndSignal(state, swap);
        return creator.TurnTo(state, roads::kRefund, roadpoints::kRefund, states::kXmrRefundScan, "Refunding");
    };
    if (*latest >= *second) {
        return refused("the claim window is over on the chain");
    }
    if (*latest + WorkerCreatorXmrEth::ClaimMarginSec(*first, *second) >= *second) {
        const auto sent = swap.GetTransactionData(SentTxInfoKey);
        if (sent && GetLastSentEthTransaction("bob", "redeem-tx", *sent)) {
            return state.SetNextState(states::kXmrRedeemWaitConfirm);
        }
        return refused("less than a quarter of the claim window is left on the chain");
    }
    if (*latest < *first && !XmrEthReadinessVerified(state)) {
        return false;
    }
    const auto params = creator.BuildXxxTransactionParams("redeem-tx", state, false);
    const auto guard = account.GetKeyData(velkor::core::coins::CategoryIndexType::Receive);
    if (!params->to || !params->data || !params->gas_limit || !guard || !guard->GetKeyData()) {
        return false;
    }
    const std::string from = account.GetAddressByKey(*guard->GetKeyData());
    try {
        account.GetObserver()->SendRequestWithTimeout<velkor::core::ethereum::web3::RequestCallResult>(
            -1, from, "0x" + velkor::utils::ToHex(std::vector<uint8_t>(params->to->begin(), params->to->end())),
            velkor::core::accounts::HexQuantity(velkor::core::accounts::QuantityToHex(*params->gas_limit, 1)), "0x0",
            "0x" + velkor::utils::ToHex(*params->data), "latest");
    } catch (const velkor::core::Error& error) {
        if (velkor::core::ethereum::web3::IsCallRefusal(error.message)) {
            return refused("the contract refuses it (" + error.message + ")");
        }
        // The node could not be asked: nothing goes out this time.
        return false;
    }
    return std::nullopt;
}

const XmrEthTxStep kXmrEthClaim = {"redeem-send", "redeem-wait-confirm", "redeem-tx", states::kXmrRedeemSend,
                                   states::kXmrRedeemWaitConfirm, states::kXmrRedeemError, "redeem-txid",
                                   "redeem-send-timestamp-ms", " redeem transaction broadcast, txid: ",
                                   XmrEthErrorPathResend::Any, nullptr, XmrEthClaimMayGo};

// Records a confirmed contract call of the side, tells the peer and moves on.
bool XmrEthConfirmed(IState& state, const char* side, const char* prefix, const std::string& txid,
                     const std::string& count, const char* action, const char* text, const char* next) {
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const std::string key(prefix);
    SetJsonString(chain, side, key + "-txid", txid);
    SetJsonString(chain, side, key + "-tx-confirmations", count);
    SetJsonInt64(chain, side, key + "-confirm-timestamp-ms", SwapClock::NowMs());
    HelperOf(state).UpdateDatabase(swap);
    // The peer finds this call on the chain by itself as well, and may have ended its swap by then:
    // an end here does not wait for its acknowledgement.
    HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "success"}, {key + "-txid", txid}}, action, swap, true);
    XmrEthLogConfirmed(state, swap, text, count);
    SaveAndSignal(state, swap);
    return state.SetNextState(next);
}

}  // namespace

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFund() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const bool token = XmrEthIsToken(state);
            WorkerCreatorXmrEth().UpdateSwapProgress(state, roads::kRedeem,
                                                     token ? roadpoints::kGetAsset : roadpoints::kFund);
            SaveAndSignal(state, SwapOf(state));
            return state.SetNextState(token ? states::kXxxFundGetAssetSend : states::kXxxFundCreateSend);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundGetAssetSend() const {
    return [](IState& state) { return XmrEthSendTx(state, kXmrEthGetAsset); };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundErc20Send() const {
    return [](IState& state) { return XmrEthSendTx(state, kXmrEthErc20); };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundCreateSend() const {
    return [](IState& state) { return XmrEthSendTx(state, kXmrEthCreate); };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundGetAssetWaitConfirm() const {
    return [](IState& state) {
        return XmrEthWaitTx(
            state, kXmrEthGetAsset, XmrEthFundConfirmations(state), "Fund get asset transaction failed",
            [&state](const std::string& txid, const std::string& count,
                     const velkor::core::ethereum::web3::TransactionReceiptResponse& receipt) {
                if (!receipt.logs || receipt.logs->size() != 1 || !(*receipt.logs)[0].topics ||
                    (*receipt.logs)[0].topics->size() != 2 || (*(*receipt.logs)[0].topics)[1].size() != 66) {
                    return state.SetNextState(states::kXxxFundError);
                }
                CoinSwap& swap = SwapOf(state);
                nlohmann::json& chain = swap.GetBlockchainState().data;
                SetJsonString(chain, "alice", "fund-get-asset-txid", txid);
                SetJsonString(chain, "alice", "fund-get-asset-tx-confirmations", count);
                SetJsonString(chain, "alice", "fund-swap-asset-address", "0x" + (*(*receipt.logs)[0].topics)[1].substr(26));
                SetJsonInt64(chain, "alice", "fund-get-asset-confirm-timestamp-ms", SwapClock::NowMs());
                XmrEthLogConfirmed(state, swap, " fund get asset transaction confirmed, confirmations count: ", count);
                WorkerCreatorXmrEth().UpdateSwapProgress(state, roads::kRedeem, roadpoints::kTransferErc20);
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxFundErc20Send);
            });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundErc20WaitConfirm() const {
    return [](IState& state) {
        return XmrEthWaitTx(state, kXmrEthErc20, XmrEthFundConfirmations(state), "Fund ERC20 transaction failed",
                            [&state](const std::string& txid, const std::string& count,
                                     const velkor::core::ethereum::web3::TransactionReceiptResponse&) {
                                CoinSwap& swap = SwapOf(state);
                                nlohmann::json& chain = swap.GetBlockchainState().data;
                                SetJsonString(chain, "alice", "fund-erc20-txid", txid);
                                SetJsonString(chain, "alice", "fund-erc20-tx-confirmations", count);
                                SetJsonInt64(chain, "alice", "fund-erc20-confirm-timestamp-ms", SwapClock::NowMs());
                                XmrEthLogConfirmed(state, swap, " fund ERC20 transaction confirmed, confirmations count: ",
                                                   count);
                                WorkerCreatorXmrEth().UpdateSwapProgress(state, roads::kRedeem,
                                                                         roadpoints::kFund);
                                SaveAndSignal(state, swap);
                                return state.SetNextState(states::kXxxFundCreateSend);
                            });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundCreateWaitConfirm() const {
    return [](IState& state) {
        return XmrEthWaitTx(
            state, kXmrEthCreate, XmrEthFundConfirmations(state), "Fund create transaction failed",
            [&state](const std::string& txid, const std::string& count,
                     const velkor::core::ethereum::web3::TransactionReceiptResponse& receipt) {
                CoinSwap& swap = SwapOf(state);
                const bool shaped = receipt.logs && receipt.logs->size() == 1 && (*receipt.logs)[0].data &&
                                    (*receipt.logs)[0].data->size() == 194 && (*receipt.logs)[0].topics &&
                                    (*receipt.logs)[0].topics->size() == 2;
                if (!shaped) {
                    HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "failed"}}, actions::kXxxFundSend, swap);
                    return state.SetNextState(states::kXxxFundError);
                }
                const auto& log = (*receipt.logs)[0];
                const std::string swapId = (*log.topics)[1];
                const uint256_t timeout1("0x" + log.data->substr(2 + 64, 64));
                const uint256_t timeout2("0x" + log.data->substr(2 + 128, 64));
                nlohmann::json& chain = swap.GetBlockchainState().data;
                SetJsonString(chain, "alice", "fund-create-txid", txid);
                SetJsonString(chain, "alice", "fund-create-tx-confirmations", count);
                SetJsonString(chain, "alice", "fund-swap-id", swapId);
                SetJsonString(chain, "alice", "fund-swap-timeout-1-sec", timeout1.str());
                SetJsonString(chain, "alice", "fund-swap-timeout-2-sec", timeout2.str());
                SetJsonInt64(chain, "alice", "fund-create-confirm-timestamp-ms", SwapClock::NowMs());
                XmrEthLogConfirmed(state, swap, " fund create transaction confirmed, confirmations count: ", count,
                                   {{"contract swap id", swapId}});
                SaveAndSignal(state, swap);
                nlohmann::json message = {{"status", "success"}};
                for (const char* key : {"fund-create-txid", "fund-swap-id", "fund-swap-timeout-1-sec",
                                        "fund-swap-timeout-2-sec", "fund-swap-nonce", "fund-wallet-owner-identity"}) {
                    message[key] = GetJsonValue(chain, "alice", key);
                }
                if (XmrEthIsToken(state)) {
                    message["fund-swap-asset-address"] = GetJsonValue(chain, "alice", "fund-swap-asset-address");
                    message["fund-erc20-txid"] = GetJsonValue(chain, "alice", "fund-erc20-txid");
                }
                // Not once this swap has ended: Bob, told of a funding Alice has taken back by then,
                // would only lock his XMR in a swap that is over.
                HelperOf(state).PeerTwoPeerSend(message, actions::kXxxFundSend, swap, true);
                HelperOf(state).UpdateDatabase(swap);
                return state.SetNextState(states::kXxxFundWaitVerify);
            });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Readiness: Alice lets Bob claim once his Monero lock is verified.

WorkerCreator::Handler WorkerCreatorXmrEth::XxxSetReadySend() const {
    return [](IState& state) {
        const auto moved = OrGoTo(state, states::kXxxSetReadyError, [&state]() -> bool {
            const auto turned = XmrEthReadinessWindows(state, true);
            return turned ? *turned : XmrEthSendTx(state, kXmrEthSetReady);
        });
        return moved;
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxSetReadyWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxSetReadyError, [&state] {
            if (const auto turned = XmrEthReadinessWindows(state, false)) {
                return *turned;
            }
            return XmrEthWaitTx(state, kXmrEthSetReady, XmrEthFundConfirmations(state), "Set ready transaction failed",
                                [&state](const std::string& txid, const std::string& count,
                                         const velkor::core::ethereum::web3::TransactionReceiptResponse&) {
                                    return XmrEthConfirmed(state, "alice", "set-ready", txid, count,
                                                           actions::kXxxSetReadySend,
                                                           " set ready transaction confirmed, confirmations count: ",
                                                           states::kXxxSetReadySuccess);
                                });
        });
    };
}

// Alice's refund: before readiness and the first window's end, or after the second.

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRefundSend() const {
    return [](IState& state) {
        return XmrEthSendTx(state, kXmrEthRefund, [&state](velkor::core::transaction::EthBuildParams& params) {
            // Before the second window ends Bob could still claim: the refund may pay more to go first.
            if (!WorkerCreatorXmrEth().IsSwapTimeout2Expired(state)) {
                params.SetHighGasPriceCap(1);
            }
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRefundWaitConfirm() const {
    return [](IState& state) {
        const WorkerCreatorXmrEth creator;
        return XmrEthWaitTx(
            state, kXmrEthRefund, creator.GetXxxConfirmations(state).refund, "Refund transaction failed",
            [&state](const std::string& txid, const std::string& count,
                     const velkor::core::ethereum::web3::TransactionReceiptResponse&) {
                return XmrEthConfirmed(state, "alice", "refund", txid, count, actions::kXxxRefundSend,
                                       " refund transaction confirmed, confirmations count: ", states::kXxxRefundSuccess);
            },
            [&state]() -> std::optional<bool> {
                XmrEthSetRefusedAside(state, "alice", "refund");
                // Refused once the first window is over: until the second ends the contract lets
                // only Bob's claim through, and after it a refund fails only because he claimed.
                // Alice watches for his claim, which turns her back to the refund at the second
                // window's end; sending the refund again would only be refused until her attempts
                // ran out and left the asset locked.
                if (WorkerCreatorXmrEth().IsSwapTimeout1Expired(state)) {
                    return WorkerCreatorXmrEth().TurnTo(state, roads::kRedeem, roadpoints::kRedeem,
                                                        states::kXxxRedeemScan, "Redeeming");
                }
                return std::nullopt;
            });
    };
}

// Bob's claim, with his secret, once the swap is ready or the first window over.

bool WorkerCreatorXmrEth::MayClaimWithoutReadiness(IState& state) const {
    const nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    if (GetJsonString(chain, "bob", "redeem-refused-txid").empty()) {
        return true;
    }
    const std::string refusedAt = GetJsonString(chain, "bob", kXmrEthRefusedClaimTimeKey);
    const std::string window = GetJsonString(chain, "alice", "fund-swap-timeout-1-sec");
    if (refusedAt.empty() || window.empty() ||
        refusedAt.find_first_not_of("0123456789") != std::string::npos ||
        window.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const uint256_t first(window);
    if (uint256_t(refusedAt) >= first) {
        return false;
    }
    // Refused as too early: the same claim is no longer early once the chain has passed the window.
    const auto now = XmrEthBlockTime(GetXxxAccount(state), "latest");
    return now && *now >= first;
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRedeemSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXmrRedeemError, [&state] {
            if (WorkerCreatorXmrEth().IsSwapTimeout2Expired(state)) {
                return WorkerCreatorXmrEth().TurnTo(state, roads::kRefund, roadpoints::kRefund,
                                                    states::kXmrRefundScan, "Refunding");
            }
            // A contract Alice refunded holds nothing to claim: her refund shows what takes Bob's
            // Monero back.
            if (const auto turned = WorkerCreatorXmrEth().TurnBobByRefund(state, true)) {
                return *turned;
            }
            // It pays up to the higher price cap, to be mined in the next blocks: once past the
            // margin it is no longer replaced.
            return XmrEthSendTx(state, kXmrEthClaim, [](velkor::core::transaction::EthBuildParams& params) {
                params.SetHighGasPriceCap(1);
            });
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRedeemWaitConfirm() const {
    return [](IState& state) {
        const WorkerCreatorXmrEth creator;
        return XmrEthWaitTx(
            state, kXmrEthClaim, creator.GetXxxConfirmations(state).redeem, "Redeem transaction failed",
            [&state](const std::string& txid, const std::string& count,
                     const velkor::core::ethereum::web3::TransactionReceiptResponse&) {
                return XmrEthConfirmed(state, "bob", "redeem", txid, count, actions::kXmrRedeemSend,
                                       " redeem transaction confirmed, confirmations count: ", states::kXmrRedeemSuccess);
            },
            [&state]() -> std::optional<bool> {
                XmrEthNoteRefusedClaimTime(state);
                XmrEthSetRefusedAside(state, "bob", "redeem");
                const WorkerCreatorXmrEth creator;
                if (creator.IsSwapTimeout1MarginExpired(state) || creator.IsSwapTimeout1Expired(state) ||
                    creator.IsSwapTimeout2Expired(state)) {
                    return WorkerCreatorXmrEth().TurnTo(state, roads::kRefund, roadpoints::kRefund,
                                                        states::kXmrRefundScan, "Refunding");
                }
                return std::nullopt;
            });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
