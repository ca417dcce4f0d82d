#pragma once

// Small steps the Monero/BTC-like handlers repeat: moving on from a step that is done, ending a
// track in its error, and refusing a step this version does not take.

#include "core/statemachine/IState.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::accounts {
class BitcoinAccount;
class MoneroAccount;
}  // namespace velkor::core::accounts
namespace velkor::core::bitcoin::chain {
class Script;
}
namespace velkor::core::bitcoin::electrum {
struct TransactionVerbose;
struct VinElement;
}  // namespace velkor::core::bitcoin::electrum

namespace velkor::core::statemachine::swaps::coinswap::v1::xmrbtc {

// A handler that moves to `next`, with the status text when given.
IState::Handler MoveOn(const char* next, std::optional<const char*> status = std::nullopt);
// A handler that logs the failure of the track ("<track> error"), saves and moves to
// "set-error-state".
IState::Handler EndTrackInError(const char* track);
// A handler for a step of the Monero/BTC-like swap that this version does not take: it logs the
// refusal and moves to `error`. It is only ever reached before either side locked a coin, since
// the steps that lock coins are among those refused.
IState::Handler NotInThisVersion(const char* error);

// Tells the views this side's swap started, finished or failed: the own trade side name in
// lower case followed by `suffix` ("maker-started", ...).
void SignalSideAction(IState& state, const std::string& suffix);

// True when this side's part of the record names a transaction of its own on a chain (any
// non-empty "...-txid" in its blockchain state): such a swap has coins to settle.
bool HasChainRecord(const IState& state);

// The wallet's account of the swap's BTC-like coin and of its Monero; null when there is none.
velkor::core::accounts::BitcoinAccount* BtcAccount(IState& state);
velkor::core::accounts::MoneroAccount* XmrAccount(IState& state);
// Keeps the Monero node's height in this side's own chain section as "xmr-setup-node-block-height",
// unless one is kept already. Taken before the keys are exchanged, it lies below any lock at the
// shared address, which needs both sides' keys. Nothing is kept when there is no Monero account
// or its node does not answer now (logged).
void KeepSetupXmrHeight(IState& state);
// The height the swap's shared wallet is restored from: MoneroWallet::RestoreHeightFor of the
// height Bob read before his lock (`bob_height`, his "fund-node-block-height") and this side's own
// kept setup height, above the account's swap restore height.
uint64_t SharedRestoreHeight(IState& state, const velkor::core::accounts::MoneroAccount& account,
                             const nlohmann::json& bob_height);
// The code of the swap's Monero ("XMR") or BTC-like coin; empty when the coin is unknown.
std::string CoinCode(IState& state, bool monero);
// "<side> <code>" of this side or the counterparty, with the Monero's or the BTC-like coin's code.
std::string SideCoin(IState& state, bool counterparty, bool monero);
// Adds a step-log entry, saves the record and tells the views.
void LogStep(IState& state, int32_t kind, const std::string& text);
// The same for `text` followed by `txid`, with the pair ("txid", txid).
void LogStepTxid(IState& state, const std::string& text, const std::string& txid);
// The side's first lock passed: the road turns to the refund and the side moves to its cancel
// (`cancelState`) with the status text "Canceling".
bool TurnToCancel(IState& state, const char* cancelState);
// The trade's Monero amount in atomic units.
uint64_t XmrAmount(IState& state);
// The standard address of the swap's shared Monero wallet, formed from the agreed keys in this
// side's own section; throws when they are missing or not keys.
std::string SharedMoneroAddress(IState& state);
// The confirmations the wallet's risk model asks of the coin's "fund", "redeem" and "refund" steps.
int64_t FundConfirmations(IState& state, bool monero);
int64_t RedeemConfirmations(IState& state, bool monero);
int64_t RefundConfirmations(IState& state, bool monero);

// The peer's signature made from its adaptor signature `adaptor` (hex of 162 bytes) with this
// side's secret `key` (hex of 32 bytes; secret), encoded for a witness with SIGHASH_ALL. Throws
// std::runtime_error for anything malformed.
std::vector<uint8_t> CompleteAdaptorSignature(velkor::core::accounts::BitcoinAccount& account, const std::string& adaptor,
                                              const std::string& key);
// A Monero spend-key share, 32 bytes least significant first; secret.
using MoneroShare = std::array<uint8_t, 32>;
// The share a peer's completed signature gives away: `endorsement` (hex of a witness item, DER and
// sighash byte) completes the adaptor signature `adaptor` (hex of 162 bytes) that was encrypted to
// `encryptionKey` (hex of a 33-byte point), and so shows that key's secret, which is the share.
// Nothing when they do not belong together or one does not parse.
std::optional<MoneroShare> RecoverShare(velkor::core::accounts::BitcoinAccount& account, const std::string& endorsement,
                                        const std::string& adaptor, const std::string& encryptionKey);
// Completes the shared wallet's spend key with the peer's share: kept, with the share, only when
// its public form is the shared spend key this side agreed ("comm-xmr-pub-spend-key"), since any
// other key could sweep nothing. The peer's share goes to its section's "xmr-prv-spend-key", the
// sum to this side's "comm-xmr-prv-spend-key". False, with nothing kept, otherwise.
bool TakeSpendKey(IState& state, const MoneroShare& peerShare);
// The newest transaction since the swap's start that spends output 0 of `txid` (held by the
// witness script `script`) and passes `accept`, found by following that output's history on the
// server; nothing when there is none yet.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> FindSpendOf(
    IState& state, velkor::core::accounts::BitcoinAccount& account, const velkor::core::bitcoin::chain::Script& script,
    const std::string& txid, const std::function<bool(const velkor::core::bitcoin::electrum::TransactionVerbose&)>& accept);
// The items of the witness with which `input` spends output 0 of `txid` through the witness script
// `script`, when the witness holds `items` items and the last one is that script; nothing otherwise
// (an item that is no hex included). The number of items is fixed by the branch the spend takes,
// since the script must leave nothing but its result; which bytes stand for a branch's selector is
// not (see StackItemIsTrue), so the caller judges those by their truth.
std::optional<std::vector<std::vector<uint8_t>>> ScriptSpendWitness(
    const velkor::core::bitcoin::electrum::VinElement& input, const std::string& txid,
    const velkor::core::bitcoin::chain::Script& script, size_t items);
// How a side waits for the peer's spend of an output that holds the swap's BTC-like coins: Alice
// for Bob's redeem of her lock (which shows her his Monero share), Bob for Alice's refund from
// the cancel (which shows him hers). The spend is found by following the output on the chain at
// most once a minute; the peer's notice (action `notice`, its id under `noticeKey`) only says
// where to look, and a spend is taken only when `take` finds the share in it. `giveUp` turns to
// the side's own way out when its time has come (true, with `moved` its move's result).
struct SpendWatch {
    const char* what = "";
    const char* notice = "";
    const char* noticeKey = "";
    const char* scanState = "";
    const char* waitState = "";
    const char* foundState = "";
    const char* error = "";
    std::function<int64_t(IState&)> confirmations;
    std::function<std::optional<velkor::core::bitcoin::electrum::TransactionVerbose>(
        IState&, velkor::core::accounts::BitcoinAccount&)>
        find;
    std::function<bool(IState&, velkor::core::accounts::BitcoinAccount&,
                       const velkor::core::bitcoin::electrum::TransactionVerbose&)>
        take;
    std::function<bool(IState&, bool& moved)> giveUp;
};
// The peer's spend found on the chain, deep enough, and taken: its id; nothing when there is none
// yet. A server that cannot be asked throws std::runtime_error.
std::optional<std::string> FindAndTake(IState& state, const SpendWatch& watch,
                                       velkor::core::accounts::BitcoinAccount& account);
// The scan and the wait of a SpendWatch.
bool ScanForSpend(IState& state, const SpendWatch& watch);
bool WaitForSpendNotice(IState& state, const SpendWatch& watch);
// The handlers of a SpendWatch's scan and wait states; an exception moves to the watch's error.
IState::Handler ScanningHandler(const SpendWatch& watch);
IState::Handler WaitingHandler(const SpendWatch& watch);
// The id of the cancel, which both sides build alike from the record's "btc-cancel-tx"; throws
// std::runtime_error when the record holds none.
std::string CancelTxid(IState& state);
// The id (display order, lower case) of the lock both sides exchanged before anything was locked,
// whose output 0 their spends take; empty when the record holds no readable one.
std::string ExchangedLockTxid(const velkor::core::swaps::coinswap::CoinSwap& swap);
// The lock a relative lock counts from: Alice's lock (lock 1), or the cancel (lock 2).
enum class CountedLock { Fund, Cancel };
// Keeps the start of the relative lock on `lock`'s outputs in the record current (see
// RefreshRelativeLockStart): "fund-lock-start" in Alice's section, read at the lock's depth, or
// "cancel-lock-start" in this side's section, read at the refund's depth. Whether the record holds
// a start afterwards.
bool RecordLockStart(IState& state, velkor::core::accounts::BitcoinAccount& account, CountedLock lock);
// Whether the chain takes a spend held by the relative lock on `lock`'s output now: for a lock
// counted in time, once the median time past of the server's best chain has reached the lock's
// recorded start plus its length, as consensus holds it; a spend sent by the local clock alone is
// refused until then, which on the main network runs about an hour behind. A lock counted in
// blocks is left to the node. False while the start is not recorded or the server cannot tell.
bool LockPassedOnChain(IState& state, velkor::core::accounts::BitcoinAccount& account, CountedLock lock);
// Whether the cancel is on the chain with a confirmation: the lock output is then spent by it,
// and no redeem of it can ever confirm. False too when the server cannot be asked now.
bool CancelOnChain(IState& state, velkor::core::accounts::BitcoinAccount& account);
// Whether Alice's lock is gone for good: a reorganisation took it back and the server has listed it
// neither mined nor in the mempool (its inputs spent elsewhere on the winning chain) for a minute,
// so no redeem, cancel or refund of it can ever be mined. Recorded in this side's section
// ("lock-gone-ms"), and the swap's log says so once; a lock listed again clears it. False when
// the server cannot be asked now.
bool LockGone(IState& state, velkor::core::accounts::BitcoinAccount& account);
// The same for Alice's lock while she waits for its depth: judged only once it was seen in a block
// (her recorded lock's "fund-mined-timestamp-ms"), since a lock never mined that the server does
// not list may still be on its way. Records and tells as LockGone does.
bool LockTakenBackBelowDepth(IState& state, velkor::core::accounts::BitcoinAccount& account);
// Whether a wait before the cancel is over: the first lock passed, or Alice's lock is gone for good
// (looked at every 30 seconds at most, see LockGone), so that nothing the wait is for can still
// happen. Either way the wait goes on to the cancel, where a lock gone ends the swap's track.
bool FirstLockPassedOrLockGone(IState& state);
// The spend of Alice's lock output (output 0 of her "fund-txid"), found by following that output
// on the server, the mempool included; nothing while it is unspent. A record without her lock's
// id, or a server that cannot be asked, throws std::runtime_error.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> LockSpend(
    IState& state, velkor::core::accounts::BitcoinAccount& account);
// Whether Alice's lock output is already spent, the mempool included: her cancel (the one spend
// of it open to her) took it, and no redeem of Bob's can any more. Asked before anything of Bob's
// is locked against it. Nothing when the server cannot be asked now or the record holds no lock.
std::optional<bool> LockOutputSpent(IState& state, velkor::core::accounts::BitcoinAccount& account);
// The same of output 0 of `lockTxid`, the lock the two exchanged: Bob asks it while Alice's notice
// of it is still only her claim.
std::optional<bool> LockOutputSpent(IState& state, velkor::core::accounts::BitcoinAccount& account,
                                    const std::string& lockTxid);
// Ends this side's swap, with nothing of it locked, at `end` as one that did not happen: `why` is
// logged as the failure, the road is "no swap" and the record saved. The move's result.
bool EndWithNothingLocked(IState& state, const char* end, const std::string& why);
// Bob's look at his redeem, recorded as sent, once the redeem may no longer wait: whether it is
// mined, holding the lock output (it is then waited for to its depth). A redeem not mined races
// the cancel; one whose lock output another spend took (the cancel) can never be mined and its
// record is dropped. Nothing when the server cannot be asked now.
std::optional<bool> IsRedeemMined(IState& state, velkor::core::accounts::BitcoinAccount& account);
// This side's spend that shows its key share, out but still unconfirmed once less than a quarter of
// its lock is left: Bob's redeem (`kind` "redeem") against Alice's cancel after the first lock,
// Alice's refund ("refund") against Bob's punish after the second. Its fee is fixed by the
// peer's signature, but its output pays this side's swap key: a child that spends it back to
// that key and pays for both lifts it (btcbtc::SendLiftingChild; recorded as "<kind>-child"
// before it leaves, sent again after a restart, replaced by one paying more after ten minutes
// while the spend still waits, and logged in the swap's log). Looked at every 30 seconds at most;
// a failure leaves the spend as it is, logged, and the next look tries again.
void LiftSpendIfLate(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& kind);
// Bob's redeem mined ahead of the cancel he turned to: a mined spend of the lock output that is
// not the cancel is his redeem, since Alice signed one redeem only. It is taken as his redeem,
// sent, the cancel recorded in its place is forgotten and the road is the redeem's again. False,
// with nothing changed, while no such spend is mined or the server cannot be asked.
bool RedeemWonTheLock(IState& state, velkor::core::accounts::BitcoinAccount& account);
// Whether the peer's own spend of the input of this side's transaction is on the chain (and
// taken, with what it shows); false when it is not, or the server cannot be asked now.
using Outrun = std::function<bool(IState&, velkor::core::accounts::BitcoinAccount&)>;
// One look at this side's recorded BTC-like transaction of `kind` waiting for `required`
// confirmations, at most every 30 seconds: once there, the peer is told through `notice` (with
// "status" "success" and the id under `noticeKey`; no notice when empty), the confirmation is
// logged as "<side> <code> <kind> transaction confirmed, ..." and the side moves to `success`.
// While the server does not know it and `outrun` finds the peer's spend in its place, it can
// never confirm: its record is dropped, the failure logged, and the side moves to `error`.
bool WaitBtcConfirmed(IState& state, const char* kind, int64_t required, const std::string& notice,
                      const std::string& noticeKey, const char* error, const char* success,
                      const Outrun& outrun = nullptr);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::xmrbtc
