#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include "app/utils/TextUtils.h"
#include "core/accounts/EthereumAccount.h"
#include "core/coins/Coin.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/etherscan/RequestEthHistoryResult.h"
#include "core/ethereum/web3/RequestBlockNumberResult.h"
#include "core/ethereum/web3/RequestContractLogs.h"
#include "core/ethereum/web3/RequestTxBlockNumberByHash.h"
#include "core/ethereum/web3/RequestTransactionByHash.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/PeerClaim.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <nlohmann/json.hpp>

#include <functional>

// Each side watches for the peer's calls of the swap contract, from the peer's notice or on the
// chain: Bob for Alice's readiness, in her history, which lets him claim; each side for the call
// that spends the swap, in the contract's logs of the swap, which reveals the peer's secret: Alice
// from Bob's claim, Bob from Alice's refund. The call ends in the secret; with it and its own share
// the side holds the whole spend key of the shared Monero wallet.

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

// The shared wallet's whole spend key made of this side's share and the peer's secret S (64 hex
// digits, the byte order of the contract call's word), when its public form is the shared wallet's:
// a secret that cannot spend the shared wallet (another swap's, this side's own, or no key at all)
// gives nothing.
// The side's own keys missing from its record throw.
std::optional<ed25519::Key> XmrEthWholeSpendKey(IState& state, const char* own, const std::string& secret) {
    const nlohmann::json& talk = SwapOf(state).GetCommunication().data;
    const ed25519::Key ownShare =
        ed25519::KeyFromHex(GetJsonValue(talk, own, "xmr-prv-spend-key").get<std::string>(), false);
    const std::string shared = GetJsonValue(talk, own, "comm-xmr-pub-spend-key").get<std::string>();
    try {
        const ed25519::Key whole = ed25519::AddScalars(ownShare, ed25519::KeyFromHex(secret, true));
        if (ed25519::KeyToHex(ed25519::ScalarToPoint(whole), false) == velkor::utils::ToLower(shared)) {
            return whole;
        }
    } catch (...) {
        // Not a key: no spend key either.
    }
    return std::nullopt;
}

// Records the peer's secret S (the call's last 64 hex digits) and the shared wallet's whole spend
// key, but only when that key's public form is the shared wallet's: a key that cannot spend the
// shared wallet is never kept as its key. False, with nothing written, otherwise.
bool XmrEthTakeSecret(IState& state, const char* peer, const char* own, const std::string& secret) {
    CoinSwap& swap = SwapOf(state);
    const auto whole = XmrEthWholeSpendKey(state, own, secret);
    if (!whole) {
        AppendSwapLog(swap, SwapLog::kFailure, "The secret taken from the contract does not spend the shared Monero wallet");
        SaveAndSignal(state, swap);
        return false;
    }
    nlohmann::json& talk = swap.GetCommunication().data;
    SetJsonString(talk, peer, "xxx-prv-key", secret);
    SetJsonString(talk, peer, "xmr-prv-spend-key", ed25519::KeyToHex(ed25519::KeyFromHex(secret, true), false));
    HelperOf(state).UpdateDatabase(swap);
    SetJsonString(talk, own, "comm-xmr-prv-spend-key", ed25519::KeyToHex(*whole, false));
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

// Looks through the address's history, newest first and 50 blocks at a time, for its call of the
// swap contract that `match` accepts: its hash and what `match` made of its input. The scan stops
// at a transaction older than `earliestMs` and at the block of the swap's funding, below which no
// call of this swap can be: an address without older history is not followed back to the chain's
// first block.
std::optional<std::pair<std::string, std::string>> XmrEthScanHistory(
    velkor::core::accounts::EthereumAccount& account, int64_t earliestMs, const std::string& address,
    const std::string& recipient, const uint256_t& lowest,
    const std::function<std::optional<std::string>(const std::string&)>& match) {
    auto* observer = account.GetObserver();
    uint256_t end = observer->SendRequestWithTimeout<web3::RequestBlockNumberResult>(-1);
    while (true) {
        const uint256_t start = end >= 50 ? end - 50 : uint256_t(0);
        const auto history =
            observer->SendRequestWithTimeout<velkor::core::ethereum::etherscan::RequestEthHistoryResult>(10000, address,
                                                                                                      start, end);
        for (auto it = history.rbegin(); it != history.rend(); ++it) {
            if (!it->timeStamp.empty() && std::stoll(it->timeStamp) * 1000 < earliestMs) {
                return std::nullopt;
            }
            if (velkor::utils::ToLower(it->to) != recipient) {
                continue;
            }
            if (const auto matched = match(it->input.rfind("0x", 0) == 0 ? it->input.substr(2) : it->input)) {
                return std::make_pair(it->hash, *matched);
            }
        }
        if (end <= 50 || start <= lowest) {
            return std::nullopt;
        }
        end -= 50;
    }
}

// A claim or refund of this swap: the prefix, then the secret, which is what it yields.
std::function<std::optional<std::string>(const std::string&)> XmrEthSpendMatch(const std::vector<uint8_t>& prefix) {
    return [prefix](const std::string& input) -> std::optional<std::string> {
        if (input.size() <= 713 - 2 || velkor::utils::FromHex(input.substr(0, input.size() - 64)) != prefix) {
            return std::nullopt;
        }
        return input.substr(input.size() - 64);
    };
}

// The block of Alice's funding of the swap, where a scan for its calls may stop; 0 when unknown.
uint256_t XmrEthFundingBlock(IState& state, velkor::core::accounts::EthereumAccount& account) {
    const std::string txid = GetJsonString(SwapOf(state).GetBlockchainState().data, "alice", "fund-create-txid");
    if (txid.empty()) {
        return 0;
    }
    try {
        return account.GetObserver()->SendRequestWithTimeout<web3::RequestTxBlockNumberByHash>(-1, txid);
    } catch (...) {
        return 0;
    }
}

// The peer's claim (Alice) or refund (Bob) of this swap found in the contract's own logs of the
// swap, newest first: the hash and secret of the first whose secret makes the shared wallet's
// spend key whole with this side's share. The contract takes either call from any sender with the
// secret, so the caller's history alone can miss it. The secret is the last word of the call when
// the transaction calls the contract with this swap's words; for a call made through another
// contract, the log's single data word. A failed request throws.
std::optional<std::pair<std::string, std::string>> XmrEthScanContractLogs(
    IState& state, velkor::core::accounts::EthereumAccount& account, const std::string& swapId, bool claim) {
    const WorkerCreatorXmrEth creator;
    const std::string contract = velkor::utils::ToLower(creator.GetSwapContractAddress(state));
    auto* observer = account.GetObserver();
    const auto logs = observer->SendRequestWithTimeout<web3::RequestContractLogs>(
        10000, contract, swapId, XmrEthFundingBlock(state, account));
    const auto match = XmrEthSpendMatch(XmrEthSpendPrefix(state, claim));
    const char* own = claim ? "alice" : "bob";
    for (auto it = logs.rbegin(); it != logs.rend(); ++it) {
        if (it->removed.value_or(false) || velkor::utils::ToLower(it->address.value_or("")) != contract ||
            !it->topics || it->topics->size() < 2 || velkor::utils::ToLower((*it->topics)[1]) != swapId) {
            continue;
        }
        const auto sent = observer->SendRequestWithTimeout<web3::RequestTransactionByHash>(-1, it->transactionHash);
        std::optional<std::string> secret;
        if (velkor::utils::ToLower(sent.to) == contract) {
            secret = match(sent.input.rfind("0x", 0) == 0 ? sent.input.substr(2) : sent.input);
        }
        if (!secret && it->data && it->data->size() == 2 + 64) {
            secret = velkor::utils::ToLower(it->data->substr(2));
        }
        if (secret && XmrEthWholeSpendKey(state, own, *secret)) {
            return std::make_pair(it->transactionHash, *secret);
        }
    }
    return std::nullopt;
}

// A scan for the peer's claim (Alice) or refund (Bob) of this swap, with the found call's
// confirmations and receipt status: the hash and secret of a call deep enough that succeeded,
// `failed` set for one that did not; nothing (and `failed` clear) while none is found or it is not
// yet deep enough. The contract's logs are read first; the caller's history (bob's stated address
// for a claim, alice's funding address for a refund) only when the node could not answer for them.
std::optional<std::pair<std::string, std::string>> XmrEthScanSpend(IState& state, bool claim, int32_t needed,
                                                                   bool& failed, bool& pending) {
    const WorkerCreatorXmrEth creator;
    auto& account = creator.GetXxxAccount(state);
    CoinSwap& swap = SwapOf(state);
    const std::string swapId =
        velkor::utils::ToLower(GetJsonString(swap.GetBlockchainState().data, "alice", "fund-swap-id"));
    std::optional<std::pair<std::string, std::string>> found;
    bool logsRead = false;
    if (!swapId.empty()) {
        try {
            found = XmrEthScanContractLogs(state, account, swapId, claim);
            logsRead = true;
        } catch (...) {
            LogHandlerFailure(state, std::current_exception());
        }
    }
    if (!found && !logsRead) {
        int64_t earliest = 0;
        if (const auto start = swap.GetCommonData("start-timestamp-ms")) {
            JsonNumberToInt64(*start, earliest);
        }
        const std::string address =
            claim ? GetJsonString(swap.GetCommunication().data, "bob", "wallet-redeem-identity")
                  : GetJsonString(swap.GetBlockchainState().data, "alice", "fund-wallet-owner-identity");
        try {
            found = XmrEthScanHistory(account, earliest, address,
                                      velkor::utils::ToLower(creator.GetSwapContractAddress(state)),
                                      XmrEthFundingBlock(state, account),
                                      XmrEthSpendMatch(XmrEthSpendPrefix(state, claim)));
        } catch (...) {
            LogHandlerFailure(state, std::current_exception());
            found.reset();
        }
    }
    if (!found) {
        return std::nullopt;
    }
    std::optional<uint256_t> count;
    web3::TransactionReceiptResponse receipt;
    try {
        count = GetEthTransactionConfirmations(account, found->first);
        receipt = account.GetObserver()->SendRequestWithTimeout<web3::RequestTransactionReceiptByHash>(-1, found->first);
    } catch (...) {
        pending = true;
        return std::nullopt;
    }
    if (!count || !receipt.status || *count < uint256_t(needed)) {
        pending = true;
        return std::nullopt;
    }
    if (*receipt.status != "0x1") {
        failed = true;
        return std::nullopt;
    }
    return found;
}

std::string XmrEthSideName(IState& state, bool counterparty) {
    return WorkerCreatorXmrEth().GetTradeSideName(state, counterparty);
}

std::string XmrEthCode(IState& state) {
    const auto coin = WorkerCreatorXmrEth().GetXxxCoin(state);
    return coin ? coin->code : std::string();
}

// Logs the peer's call (after the scan's note when a scan found it) and the secret taken, saves
// and moves on.
bool XmrEthSecretTaken(IState& state, const std::string& txid, const char* call, const char* scanNote,
                       const char* next) {
    CoinSwap& swap = SwapOf(state);
    if (scanNote != nullptr) {
        AppendSwapLog(swap, SwapLog::kNotice, scanNote);
    }
    swap.AddSwapLog(SwapLog(SwapLog::kStepReached,
                            XmrEthSideName(state, true) + " " + XmrEthCode(state) + call + txid, {{"txid", txid}},
                            SwapClock::NowMs()));
    AppendSwapLog(swap, SwapLog::kStepReached, XmrEthSideName(state, false) + " extracted secrets successfully");
    SaveAndSignal(state, swap);
    return state.SetNextState(next);
}

}  // namespace

std::optional<bool> WorkerCreatorXmrEth::IsRefundOnChain(IState& state) const {
    // Without the swap's id on record nothing of it was funded, so nothing of it was refunded.
    if (GetJsonString(SwapOf(state).GetBlockchainState().data, "alice", "fund-swap-id").empty()) {
        return false;
    }
    bool failed = false;
    bool pending = false;
    if (XmrEthScanSpend(state, false, 0, failed, pending)) {
        return true;
    }
    // A call found whose depth or receipt could not be read is told on a later look; a reverted
    // one refunded nothing.
    return pending ? std::nullopt : std::optional<bool>(false);
}

namespace {

// What one side watches for once the swap may be spent: Alice Bob's claim, Bob Alice's refund.
// Either call ends in the peer's secret, which makes the shared Monero wallet's spend key whole.
struct XmrEthSpendWatch {
    bool claim;                 // Alice watching for Bob's claim, else Bob for Alice's refund
    const char* own;            // this side's section
    const char* peer;           // the peer's section
    const char* action;         // the peer's notice of its confirmed call
    const char* txid_key;       // where the call's hash is kept, under the peer's section
    const char* step;           // the interval's step name of the scan
    const char* scan_state;
    const char* wait_state;
    const char* sweep_state;    // where the taken secret leads
    const char* error_state;
    const char* call_text;      // the step log of the peer's call, before its hash
    const char* failed_text;    // the failure log of a notice that is no success, after the coin
    bool failure_is_error;      // whether such a notice ends the phase in its error state
    bool refund_at_window_2;    // whether nothing found by the second window's end turns to the refund
    bool claim_between_windows; // whether a scan that found nothing turns to the claim between the windows
};

const XmrEthSpendWatch kXmrEthClaimWatch = {.claim = true,
                                           .own = "alice",
                                           .peer = "bob",
                                           .action = actions::kXmrRedeemSend,
                                           .txid_key = "redeem-txid",
                                           .step = "redeem-scan",
                                           .scan_state = states::kXxxRedeemScan,
                                           .wait_state = states::kXxxRedeemWait,
                                           .sweep_state = states::kXxxRedeemSend,
                                           .error_state = states::kXxxRedeemError,
                                           .call_text = " redeem transaction broadcast, txid: ",
                                           .failed_text = " redeem transaction failed",
                                           .failure_is_error = true,
                                           .refund_at_window_2 = true,
                                           .claim_between_windows = false};
// Bob's Monero is back only with Alice's secret: he watches for her refund as long as the swap runs.
// Between the windows the contract lets him claim even without her readiness: an Alice who refused
// his lock, or went away, and never refunds would otherwise keep his XMR locked for good. His claim
// shows her his secret, so she can still take the XMR.
const XmrEthSpendWatch kXmrEthRefundWatch = {.claim = false,
                                            .own = "bob",
                                            .peer = "alice",
                                            .action = actions::kXxxRefundSend,
                                            .txid_key = "refund-txid",
                                            .step = "refund-scan",
                                            .scan_state = states::kXmrRefundScan,
                                            .wait_state = states::kXmrRefundWait,
                                            .sweep_state = states::kXmrRefundSend,
                                            .error_state = states::kXmrRefundError,
                                            .call_text = " refund transaction broadcast, txid: ",
                                            .failed_text = " refund transaction failed",
                                            .failure_is_error = false,
                                            .refund_at_window_2 = false,
                                            .claim_between_windows = true};

int32_t XmrEthSpendConfirmations(IState& state, const XmrEthSpendWatch& watch) {
    const auto needed = WorkerCreatorXmrEth().GetXxxConfirmations(state);
    return watch.claim ? needed.redeem : needed.refund;
}

// Nothing found: Alice turns to her refund once the second window is over; Bob, after a scan, to
// his claim between the windows unless a claim of his was refused already (a refused claim is not
// sent again without a new reason: the chain passing the first window after one refused as too
// early is one); otherwise the watch goes on in `next` (with the scan's
// interval when `gated`).
bool XmrEthNothingSpent(IState& state, const XmrEthSpendWatch& watch, const char* next, bool gated) {
    const WorkerCreatorXmrEth creator;
    if (watch.refund_at_window_2 && creator.IsSwapTimeout2Expired(state)) {
        return creator.TurnTo(state, roads::kRefund, roadpoints::kRefund, states::kXxxRefundSend, "Refunding");
    }
    if (watch.claim_between_windows && !gated && creator.IsSwapTimeout1Expired(state) &&
        !creator.IsClaimMarginExpired(state) && creator.MayClaimWithoutReadiness(state)) {
        return creator.TurnTo(state, roads::kRedeem, roadpoints::kRedeem, states::kXmrRedeemSend, "Redeeming");
    }
    if (gated && !HelperOf(state).CheckInterval(watch.own, watch.step, 300000, SwapOf(state))) {
        return false;
    }
    return state.SetNextState(next);
}

// The wait for the peer's notice of its call; the call it names is checked on the chain before its
// secret is taken.
bool XmrEthWaitSpend(IState& state, const XmrEthSpendWatch& watch) {
    return OrGoTo(state, watch.error_state, [&] {
        const WorkerCreatorXmrEth creator;
        CoinSwap& swap = SwapOf(state);
        nlohmann::json data;
        switch (ReceiveAction(state, watch.action, data)) {
        case Received::None:
        // A notice that is no notice changes nothing: the chain shows the call, if there is one,
        // and this side's own way out still runs on its time.
        case Received::Unreadable:
            return XmrEthNothingSpent(state, watch, watch.scan_state, true);
        case Received::Data:
            break;
        }
        if (!data.is_object() || !JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
            AppendSwapLog(swap, SwapLog::kFailure, XmrEthSideName(state, true) + " " + XmrEthCode(state) + watch.failed_text);
            SaveAndSignal(state, swap);
            return watch.failure_is_error ? state.SetNextState(watch.error_state) : false;
        }
        // The call the notice names is the peer's claim: it enters the chain record only once the
        // chain shows it with the peer's secret.
        const PeerClaim claim(watch.peer, {watch.txid_key});
        claim.Keep(swap.GetCommunication().data, data);
        HelperOf(state).UpdateDatabase(swap);
        creator.GetXxxAccount(state);
        const nlohmann::json txid = claim.Claimed(swap.GetCommunication().data, watch.txid_key);
        if (!txid.is_string()) {
            return false;
        }
        const auto secret = XmrEthAnnouncedSecret(state, txid.get<std::string>(),
                                                  XmrEthSpendConfirmations(state, watch), watch.claim);
        if (!secret || !XmrEthTakeSecret(state, watch.peer, watch.own, *secret)) {
            return false;
        }
        claim.Confirm(swap.GetBlockchainState().data, swap.GetCommunication().data);
        return XmrEthSecretTaken(state, txid.get<std::string>(), watch.call_text, nullptr, watch.sweep_state);
    });
}

// The scan of the peer's history for its call, at most once a minute.
bool XmrEthScanSpendStep(IState& state, const XmrEthSpendWatch& watch) {
    return OrGoTo(state, watch.error_state, [&] {
        CoinSwap& swap = SwapOf(state);
        if (!HelperOf(state).CheckInterval(watch.own, watch.step, 60000, swap)) {
            return false;
        }
        bool failed = false;
        bool pending = false;
        const auto found =
            XmrEthScanSpend(state, watch.claim, XmrEthSpendConfirmations(state, watch), failed, pending);
        if (pending) {
            return false;
        }
        if (!found || !XmrEthTakeSecret(state, watch.peer, watch.own, found->second)) {
            return XmrEthNothingSpent(state, watch, watch.wait_state, false);
        }
        SetJsonString(swap.GetBlockchainState().data, watch.peer, watch.txid_key, found->first);
        return XmrEthSecretTaken(state, found->first, watch.call_text,
                                 watch.claim
                                     ? "The blockchain was automatically scanned for the presence of a redeem transaction."
                                     : "The blockchain was automatically scanned for the presence of a refund transaction.",
                                 watch.sweep_state);
    });
}

}  // namespace

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRedeemWait() const {
    return [](IState& state) { return XmrEthWaitSpend(state, kXmrEthClaimWatch); };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRefundWait() const {
    return [](IState& state) { return XmrEthWaitSpend(state, kXmrEthRefundWatch); };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRedeemScan() const {
    return [](IState& state) { return XmrEthScanSpendStep(state, kXmrEthClaimWatch); };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRefundScan() const {
    return [](IState& state) { return XmrEthScanSpendStep(state, kXmrEthRefundWatch); };
}

namespace {

// Bob's windows while he waits for Alice's readiness: in the last quarter of the second (and after
// it) he sweeps back once her refund shows, after the first he claims without it. Her refund on the
// contract, read at its pace and before the claim, turns him to his sweep back at once.
std::optional<bool> XmrEthBobWindows(IState& state) {
    const WorkerCreatorXmrEth creator;
    if (creator.IsSwapTimeout2Expired(state) || creator.IsClaimMarginExpired(state)) {
        return creator.TurnTo(state, roads::kRefund, roadpoints::kRefund, states::kXmrRefundScan,
                              "Refunding");
    }
    if (const auto turned = creator.TurnBobByRefund(state, !creator.IsSwapTimeout1Expired(state))) {
        return turned;
    }
    if (creator.IsSwapTimeout1Expired(state)) {
        return creator.TurnTo(state, roads::kRedeem, roadpoints::kRedeem, states::kXmrRedeemSend,
                              "Redeeming");
    }
    return std::nullopt;
}

// The confirmations and receipt of a contract call: nothing when a request fails or either is
// not to be had yet.
std::optional<std::pair<uint256_t, web3::TransactionReceiptResponse>> XmrEthCallDepth(
    velkor::core::accounts::EthereumAccount& account, const std::string& txid) {
    try {
        const auto count = GetEthTransactionConfirmations(account, txid);
        const auto receipt = account.GetObserver()->SendRequestWithTimeout<web3::RequestTransactionReceiptByHash>(-1, txid);
        if (!count || !receipt.status) {
            return std::nullopt;
        }
        return std::make_pair(*count, receipt);
    } catch (...) {
        return std::nullopt;
    }
}

bool XmrEthReadyNoticed(IState& state, const std::string& txid, const char* scanNote) {
    CoinSwap& swap = SwapOf(state);
    SetJsonString(swap.GetBlockchainState().data, "alice", "set-ready-txid", txid);
    HelperOf(state).UpdateDatabase(swap);
    if (scanNote != nullptr) {
        AppendSwapLog(swap, SwapLog::kNotice, scanNote);
    }
    swap.AddSwapLog(SwapLog(SwapLog::kStepReached,
                            XmrEthSideName(state, true) + " " + XmrEthCode(state) +
                                " set ready transaction broadcast, txid: " + txid,
                            {{"txid", txid}}, SwapClock::NowMs()));
    SaveAndSignal(state, swap);
    return state.SetNextState(states::kXmrSetReadyVerify);
}

}  // namespace

WorkerCreator::Handler WorkerCreatorXmrEth::XmrSetReadyScan() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXmrSetReadyError, [&state] {
            if (const auto turned = XmrEthBobWindows(state)) {
                return *turned;
            }
            const WorkerCreatorXmrEth creator;
            CoinSwap& swap = SwapOf(state);
            if (!HelperOf(state).CheckInterval("bob", "set-ready-scan", 60000, swap)) {
                return false;
            }
            auto& account = creator.GetXxxAccount(state);
            int64_t earliest = 0;
            if (const auto start = swap.GetCommonData("start-timestamp-ms")) {
                JsonNumberToInt64(*start, earliest);
            }
            const std::string expected =
                velkor::utils::ToHex(creator.BuildXxxTransactionParams("set-ready-tx", state, false)->data.value());
            std::optional<std::pair<std::string, std::string>> found;
            try {
                found = XmrEthScanHistory(
                    account, earliest, GetJsonString(swap.GetBlockchainState().data, "alice", "fund-wallet-owner-identity"),
                    velkor::utils::ToLower(creator.GetSwapContractAddress(state)), XmrEthFundingBlock(state, account),
                    [&expected](const std::string& input) -> std::optional<std::string> {
                        return velkor::utils::ToLower(input) == expected ? std::optional<std::string>("")
                                                                          : std::nullopt;
                    });
            } catch (...) {
                // A request the node or explorer could not answer: nothing found this time.
                LogHandlerFailure(state, std::current_exception());
            }
            if (!found) {
                return state.SetNextState(states::kXmrSetReadyWait);
            }
            const auto depth = XmrEthCallDepth(account, found->first);
            if (!depth || depth->first < uint256_t(creator.GetXxxConfirmations(state).fund)) {
                return false;
            }
            if (*depth->second.status != "0x1") {
                return state.SetNextState(states::kXmrSetReadyWait);
            }
            return XmrEthReadyNoticed(state, found->first,
                                      "The blockchain was automatically scanned for the presence of a set ready transaction.");
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrSetReadyWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXmrSetReadyError, [&state] {
            if (const auto turned = XmrEthBobWindows(state)) {
                return *turned;
            }
            const WorkerCreatorXmrEth creator;
            CoinSwap& swap = SwapOf(state);
            nlohmann::json data;
            // An unreadable notice, refused and logged where it was read, counts as none: the scan
            // finds the call on the chain and the windows still end the wait.
            if (ReceiveAction(state, actions::kXxxSetReadySend, data) != Received::Data) {
                return HelperOf(state).CheckInterval("bob", "set-ready-scan", 300000, swap)
                           ? state.SetNextState(states::kXmrSetReadyScan)
                           : false;
            }
            auto& account = creator.GetXxxAccount(state);
            if (!JsonEqualsString(data.at("status"), "success")) {
                AppendSwapLog(swap, SwapLog::kFailure,
                              XmrEthSideName(state, true) + " " + XmrEthCode(state) + " set ready transaction failed");
                SaveAndSignal(state, swap);
                return false;
            }
            const nlohmann::json txid = data.value("set-ready-txid", nlohmann::json());
            const auto depth = txid.is_string() ? XmrEthCallDepth(account, txid.get<std::string>()) : std::nullopt;
            if (!depth) {
                return state.SetNextState(states::kXmrSetReadyScan);
            }
            if (depth->first < uint256_t(creator.GetXxxConfirmations(state).fund)) {
                return false;
            }
            if (*depth->second.status != "0x1") {
                return state.SetNextState(states::kXmrSetReadyScan);
            }
            return XmrEthReadyNoticed(state, txid.get<std::string>(), nullptr);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrSetReadyVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXmrSetReadyError, [&state] {
            if (const auto turned = XmrEthBobWindows(state)) {
                return *turned;
            }
            const WorkerCreatorXmrEth creator;
            CoinSwap& swap = SwapOf(state);
            if (!HelperOf(state).CheckInterval("bob", "set-ready-verify", 10000, swap)) {
                return false;
            }
            auto& account = creator.GetXxxAccount(state);
            const nlohmann::json& chain = swap.GetBlockchainState().data;
            const std::string txid = GetJsonString(chain, "alice", "set-ready-txid");
            if (txid.empty()) {
                return false;
            }
            const auto depth = XmrEthCallDepth(account, txid);
            web3::EthGetTransactionByHash sent;
            try {
                sent = account.GetObserver()->SendRequestWithTimeout<web3::RequestTransactionByHash>(-1, txid);
            } catch (...) {
                return false;
            }
            if (!depth || depth->first < uint256_t(creator.GetXxxConfirmations(state).fund)) {
                return false;
            }
            const auto params = creator.BuildXxxTransactionParams("set-ready-tx", state, false);
            const auto& receipt = depth->second;
            if (!receipt.logs || receipt.logs->empty() || !(*receipt.logs)[0].topics ||
                (*receipt.logs)[0].topics->size() < 2) {
                return state.SetNextState(states::kXmrSetReadyError);
            }
            const bool verified =
                *receipt.status == "0x1" &&
                velkor::utils::ToLower((*(*receipt.logs)[0].topics)[1]) ==
                    velkor::utils::ToLower(GetJsonValue(chain, "alice", "fund-swap-id").get<std::string>()) &&
                velkor::utils::ToLower(sent.to) == velkor::utils::ToLower(creator.GetSwapContractAddress(state)) &&
                params->data && velkor::utils::FromHex(sent.input) == *params->data;
            if (verified) {
                // What lets his claim go before the first window ends.
                SetJsonString(swap.GetBlockchainState().data, "alice", "set-ready-tx-confirmations", depth->first.str());
            }
            AppendSwapLog(swap, verified ? SwapLog::kStepReached : SwapLog::kFailure,
                          XmrEthSideName(state, true) + " " + XmrEthCode(state) +
                              (verified ? " set ready transaction verified" : " set ready transaction not verified"));
            SaveAndSignal(state, swap);
            return state.SetNextState(verified ? states::kXmrSetReadySuccess : states::kXmrSetReadyScan);
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
