/*
 * Keeps a swap's record of the Ethereum transactions it sent, filed by role and key under
 * SentTxInfoKey, and compares it with the node to decide whether to wait, resend or go back to an
 * earlier entry. Sends are entered by RecordEthTransaction, or by RecordEthBroadcast with the
 * signed bytes while no answer is known. CheckEthTransaction then judges the newest entry, and
 * GetResendNonceAndGasPrice supplies the values for its replacement. The record is edited as a
 * JSON copy, so each change must be stored back with SetTransactionData. The settled and succeeded
 * queries look at older entries too.
 */
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"

#include "core/Error.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/web3/RequestBlockNumberResult.h"
#include "core/ethereum/web3/RequestBroadcastTransactionResult.h"
#include "core/ethereum/web3/RequestTransactionByHash.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/ethereum/web3/RequestTxBlockNumberByHash.h"
#include "core/coins/Coin.h"
#include "core/ethereum/aleth/Address.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionBuilder.h"
#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>
#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

// How long one node request of the check may take.
constexpr int64_t kKnownTimeoutMs = 10000;
// A transaction the node does not know after this many answers in a row is taken as lost.
constexpr int kKnownAttempts = 4;
// The least raise of the gas price, in percent, at which nodes take a replacement of a pending
// transaction (their pools' common default).
constexpr unsigned kReplacementBumpPercent = 10;

// The transaction the send result's build carries, if any.
const dev::eth::TransactionBase* SentTransaction(const std::shared_ptr<transaction::EthSendResult>& sent) {
    if (!sent) {
        return nullptr;
    }
    const auto built = std::dynamic_pointer_cast<transaction::EthBuildResult>(sent->GetBuildResult());
    // The pointer leads into the build result held by `sent`, so it must not be used after `sent`
    // is gone.
    return built && built->GetTransaction() ? &*built->GetTransaction() : nullptr;
}

ethereum::EthereumObserver& ConnectedObserver(accounts::EthereumAccount& account) {
    ethereum::EthereumObserver* observer = account.GetObserver();
    // Thrown rather than returned, so that callers handle a missing connection in the same way as
    // a failed node request.
    if (observer == nullptr) {
        throw std::runtime_error("ethereum observer is not connected");
    }
    return *observer;
}

void AddNotice(CoinSwap& swap, const std::string& text) {
    swap.AddSwapLog(SwapLog(SwapLog::kNotice, text, {}, SwapClock::NowMs()));
}

EthTransactionCheck Resend(CoinSwap& swap) {
    AddNotice(swap, "Resend transaction");
    // The third value asks for the resend; the last reports the swap as changed, which the notice
    // just added makes true.
    return {"", 0, true, true};
}

// Every entry of [role][key], in "txs" and in "txs_rm"; nothing when an entry or a list is
// unreadable, and an empty list when nothing is recorded.
std::optional<std::vector<SentEthTransaction>> EveryRecordedEthTransaction(const std::string& role,
                                                                           const std::string& key,
                                                                           const CoinSwap& swap) {
    std::vector<SentEthTransaction> entries;
    const auto value = swap.GetTransactionData(SentTxInfoKey);
    if (!value || !value->is_object() || !value->contains(role) || !value->at(role).is_object() ||
        !value->at(role).contains(key)) {
        return entries;
    }
    const nlohmann::json& list = value->at(role).at(key);
    if (!list.is_object()) {
        return std::nullopt;
    }
    for (const char* name : {"txs", "txs_rm"}) {
        if (!list.contains(name)) {
            continue;
        }
        if (!list.at(name).is_array()) {
            return std::nullopt;
        }
        for (const nlohmann::json& element : list.at(name)) {
            auto entry = ParseSentEthTransaction(element);
            if (!entry) {
                // One unreadable entry voids the whole result: a partial list could hide a nonce
                // or a mined transaction from callers that need proof.
                return std::nullopt;
            }
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

bool IsMined(ethereum::EthereumObserver& observer, const std::string& hash) {
    // Block number 0 stands for a transaction that is not in a block yet.
    return observer.SendRequestWithTimeout<ethereum::web3::RequestTxBlockNumberByHash>(-1, hash) != 0;
}

// Whether the mined transaction did what it was sent for. Throws when the node cannot tell.
bool HasSucceeded(ethereum::EthereumObserver& observer, const std::string& hash) {
    const auto receipt = observer.SendRequestWithTimeout<ethereum::web3::RequestTransactionReceiptByHash>(-1, hash);
    // A receipt without a status cannot show a failure.
    return !receipt.status || *receipt.status == "0x1";
}

// The hash of the first entry mined with success; throws when the node cannot tell.
std::optional<std::string> FirstSucceeded(const std::vector<SentEthTransaction>& entries,
                                          ethereum::EthereumObserver& observer) {
    // Entries are tried in list order, not in the order of their blocks. The receipt is requested
    // only for a mined entry, so a pending one is passed over without an error.
    for (const SentEthTransaction& entry : entries) {
        if (IsMined(observer, entry.txid) && HasSucceeded(observer, entry.txid)) {
            return entry.txid;
        }
    }
    return std::nullopt;
}

// Sends a transaction of nothing to the account itself at `nonce`, at the way backs' price: it
// takes a nonce whose transaction the pools dropped. The hash; throws when it could not be sent.
std::string SendEthNonceFiller(accounts::EthereumAccount& account, const uint256_t& nonce) {
    const auto own = account.GetCurrentAddress();
    if (!own) {
        throw std::runtime_error("no address");
    }
    const dev::Address address = dev::toAddress(*own);
    transaction::EthBuildParams::Recipient recipient{};
    std::copy(address.data(), address.data() + recipient.size(), recipient.begin());
    auto params = std::make_shared<transaction::EthBuildParams>("nonce-gap-tx");
    // No value or data is set, so the build uses zero and empty bytes; 21000 is the gas a plain
    // transfer costs. With no price given, the build asks for the network's and limits it by the
    // high cap.
    params->SetChainId(std::stoull(account.GetCoin()->chain_id))
        .SetTo(recipient)
        .SetGasLimit(21000)
        .SetNonce(nonce)
        .SetHighGasPriceCap(1);
    const auto built = BuildTransactionEth(&account, params);
    // BuildTransactionEth reports failure in its result, so it is turned back into an exception
    // here; that stops the caller's loop before it tries a higher nonce.
    if (built->HasError() || !built->GetTransaction()) {
        throw std::runtime_error(built->GetError());
    }
    const auto sent = std::dynamic_pointer_cast<transaction::EthSendResult>(account.SendTransaction(built).get());
    if (!sent || sent->HasError() || !sent->GetTxid()) {
        throw std::runtime_error(sent ? sent->GetError() : std::string("no send result"));
    }
    return *sent->GetTxid();
}

}  // namespace

// Adds a notice when `price` is below the last known network fee. It works from the fee the
// account already holds and sends no request; without one it stays silent.
void NoteEthGasPriceCap(const std::string& key, accounts::EthereumAccount& account, CoinSwap& swap,
                        const uint256_t& price) {
    const auto fee = account.GetLastNetworkFee();
    if (!fee || price >= fee->value) {
        return;
    }
    // The key up to its first dash names the transaction: "redeem-tx" gives "redeem". A key
    // without a dash is used whole.
    AddNotice(swap, "Gas price held at the cap of " + EthGasPriceCap(key).str() + " wei, below the " +
                        fee->value.str() + " wei the network asks: the " + key.substr(0, key.find('-')) +
                        " transaction may wait");
}

// Fills unused nonces below the last recorded transaction, which cannot be mined until every lower
// nonce of the account is used. Returns how many fillers were sent, and 0 when there is no
// readable entry or it is younger than the wait.
int FillEthNonceGap(const std::string& role, const std::string& key, accounts::EthereumAccount& account,
                    CoinSwap& swap, int64_t waitMs) {
    const auto stored = swap.GetTransactionData(SentTxInfoKey);
    const auto last = stored ? GetLastSentEthTransaction(role, key, *stored) : std::nullopt;
    const auto entry = last ? ParseSentEthTransaction(*last) : std::nullopt;
    if (!entry) {
        return 0;
    }
    // The pace shortens the wait and can never lengthen it: a waitMs of 60000 at 50 percent
    // becomes 30000, and 0 percent removes the wait.
    const int64_t pace = std::clamp<int64_t>(SwapClock::GetTimings().retry_pace_percent, 0, 100);
    if (SwapClock::NowMs() - entry->timestamp_ms < waitMs * pace / 100) {
        return 0;
    }
    // Declared outside the try block, so fillers sent before a failure are still counted.
    int filled = 0;
    try {
        const uint256_t confirmed = account.GetNonceConfirmed().get();
        const uint256_t pending = std::max(confirmed, account.GetNonceUnconfirmed().get());
        // Goes upwards from the first nonce the node does not count as used or pending: with 5
        // pending and the entry at 8, fillers go out at 5, 6 and 7. When the pending count has
        // reached the entry's nonce, nothing is sent.
        for (uint256_t nonce = pending; nonce < entry->nonce; ++nonce) {
            const std::string txid = SendEthNonceFiller(account, nonce);
            ++filled;
            swap.AddSwapLog(SwapLog(SwapLog::kNotice,
                                    "Nonce gap before the " + key.substr(0, key.find('-')) +
                                        " transaction at nonce " + entry->nonce.str() + " filled at nonce " +
                                        nonce.str() + ", txid: " + txid,
                                    {{"txid", txid}}, SwapClock::NowMs()));
        }
    } catch (...) {
        // The node could not be asked or refused a filler: tried again on the next check.
    }
    return filled;
}

// Adds a sent transaction to the record as the newest entry of its role and key. False means that
// nothing was recorded, because there was no built transaction or no txid.
bool RecordEthTransaction(const std::string& role, const std::string& key,
                          const std::shared_ptr<transaction::EthSendResult>& sent, CoinSwap& swap) {
    const dev::eth::TransactionBase* transaction = SentTransaction(sent);
    if (transaction == nullptr || !sent->GetTxid()) {
        // Nothing went out that could be waited for or replaced.
        return false;
    }
    nlohmann::json value = swap.GetTransactionData(SentTxInfoKey).value_or(nlohmann::json::object());
    SentEthTransaction entry;
    entry.timestamp_ms = SwapClock::NowMs();
    // Price and nonce come from the signed transaction, not the build parameters, which may lack
    // them when the build chose the values itself.
    entry.gas_price = transaction->gasPrice();
    entry.nonce = transaction->nonce();
    entry.txid = *sent->GetTxid();
    AppendSentEthTransaction(role, key, SentEthTransactionToJson(entry), value);
    swap.SetTransactionData(SentTxInfoKey, value);
    return true;
}

// Records a signed transaction whose broadcast has no answer yet and returns its txid, or nothing
// when there is no signed transaction.
std::optional<std::string> RecordEthBroadcast(const std::string& role, const std::string& key,
                                              const transaction::EthBuildResult& built, CoinSwap& swap) {
    const auto& transaction = built.GetTransaction();
    if (!transaction || !transaction->isSigned()) {
        return std::nullopt;
    }
    SentEthTransaction entry;
    entry.timestamp_ms = SwapClock::NowMs();
    entry.gas_price = transaction->gasPrice();
    entry.nonce = transaction->nonce();
    // The hash is computed from the signed transaction itself, so the txid is known without the
    // node and can be searched for later.
    entry.txid = "0x" + dev::toHex(transaction->hash().AsBytes());
    nlohmann::json value = swap.GetTransactionData(SentTxInfoKey).value_or(nlohmann::json::object());
    // The raw bytes are kept with the entry so that exactly this transaction can be broadcast
    // again; building anew could change its nonce or price.
    AppendSentEthTransaction(role, key, UnansweredEthBroadcastToJson(entry, "0x" + dev::toHex(transaction->rlp())),
                             value);
    swap.SetTransactionData(SentTxInfoKey, value);
    return entry.txid;
}

std::optional<std::pair<SentEthTransaction, std::string>> GetUnansweredEthBroadcast(const std::string& role,
                                                                                   const std::string& key,
                                                                                   const CoinSwap& swap) {
    const auto value = swap.GetTransactionData(SentTxInfoKey);
    const auto last = value ? GetLastSentEthTransaction(role, key, *value) : std::nullopt;
    if (!last) {
        return std::nullopt;
    }
    auto raw = GetUnansweredEthBroadcastRaw(*last);
    auto entry = ParseSentEthTransaction(*last);
    // Both parts are needed: the bytes show that the broadcast is still unanswered, and the parsed
    // entry gives the txid and nonce to look for.
    if (!raw || !entry) {
        return std::nullopt;
    }
    return std::make_pair(std::move(*entry), std::move(*raw));
}

void MarkEthBroadcastAnswered(const std::string& role, const std::string& key, CoinSwap& swap) {
    auto value = swap.GetTransactionData(SentTxInfoKey);
    if (!value) {
        return;
    }
    MarkLastSentEthTransactionAnswered(role, key, *value);
    swap.SetTransactionData(SentTxInfoKey, *value);
}

// Finds out what became of an unanswered broadcast. Held means the node knows it, Absent that its
// nonce is still free, and Dropped that the nonce is used and the entry was taken back. Unknown
// covers both a failed request and the lack of an unanswered entry.
UnansweredEthBroadcast FindUnansweredEthBroadcast(const std::string& role, const std::string& key,
                                                  accounts::EthereumAccount& account, CoinSwap& swap) {
    const auto unanswered = GetUnansweredEthBroadcast(role, key, swap);
    if (!unanswered) {
        return UnansweredEthBroadcast::Unknown;
    }
    const SentEthTransaction& entry = unanswered->first;
    try {
        // Looks the transaction up and, if it is found, marks the entry as answered in the same
        // step, so that the result Held and the stored record agree.
        const auto held = [&] {
            if (!IsEthTransactionKnown(account, entry.txid)) {
                return false;
            }
            MarkEthBroadcastAnswered(role, key, swap);
            AddNotice(swap, "Transaction found after an unanswered broadcast, txid: " + entry.txid);
            return true;
        };
        if (held()) {
            return UnansweredEthBroadcast::Held;
        }
        // The confirmed count is the next free nonce: for an entry at nonce 7, a count of 7 leaves
        // it open, while 8 means some transaction at nonce 7 was mined.
        if (account.GetNonceConfirmed().get() <= entry.nonce) {
            return UnansweredEthBroadcast::Absent;
        }
        // Its nonce is used: by this transaction when the node mined it since the first look.
        if (held()) {
            return UnansweredEthBroadcast::Held;
        }
        nlohmann::json value = swap.GetTransactionData(SentTxInfoKey).value_or(nlohmann::json::object());
        RevertLastSentEthTransaction(role, key, value);
        swap.SetTransactionData(SentTxInfoKey, value);
        AddNotice(swap, "Transaction can no longer be mined, txid: " + entry.txid);
        return UnansweredEthBroadcast::Dropped;
    } catch (...) {
        // A failed request proves nothing about the transaction, so it must not pass for Absent or
        // Dropped.
        return UnansweredEthBroadcast::Unknown;
    }
}

std::string BroadcastSignedEthTransaction(accounts::EthereumAccount& account, const std::string& raw) {
    // The bytes go out as they were signed, so nonce and hash stay the same, and sending them
    // twice cannot have two transactions mined.
    return ConnectedObserver(account).SendRequestWithTimeout<ethereum::web3::RequestBroadcastTransactionResult>(-1, raw);
}

// Tells whether the sent transaction uses a nonce already recorded under the key. Two transactions
// of one account at the same nonce exclude each other, so such a send competes with the recorded
// one.
bool IsEthNonceRecorded(const std::string& role, const std::string& key,
                        const std::shared_ptr<transaction::EthSendResult>& sent, const CoinSwap& swap) {
    const auto value = swap.GetTransactionData(SentTxInfoKey);
    const dev::eth::TransactionBase* transaction = SentTransaction(sent);
    if (!value || transaction == nullptr) {
        return false;
    }
    const auto entries = GetSentEthTransactions(role, key, *value);
    if (!entries) {
        return false;
    }
    return std::any_of(entries->begin(), entries->end(),
                       [&](const SentEthTransaction& entry) { return entry.nonce == transaction->nonce(); });
}

// Whether a new send makes sense under the cap. Without a readable last entry there is nothing to
// outbid, so the answer is true.
bool CanResendEthTransaction(const std::string& role, const std::string& key, const CoinSwap& swap,
                             const uint256_t& maxGasPrice) {
    const auto value = swap.GetTransactionData(SentTxInfoKey);
    if (!value) {
        return true;
    }
    const auto last = GetLastSentEthTransaction(role, key, *value);
    const auto entry = last ? ParseSentEthTransaction(*last) : std::nullopt;
    if (!entry) {
        return true;
    }
    // Nodes take a replacement only when it pays at least kReplacementBumpPercent more than the
    // transaction it replaces. Once the cap leaves no room for that, a resend would only be
    // refused: the last transaction is waited for instead.
    const uint256_t leastAccepted = entry->gas_price * (100 + kReplacementBumpPercent) / 100;
    // At a price of 100 the least accepted is 110, so a cap of 110 allows a resend and 105 does
    // not. The first test matters for tiny prices, where the division drops the raise: 5 * 110 /
    // 100 is 5 again.
    return entry->gas_price < maxGasPrice && leastAccepted <= maxGasPrice;
}

// Gives the pause between attempts, which starts to double once `attempts` reaches `freeAttempts`.
// With 3 free attempts, a base of 60000 and a maximum of 600000, attempt 2 gives 60000, attempt 3
// 120000, attempt 5 480000 and attempt 6 the maximum.
int64_t EthWayBackPaceMs(int64_t attempts, int64_t freeAttempts, int64_t baseMs, int64_t maxMs) {
    int64_t pace = std::max<int64_t>(baseMs, 0);
    // The loop stops as soon as the pace reaches the maximum, so a large attempt count cannot keep
    // doubling it until it overflows. A negative base was raised to 0 and stays there.
    for (int64_t doubled = 0; doubled <= attempts - freeAttempts && pace < maxMs; ++doubled) {
        pace *= 2;
    }
    return std::min(pace, maxMs);
}

bool IsEthTransactionKnown(accounts::EthereumAccount& account, const std::string& txid) {
    try {
        const auto transaction =
            ConnectedObserver(account).SendRequestWithTimeout<ethereum::web3::RequestTransactionByHash>(kKnownTimeoutMs, txid);
        return transaction.hash == txid;
    } catch (const Error& error) {
        // Only this exact error is an answer that the node does not know the transaction. Anything
        // else, such as a timeout, is passed on, so that callers do not take a failed request for
        // a lost transaction.
        if (error.code == 4 && error.message == "Transaction not found") {
            return false;
        }
        throw;
    }
}

// Counts confirmations, where 0 means not mined yet and an empty result means that the node could
// not be asked. Callers must keep the two apart.
std::optional<uint256_t> GetEthTransactionConfirmations(accounts::EthereumAccount& account, const std::string& txid) {
    try {
        ethereum::EthereumObserver& observer = ConnectedObserver(account);
        const uint256_t block = observer.SendRequestWithTimeout<ethereum::web3::RequestTxBlockNumberByHash>(-1, txid);
        if (block == 0) {
            return uint256_t(0);
        }
        const uint256_t head = observer.SendRequestWithTimeout<ethereum::web3::RequestBlockNumberResult>(-1);
        // The head may be reported lower than the block; the unsigned subtraction below would then
        // not give a usable count.
        if (head == 0 || head < block) {
            return uint256_t(0);
        }
        // The transaction's own block counts as the first confirmation: block 100 with head 100
        // gives 1, and head 104 gives 5.
        return uint256_t(head - block + 1);
    } catch (...) {
        return std::nullopt;
    }
}

// Judges the newest entry of the key and drops lost ones until it meets an entry the node knows or
// none is left. The result holds the txid, its confirmations, whether to resend, and whether the
// swap was changed and needs saving.
EthTransactionCheck CheckEthTransaction(const std::string& role, const std::string& key,
                                        accounts::EthereumAccount& account, CoinSwap& swap, int64_t resendDelayMs,
                                        const uint256_t& maxGasPrice) {
    // Kept outside the try block, so that a later failure still reports changes already stored in
    // the swap.
    bool changed = false;
    try {
        const auto stored = swap.GetTransactionData(SentTxInfoKey);
        if (!stored) {
            return {};
        }
        nlohmann::json value = *stored;
        std::optional<nlohmann::json> last = GetLastSentEthTransaction(role, key, value);
        // Each round either returns or takes the newest entry off, which makes the one before it
        // the next to be checked.
        while (last) {
            const auto entry = ParseSentEthTransaction(*last);
            if (!entry) {
                // An unreadable entry is neither dropped nor replaced, since its nonce and price
                // are not known.
                return {"", 0, false, changed};
            }
            bool known = false;
            // One positive answer ends the attempts, while a loss takes all four answers. A failed
            // request throws out of the loop and ends the check, so it never counts towards a
            // loss.
            for (int attempt = 0; attempt < kKnownAttempts && !known; ++attempt) {
                known = IsEthTransactionKnown(account, entry->txid);
            }
            const bool unanswered = GetUnansweredEthBroadcastRaw(*last).has_value();
            if (known && unanswered) {
                // The node knows the transaction, so its broadcast did arrive; marking it stops
                // later checks from sending the same bytes again.
                MarkLastSentEthTransactionAnswered(role, key, value);
                swap.SetTransactionData(SentTxInfoKey, value);
                changed = true;
            }
            if (!known && unanswered) {
                // Never answered for and not known: its same bytes go again (or, once its nonce
                // went to another transaction, the send state sets it aside).
                return Resend(swap);
            }
            if (known) {
                const auto confirmations = GetEthTransactionConfirmations(account, entry->txid);
                if (confirmations && *confirmations > 0) {
                    return {entry->txid, *confirmations, false, changed};
                }
                // Ages compare absolute times: a clock set back must not make a resend come early,
                // so an entry stamped in the future has waited for nothing yet.
                const int64_t elapsed = std::max<int64_t>(0, SwapClock::NowMs() - entry->timestamp_ms);
                // A pending transaction is left alone until it has waited long enough and the cap
                // still has room for a raise that nodes accept. With a delay of 600000, an entry
                // 400000 old is only reported.
                if (elapsed < resendDelayMs || !CanResendEthTransaction(role, key, swap, maxGasPrice)) {
                    // The txid is returned only when the node answered with 0 confirmations; an
                    // unread count leaves it empty.
                    return confirmations ? EthTransactionCheck{entry->txid, 0, false, changed}
                                         : EthTransactionCheck{"", 0, false, changed};
                }
                return Resend(swap);
            }
            // Lost: dropped by the node or replaced by a transaction of the same nonce.
            RevertLastSentEthTransaction(role, key, value);
            // Stored at once, because CanResendEthTransaction reads the swap and not this copy,
            // and because a request failing in the next round must not undo the removal.
            swap.SetTransactionData(SentTxInfoKey, value);
            AddNotice(swap, "Transaction not found, txid: " + entry->txid);
            changed = true;
            last = GetLastSentEthTransaction(role, key, value);
            if (last) {
                if (const auto previous = ParseSentEthTransaction(*last)) {
                    AddNotice(swap, "Revert to previous transaction: " + previous->txid);
                }
            }
        }
        // No entry is left to wait for: either none was recorded under this key, or the loop took
        // them all off.
        if (CanResendEthTransaction(role, key, swap, maxGasPrice)) {
            return Resend(swap);
        }
        return {"", 0, false, changed};
    } catch (...) {
        // An error never asks for a resend, as the state of the last transaction was not
        // established.
        return {"", 0, false, changed};
    }
}

// Archives the key's entries. True means that the swap has a record and it was stored back, not
// that there was anything to archive under this key.
bool ArchiveEthTransactions(const std::string& role, const std::string& key, CoinSwap& swap) {
    auto value = swap.GetTransactionData(SentTxInfoKey);
    if (!value) {
        return false;
    }
    ArchiveSentEthTransactions(role, key, *value);
    swap.SetTransactionData(SentTxInfoKey, *value);
    return true;
}

// Finds the nonce and price for replacing the last recorded transaction. True with both outputs
// empty means a new transaction with values of the account's choice; false means the question
// could not be settled and nothing should be built.
bool GetResendNonceAndGasPrice(const std::string& role, const std::string& key, accounts::EthereumAccount& account,
                               const CoinSwap& swap, std::optional<uint256_t>& nonce,
                               std::optional<uint256_t>& gasPrice, const float100_t& multiplier,
                               const uint256_t& maxGasPrice) {
    // Cleared first, so that values left over from the caller are not mistaken for a replacement.
    nonce.reset();
    gasPrice.reset();
    const auto value = swap.GetTransactionData(SentTxInfoKey);
    const auto last = value ? GetLastSentEthTransaction(role, key, *value) : std::nullopt;
    const auto entry = last ? ParseSentEthTransaction(*last) : std::nullopt;
    if (!entry) {
        // A first transaction: the account picks its own nonce and price.
        return true;
    }
    try {
        const auto transaction =
            ConnectedObserver(account).SendRequestWithTimeout<ethereum::web3::RequestTransactionByHash>(-1, entry->txid);
        const uint256_t networkFee = account.UpdateNetworkFee().get().value;
        const uint256_t sentNonce = ethereum::web3::ReadQuantity(transaction.nonce);
        const uint256_t sentPrice = ethereum::web3::ReadQuantity(transaction.gasPrice);
        // The nonce is reused only when the node holds the transaction exactly as recorded. On a
        // mismatch both outputs stay empty, and they are only ever set together.
        if (sentNonce == entry->nonce && sentPrice == entry->gas_price) {
            uint256_t price = accounts::MultipliedGasPrice(sentPrice, multiplier);
            // A sent price of 100 raised by 1.2 is 120; a network fee of 150 lifts it to 150, and
            // a cap of 130 holds it at 130. If the cap were 90, the outer maximum would keep the
            // old price of 100.
            price = std::max(std::min(std::max(price, networkFee), maxGasPrice), sentPrice);
            nonce = sentNonce;
            gasPrice = price;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Also searches the entries in "txs_rm", so a nonce still counts as sent after its entry has left
// the current list. An unreadable record gives false.
bool IsEthNonceSent(const std::string& role, const std::string& key, const uint256_t& nonce, const CoinSwap& swap) {
    const auto entries = EveryRecordedEthTransaction(role, key, swap);
    return entries && std::any_of(entries->begin(), entries->end(),
                                  [&nonce](const SentEthTransaction& entry) { return entry.nonce == nonce; });
}

// True only when it is proven that no recorded transaction, nor `txid` if given, can still take
// effect or has done so. Doubt, an empty record and a failed request all give false.
bool IsEthTransactionSettled(const std::string& role, const std::string& key, accounts::EthereumAccount& account,
                             const CoinSwap& swap, const std::string& txid) {
    try {
        const auto entries = EveryRecordedEthTransaction(role, key, swap);
        if (!entries || entries->empty()) {
            return false;
        }
        uint256_t highest = 0;
        for (const SentEthTransaction& entry : *entries) {
            highest = std::max(highest, entry.nonce);
        }
        // While a recorded nonce is still free, any transaction sent at it may yet be mined.
        if (account.GetNonceConfirmed().get() <= highest) {
            // With recorded nonces 7 and 8 the confirmed count must be at least 9; at 8, a
            // transaction at nonce 8 could still be mined.
            return false;
        }
        ethereum::EthereumObserver& observer = ConnectedObserver(account);
        // One success is enough to refuse, even if other entries failed or were replaced.
        if (FirstSucceeded(*entries, observer)) {
            return false;
        }
        const bool recorded = std::any_of(entries->begin(), entries->end(),
                                          [&txid](const SentEthTransaction& entry) { return entry.txid == txid; });
        if (!txid.empty() && !recorded) {
            // Its nonce is not on record: only a failed receipt shows it can do nothing more.
            return IsMined(observer, txid) && !HasSucceeded(observer, txid);
        }
        // Every recorded nonce is used and no recorded transaction succeeded, so each has either
        // failed or lost its nonce to another one.
        return true;
    } catch (...) {
        return false;
    }
}

// Returns the txid of a recorded transaction that was mined with success. The empty string stands
// for no entries, no success and a failed request alike, so it is no proof that nothing succeeded;
// IsEthTransactionSettled gives that proof.
std::string FindSucceededEthTransaction(const std::string& role, const std::string& key,
                                        accounts::EthereumAccount& account, const CoinSwap& swap) {
    try {
        const auto entries = EveryRecordedEthTransaction(role, key, swap);
        if (!entries || entries->empty()) {
            return {};
        }
        return FirstSucceeded(*entries, ConnectedObserver(account)).value_or(std::string());
    } catch (...) {
        return {};
    }
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
