/*
 * Sends, follows and re-prices the Bitcoin transactions of a swap, and watches scripts for the
 * spends of others. The shared state is the JSON in the swap's blockchain state, where a
 * LegTransaction record is kept for a pair of `own` and `kind`. A new transaction is written to
 * its record and saved before SendRecorded broadcasts it, so that a later run can send the same
 * bytes again. PollRecordedConfirmation then looks the record up, takes back an earlier version or
 * resends it, and reports its depth. One that stays unconfirmed too long is replaced by
 * BumpFeeIfStuck, or lifted by a child that spends its output.
 */
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/Error.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/UtxoData.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/observer/ChainVerifier.h"
#include "core/bitcoin/electrum/ScriptHash.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/RelativeLockStart.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"
#include "core/transaction/ISendResult.h"
#include "protocol/coin-swap-action.pb.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

using velkor::core::accounts::BitcoinAccount;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

namespace {

// Last step of both SendRecorded and ResendRecorded. Success stamps the send time in the record;
// failure leaves the stamp alone and only logs, so the record still shows what was tried. The
// stamp is set in memory here, and saving it is left to the callers.
SendOutcome Broadcast(IState& state, BitcoinAccount& account, const std::string& own, const std::string& kind,
                      const std::shared_ptr<velkor::core::transaction::BtcBuildResult>& built,
                      const std::string& txid) {
    SendOutcome outcome;
    outcome.txid = txid;
    const auto result = account.SendTransaction(built).get();
    // Every spend of a swap goes out through the other configured servers too: one that shows a
    // secret must reach the chain even when the account's server keeps it to itself.
    if (auto* observer = dynamic_cast<velkor::core::bitcoin::BitcoinObserver*>(account.GetNetworkObserver());
        observer != nullptr && built->GetSignedTransaction()) {
        // Done before the account's own result is looked at, so a refusal there does not stop it.
        // What the other servers answer does not change the outcome.
        observer->Chain().BroadcastElsewhere(built->GetSignedTransaction()->ToHex(true));
    }
    if (!result) {
        outcome.error = "no send result";
    } else if (!result->HasError()) {
        outcome.sent = true;
    } else if (account.IsAlreadyKnownError(result->GetError())) {
        // A resend often meets a server that has the transaction from the first try. Counting that
        // refusal as a failure would make callers put back an older version or drop a record that
        // is in fact on its way.
        outcome.sent = true;
    } else {
        outcome.error = result->GetError();
        // `spent_inputs` is what later lets PollRecordedConfirmation give a record up, as opposed
        // to a refusal that may pass, such as a fee found too low.
        outcome.spent_inputs = account.CheckBroadcastError(true, outcome.error);
    }
    if (outcome.sent) {
        LegTransaction::Update(SwapOf(state).GetBlockchainState().data, own, kind,
                               [](LegTransaction& tx) { tx.send_timestamp_ms = SwapClock::NowMs(); });
    } else {
        VLOG_ERROR(velkor::log::Main) << "Failed to send the " << kind << " transaction " << txid << ": "
                                      << outcome.error;
    }
    return outcome;
}

// The newest replaced version of the recorded transaction of `kind` that the server knows, made
// the recorded one again (the versions that replaced it are forgotten): the network kept it, so
// it is the one that can confirm.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> AdoptReplaced(IState& state, BitcoinAccount& account,
                                                                                  const std::string& own,
                                                                                  const std::string& kind);

}  // namespace

velkor::core::swaps::coinswap::Role RoleOf(IState& state) {
    return SwapOf(state).GetRole();
}

// The road and its point are set before the state changes, so the refund state starts with
// progress that already says refund. The result is that of SetNextState.
bool StartRefund(IState& state) {
    const WorkerCreatorBtcBtc creator;
    creator.UpdateSwapProgress(state, roads::kRefund, roadpoints::kRefund);
    return creator.SetNextState(state, states::kXxxRefund, "Refunding");
}

// Gives a null pointer both for a missing coin and for a coin without a Bitcoin account in the
// wallet, so callers have one case to test.
BitcoinAccount* AccountOf(IState& state, const CoinPtr& coin) {
    BitcoinAccount* account = nullptr;
    if (!coin || !FindBitcoinAccount(ContextOf(state).wallet, coin->coin_uid, account)) {
        return nullptr;
    }
    return account;
}

// The highest fee allowed for `amount`, rounded down: 12,345 at 10 percent gives 1,234, and 50 at
// 1 percent gives 0. The percentage is held to 99, so a setting of 150 on 1,000 gives 990 and the
// fee cannot eat the whole amount.
uint64_t MaxFee(IState& state, uint64_t amount) {
    const uint64_t percent = std::min<uint64_t>(WorkerCreatorBtcBtc().GetTimings(state).btc_btc_max_fee_percent, 99);
    // Multiplied in 256 bits because a large amount times 99 could overflow 64 bits before the
    // division brings it down again.
    return static_cast<uint64_t>((boost::multiprecision::uint256_t(amount) * percent) / 100);
}

// Adds the entry to the swap in memory only; the caller must save. The txid is passed as a
// separate field as well as in the text the callers write.
void LogWithTxid(CoinSwap& swap, int32_t kind, const std::string& text, const std::string& txid) {
    swap.AddSwapLog(SwapLog(kind, text, {{"txid", txid}}, SwapClock::NowMs()));
}

// Without a coin the text is the side's name followed by a space, so a log line can still be
// written.
std::string SideAndCoin(IState& state, bool counterparty, const CoinPtr& coin) {
    return WorkerCreatorBtcBtc().GetTradeSideName(state, counterparty) + " " + (coin ? coin->code : std::string());
}

void LogBroadcast(IState& state, bool counterparty, const CoinPtr& coin, const std::string& kind,
                  const std::string& txid) {
    LogWithTxid(SwapOf(state), SwapLog::kStepReached,
                SideAndCoin(state, counterparty, coin) + " " + kind + " transaction broadcast, txid: " + txid, txid);
}

void LogConfirmed(IState& state, const CoinPtr& coin, const std::string& kind, int64_t confirmations) {
    AppendSwapLog(SwapOf(state), SwapLog::kStepReached,
                  SideAndCoin(state, false, coin) + " " + kind +
                      " transaction confirmed, confirmations count: " + std::to_string(confirmations));
}

// Closes a track in the log. Unlike LogBroadcast and LogConfirmed it also saves and signals, and
// does so after the entry is added so that the entry is part of what is saved.
void LogTrackEnd(IState& state, const CoinPtr& coin, const std::string& track, bool failed) {
    CoinSwap& swap = SwapOf(state);
    AppendSwapLog(swap, failed ? SwapLog::kFailure : SwapLog::kStepReached,
                  (coin ? coin->code : std::string()) + " " + track + (failed ? " error" : " completed"));
    SaveAndSignal(state, swap);
}

// The result of the write is not passed on. SendRecorded calls UpdateDatabase itself instead,
// because it must hold the broadcast back when the write fails.
void Save(IState& state) {
    HelperOf(state).UpdateDatabase(SwapOf(state));
}

// Compares as hex text. Only the server's text is lowered, as the other side comes from our own
// ToHex. An empty script matches nothing, not even an output whose hex is empty too.
bool PaysScript(const velkor::core::bitcoin::electrum::VoutElement& output,
                const velkor::core::bitcoin::chain::Script& script) {
    const std::string expected = velkor::utils::ToHex(script.GetBytes());
    return !expected.empty() && velkor::utils::ToLower(output.scriptPubKey.hex) == expected;
}

// An empty result does not prove that the network lacks the transaction: it also comes back for an
// empty txid or an account whose observer is not a BitcoinObserver.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> RequestTransaction(BitcoinAccount& account,
                                                                                       const std::string& txid) {
    auto* observer = dynamic_cast<velkor::core::bitcoin::BitcoinObserver*>(account.GetNetworkObserver());
    if (observer == nullptr || txid.empty()) {
        return std::nullopt;
    }
    return RequestTransactionVerbose(*observer, txid);
}

// Three answers: listed, not listed, or nothing when the history could not be read. Callers must
// keep the last two apart, since a failed request taken for an absence would start the countdown
// of FollowAbsence.
std::optional<bool> ListedUnderScript(BitcoinAccount& account, const velkor::core::bitcoin::chain::Script& outputScript,
                                      const std::string& txid) {
    auto* observer = dynamic_cast<velkor::core::bitcoin::BitcoinObserver*>(account.GetNetworkObserver());
    if (observer == nullptr || txid.empty()) {
        return std::nullopt;
    }
    const std::string wanted = velkor::utils::ToLower(txid);
    try {
        const auto history = observer->SendRequestWithTimeout<velkor::core::bitcoin::electrum::RequestHistoryMessage>(
            velkor::core::bitcoin::electrum::ScriptHashOf(outputScript));
        return std::any_of(history.begin(), history.end(),
                           [&](const auto& item) { return velkor::utils::ToLower(item.tx_hash) == wanted; });
    } catch (const std::exception& e) {
        VLOG_ERROR(velkor::log::Main) << "The history of a swap script not read: " << e.what();
        return std::nullopt;
    }
}

// Turns single looks into a lasting verdict. First unlisted at 100,000 ms gives Missing, a look at
// 130,000 is still Missing, one at 160,000 gives NewlyGone, and later ones give Gone. NewlyGone
// comes once per absence, so a caller can act on it a single time. Both marks are saved, so a
// restart does not begin the wait again.
Absence FollowAbsence(IState& state, const std::string& section, const std::string& prefix, bool listed) {
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    const std::string missingKey = prefix + "-missing-ms";
    const std::string goneKey = prefix + "-gone-ms";
    if (listed) {
        // Being listed again wipes both marks, so a later absence must last its full minute anew.
        // The test avoids a database write on each ordinary look, when there is nothing to wipe.
        if (JsonHasKey(chain, section, missingKey) || JsonHasKey(chain, section, goneKey)) {
            chain[section].erase(missingKey);
            chain[section].erase(goneKey);
            Save(state);
        }
        return Absence::Listed;
    }
    if (JsonHasKey(chain, section, goneKey)) {
        return Absence::Gone;
    }
    const int64_t now = SwapClock::NowMs();
    if (!JsonHasKey(chain, section, missingKey)) {
        SetJsonValue(chain, section, missingKey, now);
        Save(state);
        return Absence::Missing;
    }
    // The minute rides out a server that briefly lags or reorders its history. A clock set back
    // makes the difference negative, which only lengthens the wait.
    if (now - GetJsonInt64(chain, section, missingKey) < 60'000) {
        return Absence::Missing;
    }
    SetJsonValue(chain, section, goneKey, now);
    Save(state);
    return Absence::NewlyGone;
}

// Applies FollowAbsence only to a transaction once seen in a block. Nothing is returned when it
// was not, when no txid is recorded or when the history could not be read; in those cases the
// marks stay as they were.
std::optional<Absence> FollowMinedAbsence(IState& state, BitcoinAccount& account, const std::string& own,
                                         const std::string& kind, const velkor::core::bitcoin::chain::Script& outputScript,
                                         const std::string& prefix) {
    const LegTransaction recorded = LegTransaction::Read(SwapOf(state).GetBlockchainState().data, own, kind);
    if (!recorded.mined_timestamp_ms || !recorded.txid) {
        return std::nullopt;
    }
    const auto listed = ListedUnderScript(account, outputScript, *recorded.txid);
    if (!listed) {
        return std::nullopt;
    }
    return FollowAbsence(state, own, prefix, *listed);
}

// Finds a transaction in the history of `scriptHash` that `accept` takes, asking the account's
// server first and the others only when that one shows none. An empty result therefore means that
// neither source offered a match, while a history that could not be read throws.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> FindScriptTransaction(
    IState& state, BitcoinAccount& account, const std::string& scriptHash,
    const std::function<bool(const velkor::core::bitcoin::electrum::TransactionVerbose&)>& accept,
    std::optional<int64_t> sinceMs) {
    std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> found;
    try {
        found = account.FindTransaction(scriptHash, accept, sinceMs).get();
    } catch (const velkor::core::Error& e) {
        // Thrown on as a std::runtime_error, so that callers catching std::exception get the
        // message and code and do not mistake a failed read for no match.
        throw std::runtime_error("the script's history was not read: " + e.message + " (code " + std::to_string(e.code) +
                                 ")");
    }
    auto* observer = dynamic_cast<velkor::core::bitcoin::BitcoinObserver*>(account.GetNetworkObserver());
    if (found || observer == nullptr) {
        return found;
    }
    // A server can hide a transaction, and only another source shows it: the other configured
    // servers are asked as well (at their own pace), so that a spend one server keeps back still
    // shows its secret, or the refund it makes pointless.
    const auto elsewhere = observer->Chain().FindElsewhere(
        scriptHash, [&](const velkor::core::bitcoin::electrum::TransactionVerbose& tx) {
            // FindElsewhere is given no start time, so the limit is applied here. Block times are
            // in seconds: 1,700,000 becomes 1,700,000,000 ms before the comparison. A transaction
            // without a block time is still unconfirmed and passes, as does one exactly at the
            // limit.
            return accept(tx) && !(sinceMs && tx.blocktime && *tx.blocktime * 1000 < *sinceMs);
        });
    if (!elsewhere) {
        return std::nullopt;
    }
    // The disagreement is kept in the swap's own log, naming both servers, because the account's
    // server and the chain then tell different stories about this swap.
    AppendSwapLog(SwapOf(state), SwapLog::kFailure,
                  "Server " + observer->ServerUrl().toString().toStdString() + " did not show transaction " +
                      elsewhere->tx.txid + ", which server " + elsewhere->server + " lists");
    Save(state);
    return elsewhere->tx;
}

// Looks for whoever spent output `vout` of `txid`, which is locked by the witness script `script`.
// The script's history holds the funding transaction as well as the spend, so the inputs must be
// checked: the funding one pays the script but has no input pointing at `txid`.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> FindOutputSpend(
    IState& state, BitcoinAccount& account, const velkor::core::bitcoin::chain::Script& script, const std::string& txid, uint32_t vout,
    const std::function<bool(const velkor::core::bitcoin::electrum::TransactionVerbose&)>& accept,
    std::optional<int64_t> sinceMs) {
    const std::string spent = velkor::utils::ToLower(txid);
    const auto spends = [&](const velkor::core::bitcoin::electrum::TransactionVerbose& tx) {
        // Both parts of the outpoint must match in the same input. With the txid alone, a spend of
        // another output of the same transaction, such as its change, would pass for a spend of
        // the contract.
        return accept(tx) && std::any_of(tx.vin.begin(), tx.vin.end(), [&](const auto& input) {
                   return velkor::utils::ToLower(input.txid) == spent && input.vout == int64_t(vout);
               });
    };
    return FindScriptTransaction(
        state, account,
        velkor::core::bitcoin::electrum::ScriptHashOf(velkor::core::bitcoin::chain::Script::PayToWitnessScriptHash(script)),
        spends, sinceMs);
}

// Time locks given as times are judged by the median time of recent blocks, which lags the wall
// clock. Nothing is returned when the account has no BitcoinObserver, so callers need a branch for
// an unknown time.
std::optional<int64_t> ChainMedianTimePast(BitcoinAccount& account) {
    auto* observer = dynamic_cast<velkor::core::bitcoin::BitcoinObserver*>(account.GetNetworkObserver());
    if (observer == nullptr) {
        return std::nullopt;
    }
    // Read from the checked headers: a server that named a later time could have a refund or a
    // secret go out while the chain still refuses it.
    return observer->Chain().TipMedianTimePast();
}

void SendChainNotice(IState& state, const nlohmann::json& data, const std::string& action) {
    HelperOf(state).PeerTwoPeerSend(data, action, SwapOf(state), true);
}

// The stamp is the time of this look, not of the first broadcast, so the wait before a fee bump
// counts from here. A record without a txid becomes an empty string, which RequestTransaction
// answers with nothing. The change is not saved here.
bool MarkSentIfKnown(IState& state, BitcoinAccount& account, const std::string& own, const std::string& kind) {
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    if (!RequestTransaction(account, LegTransaction::Read(chain, own, kind).txid.value_or(std::string()))) {
        return false;
    }
    LegTransaction::Update(chain, own, kind, [](LegTransaction& tx) { tx.send_timestamp_ms = SwapClock::NowMs(); });
    return true;
}

bool IsPending(IState& state, const std::string& own, const std::string& kind) {
    return LegTransaction::Read(SwapOf(state).GetBlockchainState().data, own, kind).IsPending();
}

// Forgets a transaction that will not be followed any more, and saves at once so that a restart
// does not take it up again.
void DropRecorded(IState& state, const std::string& own, const std::string& kind) {
    LegTransaction::Update(SwapOf(state).GetBlockchainState().data, own, kind,
                           [](LegTransaction& tx) { tx.ForgetSent(); });
    Save(state);
}

// Records txid and hex, saves, and only then broadcasts. A crash between the two leaves a record
// that ResendRecorded can send unchanged. On failure the new version stays in the record, so a
// caller that was replacing an older one must put that back itself, as BumpFeeIfStuck and
// SendLiftingChild do.
SendOutcome SendRecorded(IState& state, BitcoinAccount& account, const std::string& own, const std::string& kind,
                         const std::shared_ptr<velkor::core::transaction::BtcBuildResult>& built) {
    const auto& signedTx = built->GetSignedTransaction();
    if (!signedTx) {
        SendOutcome outcome;
        outcome.error = "no signed transaction";
        return outcome;
    }
    const std::string txid = velkor::core::bitcoin::chain::HashToHex(signedTx->Txid());
    // Only these two fields change. The send time of an earlier version stays until Broadcast
    // succeeds and sets a new one.
    LegTransaction::Update(SwapOf(state).GetBlockchainState().data, own, kind, [&](LegTransaction& tx) {
        tx.txid = txid;
        tx.hex = signedTx->ToHex(true);
    });
    if (!HelperOf(state).UpdateDatabase(SwapOf(state))) {
        // Without the record a crash could lose track of the coins: do not send yet.
        SendOutcome outcome;
        outcome.txid = txid;
        outcome.error = "the swap could not be saved";
        return outcome;
    }
    return Broadcast(state, account, own, kind, built, txid);
}

// Sends the recorded bytes again and builds nothing new, so a second try cannot become a second,
// different payment. The server is asked first, and when it has the transaction already no
// broadcast is made.
SendOutcome ResendRecorded(IState& state, BitcoinAccount& account, const std::string& own, const std::string& kind) {
    const LegTransaction recorded = LegTransaction::Read(SwapOf(state).GetBlockchainState().data, own, kind);
    const std::string txid = recorded.txid.value_or(std::string());
    if (MarkSentIfKnown(state, account, own, kind)) {
        SendOutcome outcome;
        outcome.sent = true;
        outcome.txid = txid;
        return outcome;
    }
    const auto tx = velkor::core::bitcoin::chain::Transaction::FromHex(recorded.hex.value_or(std::string()));
    // The hex must hash to the recorded txid. Otherwise something would go out that the later
    // looks, which search by that txid, could not find.
    if (!tx || velkor::core::bitcoin::chain::HashToHex(tx->Txid()) != txid) {
        SendOutcome outcome;
        outcome.txid = txid;
        outcome.error = "the recorded " + kind + " transaction is unreadable";
        return outcome;
    }
    auto built = std::make_shared<velkor::core::transaction::BtcBuildResult>();
    // Broadcast reads the signed transaction, so the decoded one is set in both places. It carries
    // no fee or key guards, as nothing is left to sign.
    built->SetTransaction(*tx).SetSignedTransaction(*tx);
    return Broadcast(state, account, own, kind, built, txid);
}

// Makes one try at a contract spend and reports how far it came, without letting a std::exception
// out. Tried means that `outcome` holds the answer, NoParameters that nothing could be built yet,
// and NotSent that something threw. After a build error the attempt is returned with the status it
// began with.
SpendAttempt SendContractSpend(IState& state, BitcoinAccount& account, const std::string& own, const std::string& kind,
                               const std::string& txName) {
    SpendAttempt attempt;
    try {
        // A spend recorded but still pending goes first. Building a fresh one would overwrite its
        // record, though the earlier one may already be on the network.
        if (IsPending(state, own, kind)) {
            attempt.outcome = ResendRecorded(state, account, own, kind);
            attempt.status = SpendAttempt::Status::Tried;
            return attempt;
        }
        const WorkerCreatorBtcBtc creator;
        const auto params = creator.GetBuildParams(txName, state);
        if (!params) {
            attempt.status = SpendAttempt::Status::NoParameters;
            return attempt;
        }
        const auto built = creator.BuildSwapTransaction(params, state);
        if (built->HasError()) {
            VLOG_ERROR(velkor::log::Main) << built->GetError();
            return attempt;
        }
        attempt.outcome = SendRecorded(state, account, own, kind, built);
        attempt.status = SpendAttempt::Status::Tried;
    } catch (const std::exception& e) {
        std::string what = kind;
        // The cast matters because toupper is undefined for negative values, which a plain char
        // can hold.
        what[0] = char(std::toupper(static_cast<unsigned char>(what[0])));
        VLOG_ERROR(velkor::log::Main) << what << " transaction not sent: " << e.what();
        attempt.status = SpendAttempt::Status::NotSent;
    }
    return attempt;
}

// Takes a spend found on the chain as our recorded one, for instance after the record was lost, so
// that PollRecordedConfirmation can follow it like one sent from here.
void AdoptSpend(IState& state, const std::string& own, const std::string& kind,
                const velkor::core::bitcoin::electrum::TransactionVerbose& tx) {
    LegTransaction::Update(SwapOf(state).GetBlockchainState().data, own, kind, [&](LegTransaction& recorded) {
        recorded.txid = tx.txid;
        recorded.hex = tx.hex;
        recorded.send_timestamp_ms = SwapClock::NowMs();
    });
    Save(state);
}

// One look at a recorded transaction. With `required` at 3, two confirmations return with `known`
// set and the third gives Confirmed. If the server lacks it, an earlier version is tried, then a
// resend, and the result stays unknown until the next look. Calling it with nothing recorded
// throws. The Confirmed fields are set in memory and left to the caller to save.
ConfirmationPoll PollRecordedConfirmation(IState& state, BitcoinAccount& account, const std::string& own,
                                          const std::string& kind, int64_t required, bool dropWhenInputsSpent) {
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    const std::optional<std::string> recordedTxid = LegTransaction::Read(chain, own, kind).txid;
    if (!recordedTxid) {
        throw std::runtime_error("no " + kind + " transaction recorded");
    }
    const std::string txid = *recordedTxid;
    ConfirmationPoll poll;
    auto tx = RequestTransaction(account, txid);
    if (!tx) {
        // Comes before the resend: if the network kept an older version, that one can confirm, and
        // pushing the newer one again would only meet the same refusal.
        tx = AdoptReplaced(state, account, own, kind);
    }
    if (!tx) {
        if (LegTransaction::Read(chain, own, kind).hex) {
            const SendOutcome outcome = ResendRecorded(state, account, own, kind);
            // The inputs may be reported spent because this very transaction got through in the
            // meantime, so the server is asked once more. Only if it still lacks it is the record
            // dropped and Abandoned returned; the rescan follows so that the account looks at its
            // coins afresh.
            if (dropWhenInputsSpent && !outcome.sent && outcome.spent_inputs && !RequestTransaction(account, txid)) {
                DropRecorded(state, own, kind);
                account.RescanBlockchain();
                poll.status = ConfirmationPoll::Status::Abandoned;
            }
        }
        return poll;
    }
    poll.known = true;
    // Seen in a block, at whatever depth: should a reorganisation take it back and the server list
    // it no more, that absence says its inputs went elsewhere (see FollowMinedAbsence).
    if (tx->confirmations.value_or(0) > 0 && !LegTransaction::Read(chain, own, kind).mined_timestamp_ms) {
        // Written at the first sighting only and saved straight away, even if `required` is not
        // reached, because FollowMinedAbsence depends on it after a reorganisation.
        LegTransaction::Update(chain, own, kind,
                               [](LegTransaction& recorded) { recorded.mined_timestamp_ms = SwapClock::NowMs(); });
        Save(state);
    }
    // A missing count is treated as unconfirmed, so even a `required` of 0 needs the server to
    // name a number.
    if (!tx->confirmations || *tx->confirmations < required) {
        return poll;
    }
    LegTransaction::Update(chain, own, kind, [&](LegTransaction& recorded) {
        recorded.confirmations = *tx->confirmations;
        recorded.confirm_timestamp_ms = tx->time.value_or(0);
    });
    poll.status = ConfirmationPoll::Status::Confirmed;
    poll.confirmations = *tx->confirmations;
    return poll;
}

namespace {

// With A, B and C replaced, D recorded and only B known to the server, C is asked and skipped,
// then B is found: B becomes the recorded one and the list shrinks to A. If none is known, the
// record stays untouched.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> AdoptReplaced(IState& state, BitcoinAccount& account,
                                                                                  const std::string& own,
                                                                                  const std::string& kind) {
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    nlohmann::json replaced = LegTransaction::Read(chain, own, kind).replaced.value_or(nlohmann::json());
    if (!replaced.is_array()) {
        return std::nullopt;
    }
    // Counts down from the newest. The test comes before the decrement takes effect in the body,
    // so an empty list ends at once instead of wrapping around.
    for (size_t i = replaced.size(); i-- > 0;) {
        const nlohmann::json& entry = replaced[i];
        if (!entry.is_object() || !entry.value("txid", nlohmann::json()).is_string() ||
            !entry.value("hex", nlohmann::json()).is_string()) {
            continue;
        }
        const std::string txid = entry["txid"].get<std::string>();
        auto tx = RequestTransaction(account, txid);
        if (!tx) {
            continue;
        }
        // Copied before the erase below, which removes this entry and leaves `entry` dangling.
        const std::string hex = entry["hex"].get<std::string>();
        replaced.erase(replaced.begin() + static_cast<std::ptrdiff_t>(i), replaced.end());
        LegTransaction::Update(chain, own, kind, [&](LegTransaction& recorded) {
            recorded.txid = txid;
            recorded.hex = hex;
            recorded.replaced = replaced;
        });
        Save(state);
        return tx;
    }
    return std::nullopt;
}

// Keeps the lowest 64 bits, so 2^64 + 5 would give 5. It suits amounts, fees and sizes that are
// known to fit.
uint64_t Low64(const boost::multiprecision::uint256_t& value) {
    return static_cast<uint64_t>(value & boost::multiprecision::uint256_t(UINT64_MAX));
}

}  // namespace

// Replaces a transaction that has waited too long by one spending the same inputs at a higher fee.
// The old version goes to the `replaced` list first, and if the new one is refused both list and
// record are put back. Exceptions from building reach the caller, unlike in BumpFundIfStuck.
void BumpFeeIfStuck(IState& state, BitcoinAccount& account, const std::string& own, const std::string& kind,
                    const std::string& txName) {
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    LegTransaction recorded = LegTransaction::Read(chain, own, kind);
    // The later of the last send and the last try starts the wait. Zero means that it was never
    // sent, and then there is nothing to replace.
    const int64_t since = std::max(recorded.send_timestamp_ms.value_or(0), recorded.bump_timestamp_ms.value_or(0));
    const int64_t now = SwapClock::NowMs();
    const int64_t waitMs = int64_t(creator.GetTimings(state).btc_btc_fee_bump_after) * 1000;
    // Differences of absolute times: a clock set back counts like one set forward.
    if (since == 0 || std::llabs(now - since) < waitMs) {
        return;
    }
    // One try per bump time, whatever comes of it.
    recorded.bump_timestamp_ms = now;
    recorded.Write(chain, own, kind);
    const std::string oldTxid = recorded.txid.value_or(std::string());
    const std::string oldHex = recorded.hex.value_or(std::string());
    const auto old = velkor::core::bitcoin::chain::Transaction::FromHex(oldHex);
    const auto params = creator.GetBuildParams(txName, state);
    // Exactly one output is needed, because the old fee is worked out as the amount minus that
    // output. With a second output its value would be counted as fee.
    if (!old || old->outputs.size() != 1 || !params || !params->amount || !params->tx_size_vbytes) {
        Save(state);
        return;
    }
    const uint64_t amount = Low64(*params->amount);
    // An output larger than the amount gives 0 rather than a huge number from unsigned
    // wrap-around.
    const uint64_t oldFee = amount > old->outputs[0].value ? amount - old->outputs[0].value : 0;
    const uint64_t vsize = Low64(*params->tx_size_vbytes);
    // Half as much again, and at least what nodes ask of a replacement beyond the fee it replaces
    // (a relay fee for its own size; two units per virtual byte leave room above the usual one).
    params->min_fee = boost::multiprecision::uint256_t(oldFee + std::max(oldFee / 2, 2 * vsize));
    const auto built = creator.BuildSwapTransaction(params, state);
    // The minimum is a wish that a fee ceiling can cut. In the example with 1,000 paid, a built
    // fee of 1,200 is below the 1,300 a replacement needs, so it is not sent and the old version
    // stays.
    if (built->HasError() || !built->GetSendTxFee() || Low64(*built->GetSendTxFee()) < oldFee + 2 * vsize) {
        VLOG_WARN(velkor::log::Main) << "The " << kind << " transaction " << oldTxid
                                     << " cannot be replaced with a higher fee: "
                                     << (built->HasError() ? built->GetError() : std::string("fee ceiling reached"));
        Save(state);
        return;
    }
    nlohmann::json replaced = recorded.replaced.value_or(nlohmann::json());
    if (!replaced.is_array()) {
        replaced = nlohmann::json::array();
    }
    replaced.push_back({{"txid", oldTxid}, {"hex", oldHex}});
    // Set before SendRecorded, whose save then stores the old version together with the new one.
    // After a crash in between, AdoptReplaced can still find whichever of them the network kept.
    LegTransaction::Update(chain, own, kind, [&](LegTransaction& tx) { tx.replaced = replaced; });
    const SendOutcome outcome = SendRecorded(state, account, own, kind, built);
    if (outcome.sent) {
        LogWithTxid(swap, SwapLog::kNotice,
                    "The " + kind + " transaction was replaced with one paying a higher fee, txid: " + outcome.txid,
                    outcome.txid);
        Save(state);
        return;
    }
    // Refused (the old one may be mined already): the old one stays the recorded one.
    replaced.erase(replaced.end() - 1);
    LegTransaction::Update(chain, own, kind, [&](LegTransaction& tx) {
        tx.replaced = replaced;
        tx.txid = oldTxid;
        tx.hex = oldHex;
    });
    Save(state);
}

namespace {

// A child that spends output `vout` (worth `value`) of `parentTxid` and pays what is left after
// `fee` back to the key's own script, signed and replaceable; nothing when it cannot be signed.
std::optional<velkor::core::bitcoin::chain::Transaction> SignChild(
    const BitcoinAccount& account, const velkor::core::hdwallet::KeyData& key, const std::string& parentTxid,
    uint32_t vout, uint64_t value, uint64_t fee) {
    using velkor::core::bitcoin::chain::Script;
    // A selection of one coin, the parent's output, described as pay-to-witness-public-key-hash.
    // It can be built while the parent is still unconfirmed, since txid, index and value are all
    // given.
    const velkor::core::bitcoin::UtxoData selection{velkor::core::bitcoin::KeyUtxos{
        key, {velkor::core::bitcoin::BtcUtxo{vout, static_cast<int64_t>(value), parentTxid, 0,
                                             velkor::core::bitcoin::UtxoType::WITNESS_V0_KEYHASH}}}};
    velkor::core::bitcoin::chain::Transaction tx;
    tx.version = 2;
    tx.lock_time = 0;
    // `fee` must not exceed `value`, or the subtraction wraps. SendLiftingChild keeps to this by
    // its cap on the package fee.
    tx.outputs.push_back({value - fee, Script::PayToWitnessPublicKeyHash(key.public_key)});
    BitcoinAccount::Endorsements endorsements;
    // Creates the input that the sequence is then set on. The order is fixed: outputs and sequence
    // are covered by the signature, so changing either after SignInputs would make it invalid.
    if (!account.FillInputs(selection, tx, endorsements)) {
        return std::nullopt;
    }
    // Replaceable, so that a child still too cheap can be replaced by one paying more.
    tx.inputs[0].sequence = 0xFFFFFFFD;
    if (!account.SignInputs(selection, tx, endorsements)) {
        return std::nullopt;
    }
    return tx;
}

}  // namespace

// Tells whether a child may be sent or replaced now. True without a recorded child, or when the
// server knows it and it is unconfirmed. False when it has confirmed, is unknown for now or was
// just given up; the caller then leaves the matter until its next look.
bool RecordedChildWaits(IState& state, BitcoinAccount& account, const std::string& own, const std::string& childKind) {
    if (!LegTransaction::Read(SwapOf(state).GetBlockchainState().data, own, childKind).txid) {
        return true;
    }
    // The recorded child first: sent again while the server does not have it (a crash before its
    // broadcast), its earlier version taken back when the network kept that one, and forgotten
    // when the output it spends went elsewhere.
    const ConfirmationPoll poll = PollRecordedConfirmation(state, account, own, childKind, 1, true);
    return poll.known && poll.status == ConfirmationPoll::Status::Waiting;
}

// Raises the fee of an unconfirmed parent by spending one of its outputs, as miners weigh a child
// together with the parent it needs. An earlier child is replaced by a dearer one. The caller is
// expected to have asked RecordedChildWaits first. False means that no new child went out, and the
// record is then as it was or empty.
bool SendLiftingChild(IState& state, BitcoinAccount& account, const std::string& own, const LiftingChild& lift) {
    using velkor::core::bitcoin::chain::Transaction;
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const LegTransaction childRecord = LegTransaction::Read(chain, own, lift.child_kind);
    const bool hasChild = childRecord.txid.has_value();
    const std::string parentTxid = velkor::core::bitcoin::chain::HashToHex(lift.parent.Txid());
    const auto refuse = [&](const std::string& why) {
        VLOG_WARN(velkor::log::Main) << "The " << lift.what << " transaction " << parentTxid
                                     << " cannot be lifted by a child: " << why;
        Save(state);
        return false;
    };
    if (lift.vout >= lift.parent.outputs.size()) {
        return refuse("it has no such output");
    }
    const uint64_t value = lift.parent.outputs[lift.vout].value;
    uint64_t oldChildFee = 0;
    const std::string oldTxid = childRecord.txid.value_or(std::string());
    const std::string oldHex = childRecord.hex.value_or(std::string());
    if (hasChild) {
        const auto old = Transaction::FromHex(oldHex);
        // The old child's fee is `value` minus its single output, so a second output or a larger
        // one would make the figure wrong or wrap it.
        if (!old || old->outputs.size() != 1 || old->outputs[0].value > value) {
            return refuse("its recorded child is unreadable");
        }
        oldChildFee = value - old->outputs[0].value;
    }
    // Signed with a fee of 0 only to measure its size. The fee changes the amount in the output, a
    // field of fixed width, and not the layout.
    const auto trial = SignChild(account, lift.key, parentTxid, lift.vout, value, 0);
    if (!trial) {
        return refuse("the child cannot be signed");
    }
    const uint64_t childVsize = trial->VirtualSize();
    const uint64_t packageVsize = lift.parent.VirtualSize() + childVsize;
    const uint64_t rate = Low64(account.UpdateNetworkFee().get().value);
    const uint64_t oldPackageFee = lift.parent_fee + oldChildFee;
    // Half as much again over both, at least two units per virtual byte of both more, at least
    // the network's rate for both; within the ceiling and what the output holds above dust.
    uint64_t packageFee = std::max(oldPackageFee + std::max(oldPackageFee / 2, 2 * packageVsize),
                                   velkor::core::accounts::CalculateTxFee(rate, packageVsize));
    packageFee = std::min(packageFee, lift.max_package_fee);
    // Leaves the child's output at the dust limit or above, since nodes do not relay less. An
    // output at or below that limit leaves no fee for a child, and the check that follows refuses
    // it.
    packageFee = std::min(packageFee, lift.parent_fee + value - std::min(value, BitcoinAccount::kDustLimit));
    // Nodes take a child that replaces another only for more than that one paid, plus a relay fee
    // for its own size; a first child below that rate lifts nothing worth a transaction.
    if (packageFee < oldPackageFee + 2 * childVsize) {
        return refuse("the fee ceiling or the output leaves no room for a higher fee");
    }
    const uint64_t childFee = packageFee - lift.parent_fee;
    const auto child = SignChild(account, lift.key, parentTxid, lift.vout, value, childFee);
    if (!child) {
        return refuse("the child cannot be signed");
    }
    auto built = std::make_shared<velkor::core::transaction::BtcBuildResult>();
    // The guard of the key travels with the result, and the fee is set by hand because no builder
    // worked it out here.
    built->SetTransaction(*child).SetSignedTransaction(*child).SetSendTxFee(childFee).SetKeyDataGuards({lift.guard});
    nlohmann::json replaced = childRecord.replaced.value_or(nlohmann::json());
    if (!replaced.is_array()) {
        replaced = nlohmann::json::array();
    }
    if (hasChild) {
        replaced.push_back({{"txid", oldTxid}, {"hex", oldHex}});
        // Only an existing child has an older version to keep. It is stored before the send for
        // the same reason as in BumpFeeIfStuck.
        LegTransaction::Update(chain, own, lift.child_kind, [&](LegTransaction& tx) { tx.replaced = replaced; });
    }
    const SendOutcome outcome = SendRecorded(state, account, own, lift.child_kind, built);
    // A refusal after which the server has it anyway (a broadcast that timed out) counts as sent.
    if (outcome.sent || MarkSentIfKnown(state, account, own, lift.child_kind)) {
        LogWithTxid(swap, SwapLog::kNotice,
                    "The " + lift.what + " transaction waits unconfirmed: a child paying a higher fee was sent, txid: " +
                        outcome.txid,
                    outcome.txid);
        Save(state);
        return true;
    }
    if (!hasChild) {
        // It never went out (the server does not have it); the next try builds anew.
        DropRecorded(state, own, lift.child_kind);
        return false;
    }
    // Refused (the old child may be mined already): the old one stays the recorded one.
    replaced.erase(replaced.end() - 1);
    LegTransaction::Update(chain, own, lift.child_kind, [&](LegTransaction& tx) {
        tx.replaced = replaced;
        tx.txid = oldTxid;
        tx.hex = oldHex;
    });
    Save(state);
    return false;
}

namespace {

// The body of BumpFundIfStuck; throws what the account's requests throw.
void LiftFund(IState& state, BitcoinAccount& account, const std::string& own) {
    using velkor::core::bitcoin::chain::Script;
    using velkor::core::bitcoin::chain::Transaction;
    // Works out who can lift the fund: it finds the change output and its key, then leaves the
    // child to SendLiftingChild. The fund itself is not replaced, since a new version would have a
    // new txid and transactions that spend the contract output refer to the old one.
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    if (!RecordedChildWaits(state, account, own, LegTransaction::kFundChild)) {
        return;
    }
    // Read after the look above, which may have taken back an earlier child.
    LegTransaction fundRecord = LegTransaction::Read(chain, own, LegTransaction::kFund);
    const LegTransaction childRecord = LegTransaction::Read(chain, own, LegTransaction::kFundChild);
    // A child's send time counts too, so each child gets the full wait before a dearer one
    // follows. The time of the last try is kept on the fund's record even when the try concerns
    // the child.
    const int64_t since = std::max({fundRecord.send_timestamp_ms.value_or(0), childRecord.send_timestamp_ms.value_or(0),
                                    fundRecord.bump_timestamp_ms.value_or(0)});
    const int64_t now = SwapClock::NowMs();
    const int64_t waitMs = int64_t(creator.GetTimings(state).btc_btc_fee_bump_after) * 1000;
    if (since == 0 || std::llabs(now - since) < waitMs) {
        return;
    }
    // One try per bump time, whatever comes of it.
    fundRecord.bump_timestamp_ms = now;
    fundRecord.Write(chain, own, LegTransaction::kFund);
    const std::string fundTxid = fundRecord.txid.value_or(std::string());
    const auto refuse = [&](const std::string& why) {
        VLOG_WARN(velkor::log::Main) << "The fund transaction " << fundTxid << " cannot be lifted by a child: " << why;
        Save(state);
    };
    const auto fund = Transaction::FromHex(fundRecord.hex.value_or(std::string()));
    const auto contractVout = creator.GetFundVout(state, false);
    // The hex must be that of the recorded txid and the contract output must exist in it. Fee and
    // change path cannot be read from the transaction alone: the fee needs the input values, and
    // the path is known only to the wallet.
    if (!fund || velkor::core::bitcoin::chain::HashToHex(fund->Txid()) != fundTxid || !contractVout ||
        *contractVout >= fund->outputs.size() || !fundRecord.fee || !fundRecord.change_path) {
        return refuse("it was recorded without its fee or change key");
    }
    const auto path = velkor::core::hdwallet::DerivationPath::FromString(*fundRecord.change_path);
    // The key is looked up by the path stored at funding time, so it is the one the change was
    // paid to and not a fresh change key.
    const auto guard = account.FindSwapKeyDataGuard(path).get();
    if (!guard || !guard->GetKeyData()) {
        return refuse("its change key is not found");
    }
    const velkor::core::hdwallet::KeyData key = *guard->GetKeyData();
    // The change is the output paying the change key, never the contract, whatever its place.
    const Script changeScript = Script::PayToWitnessPublicKeyHash(key.public_key);
    std::optional<uint32_t> changeVout;
    for (uint32_t i = 0; i < fund->outputs.size(); ++i) {
        // Should several outputs pay the change key, the last one is taken. Leaving out the
        // contract's index protects the swap: spending that output here would take away what the
        // other side relies on.
        if (i != *contractVout && fund->outputs[i].script == changeScript) {
            changeVout = i;
        }
    }
    if (!changeVout) {
        return refuse("it has no change output");
    }
    // The ceiling comes from the contract's amount, not from the change, and covers fund and child
    // together: a contract of 1,000,000 at 2 percent allows 20,000 for both.
    SendLiftingChild(state, account, own,
                     {LegTransaction::kFundChild, "fund", *fund, *fundRecord.fee, *changeVout, key, guard,
                      MaxFee(state, fund->outputs[*contractVout].value)});
}

}  // namespace

// Swallows whatever LiftFund throws, so it can be called from a polling step without ending it. If
// the throw came after the bump time was set, the next try waits the usual time.
void BumpFundIfStuck(IState& state, BitcoinAccount& account, const std::string& own) {
    // A bump that fails (a server that does not answer, a key not found) leaves the fund as it is
    // and the swap on its course: the next look tries again.
    try {
        LiftFund(state, account, own);
    } catch (const std::exception& e) {
        VLOG_WARN(velkor::log::Main) << "The fund transaction was not lifted: " << e.what();
    } catch (...) {
        // Catches what does not derive from std::exception, which has no message to log.
        VLOG_WARN(velkor::log::Main) << "The fund transaction was not lifted";
    }
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
