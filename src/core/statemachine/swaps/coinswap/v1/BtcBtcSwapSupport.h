#pragma once

// What the funding, redeem and refund handlers of the BTC-like/BTC-like swap share: the account
// of a coin, the step log, saving, the server's view of a transaction, and the broadcast of a
// swap transaction that is recorded before it leaves.

#include "core/bitcoin/chain/Transaction.h"
#include "core/hdwallet/KeyData.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/swaps/coinswap/Role.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::accounts {
class BitcoinAccount;
}
namespace velkor::core::bitcoin::chain {
class Script;
}
namespace velkor::core::bitcoin::electrum {
struct TransactionVerbose;
struct VoutElement;
}
namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::hdwallet {
class KeyDataGuard;
}
namespace velkor::core::swaps {
class SwapRoadMap;
}
namespace velkor::core::swaps::coinswap {
class CoinSwap;
}
namespace velkor::core::transaction {
class BtcBuildResult;
}

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

using CoinPtr = std::shared_ptr<velkor::core::coins::Coin>;

// The frame every pair with a BTC-like coin runs alike.
// Fixes this side's role (the maker is Bob, the taker Alice) and the coins it gives and receives
// (a buyer gives the beta coin), logs them, puts the road map in place at the start of the road
// "redeem" and moves to "utc-time-check"; "set-error-state" when the coins are unknown, the pair
// is not one `pairAllowed` accepts (alpha, beta) or this node is neither party of the trade.
using PairCheck = bool (*)(const velkor::core::coins::Coin& alpha, const velkor::core::coins::Coin& beta);
bool SetSwapRoles(IState& state, PairCheck pairAllowed, const velkor::core::swaps::SwapRoadMap& roadMap);
// Writes this side's two identities (the redeem key's address on the coin it receives, the
// refund key's on the coin it gives) and, on Alice's side, a new secret, its hash and her locks of
// `locktime1` and `locktime2` seconds, her expiry `locktime1` from now; then "setup-swap-success",
// or "setup-swap-error" when an account, a key or an identity is missing.
bool InitSwap(IState& state, uint32_t locktime1, uint32_t locktime2);
// Bob's check of Alice's setup data: her locks (`locktimesValid`), her hash lock and her identities
// in the forms the contracts can pay; "communication-data-send-response", or a refusal that is
// logged and sent to Alice.
bool ValidateAliceSetup(IState& state, bool (*locktimesValid)(IState& state));
// Alice's check of Bob's identities, then her approval; a refusal is logged and sent to Bob.
bool ApproveBobSetup(IState& state);
// Emits the swap action of this side's name in lower case followed by `suffix` ("maker-started").
void EmitSideAction(IState& state, const std::string& suffix);

// The swap's role, as stored in the record.
velkor::core::swaps::coinswap::Role RoleOf(IState& state);
// Marks the refund road and moves to "xxx-refund" with the status text "Refunding".
bool StartRefund(IState& state);

// The wallet's BTC-like account of the coin; null when there is none.
velkor::core::accounts::BitcoinAccount* AccountOf(IState& state, const CoinPtr& coin);

// The most a swap transaction (or a fund with its child) moving `amount` may pay in fees under the
// wallet's setting.
uint64_t MaxFee(IState& state, uint64_t amount);

// Appends a step-log entry, stamped now, that names a transaction: the pair ("txid", id).
void LogWithTxid(velkor::core::swaps::coinswap::CoinSwap& swap, int32_t kind, const std::string& text,
                 const std::string& txid);

// The steps every track of the pair logs alike. A side and its coin read "<side> <code>" ("Maker
// BTC"): this side's, or with `counterparty` the other's.
std::string SideAndCoin(IState& state, bool counterparty, const CoinPtr& coin);
// "<side> <code> <kind> transaction broadcast, txid: <txid>", naming the transaction.
void LogBroadcast(IState& state, bool counterparty, const CoinPtr& coin, const std::string& kind,
                  const std::string& txid);
// "<side> <code> <kind> transaction confirmed, confirmations count: <n>" of this side's own.
void LogConfirmed(IState& state, const CoinPtr& coin, const std::string& kind, int64_t confirmations);
// The end of a track ("funding", "redeeming", "refunding"): "<code> <track> completed", or
// "<code> <track> error" as a failure; then saves and signals.
void LogTrackEnd(IState& state, const CoinPtr& coin, const std::string& track, bool failed);
// Saves the record without telling the views.
void Save(IState& state);

// Whether the output pays exactly `script`, read from the script bytes the server shows: the
// address text a server writes depends on its own notion of the network (a regtest output reads
// "bcrt1..." on one server and "tb1..." on another), so it never decides what an output pays.
bool PaysScript(const velkor::core::bitcoin::electrum::VoutElement& output,
                const velkor::core::bitcoin::chain::Script& script);

// Whether the server lists `txid` in the history of the output script, mined or in the mempool;
// nothing when the server cannot be asked.
std::optional<bool> ListedUnderScript(velkor::core::accounts::BitcoinAccount& account,
                                      const velkor::core::bitcoin::chain::Script& outputScript, const std::string& txid);
// Follows a transaction a reorganisation may have taken away for good, from one more look at
// whether the server lists it: recorded in `section` of the chain record as "<prefix>-missing-ms"
// once it is not listed, and "<prefix>-gone-ms" once it has stayed away a minute (a server that
// follows a reorganisation lists what it took back again a moment later, from the node's pool, and
// only a transaction whose inputs the winning chain spent elsewhere stays away). Listed again, both
// are cleared. Saves the record when it changed.
enum class Absence { Listed, Missing, Gone, NewlyGone };
Absence FollowAbsence(IState& state, const std::string& section, const std::string& prefix, bool listed);
// FollowAbsence of this side's recorded transaction of `kind` under the output script it pays,
// once it was seen in a block (see PollRecordedConfirmation): a transaction taken back with its
// block that the server has not listed again for a minute, while it was sent again at each look,
// lost its inputs to the winning chain and can never be mined. Nothing while it was never seen
// mined, or when the server cannot be asked now.
std::optional<Absence> FollowMinedAbsence(IState& state, velkor::core::accounts::BitcoinAccount& account,
                                          const std::string& own, const std::string& kind,
                                          const velkor::core::bitcoin::chain::Script& outputScript,
                                          const std::string& prefix);

// The server's verbose transaction; nothing when the request fails or finds none.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> RequestTransaction(
    velkor::core::accounts::BitcoinAccount& account, const std::string& txid);

// The median time past of the server's best chain: the middle of the times of its last eleven
// blocks, which is what a lock time in seconds is held against (a spend locked until T can be
// mined only once it is past T). Nothing when the server cannot tell now.
std::optional<int64_t> ChainMedianTimePast(velkor::core::accounts::BitcoinAccount& account);

// The newest transaction of the script hash's history that `accept` takes (stopping at the first
// confirmed one older than `sinceMs`); when the account's server lists none, one that another
// configured server lists (the swap's log then names both servers). A server that refuses or does
// not answer in time, as every request does while the wallet stops, says nothing about the script:
// that fault comes out as a std::runtime_error, which the scans and sends take for "not asked, look
// again later".
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> FindScriptTransaction(
    IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& scriptHash,
    const std::function<bool(const velkor::core::bitcoin::electrum::TransactionVerbose&)>& accept,
    std::optional<int64_t> sinceMs);
// The newest transaction in the history of the witness script `script` (see FindScriptTransaction)
// that spends output `vout` of `txid` and passes `accept`, the mempool included; nothing while the
// output is unspent. Throws std::runtime_error as FindScriptTransaction does.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> FindOutputSpend(
    IState& state, velkor::core::accounts::BitcoinAccount& account, const velkor::core::bitcoin::chain::Script& script,
    const std::string& txid, uint32_t vout,
    const std::function<bool(const velkor::core::bitcoin::electrum::TransactionVerbose&)>& accept,
    std::optional<int64_t> sinceMs);


// Sends the counterparty a notice about a transaction on a chain ("xxx-fund-send", a failed
// "xxx-fund-verify", "xxx-redeem-send"; Alice's word that Bob's fund is sound, which he waits on
// before he redeems, goes through SendFundVerified). It is resent until acknowledged while this
// side's swap runs, but not after: once this side is finished the counterparty learns nothing
// from it that its own chain and lock time do not tell it, and it may never take it (a Bob who
// found the redeem by scanning, an Alice who has no state that reads Bob's redeem notice, a side
// that refunded). Waiting for that acknowledgement would keep a finished swap resending for a day.
void SendChainNotice(IState& state, const nlohmann::json& data, const std::string& action);

// Peer actions are taken as every pair takes them.
using velkor::core::statemachine::swaps::coinswap::ReceiveAction;
using velkor::core::statemachine::swaps::coinswap::Received;

// A swap transaction of this side ("fund", "redeem" or "refund") is recorded before it is
// broadcast: "<kind>-txid" (the id of the signed transaction) and "<kind>-tx-hex" in the own
// blockchain-state section, saved. "<kind>-send-timestamp-ms" marks one known to be out. A
// transaction recorded but not known to be out is looked up, and sent again from the record,
// before anything new is built: a crash between the two steps can neither fund twice nor lose
// the transaction a refund needs.
struct SendOutcome {
    bool sent = false;          // the network has it (sent now, or found already there)
    bool spent_inputs = false;  // refused: an input is missing or already spent
    std::string txid;
    std::string error;
};

bool IsPending(IState& state, const std::string& own, const std::string& kind);
// Marks the recorded transaction of `kind` as out when the server knows it; false otherwise.
// Sends nothing.
bool MarkSentIfKnown(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& own,
                     const std::string& kind);
// Forgets a recorded transaction that never went out (its inputs are spent by another).
void DropRecorded(IState& state, const std::string& own, const std::string& kind);
// Records the built transaction under `kind`, saves, then broadcasts it.
SendOutcome SendRecorded(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& own,
                         const std::string& kind, const std::shared_ptr<velkor::core::transaction::BtcBuildResult>& built);
// The recorded transaction of `kind`: found on the server, or sent again from the record.
SendOutcome ResendRecorded(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& own,
                           const std::string& kind);

// Takes a transaction found on the chain as this side's own of `kind` (one that spends a contract
// through a branch only this side can sign, sent by an earlier attempt): records its id and hex
// as sent, and saves.
void AdoptSpend(IState& state, const std::string& own, const std::string& kind,
                const velkor::core::bitcoin::electrum::TransactionVerbose& tx);

// Sends this side's contract spend of `kind` ("redeem" or "refund"): the recorded one again while
// it is not known to be out, otherwise one built anew from the transaction name `txName` and
// recorded before it leaves. NoParameters when the parameters come out empty (the caller's
// error); NotSent, with the reason logged, when making, building or signing it failed this round;
// otherwise Tried with what the network answered.
struct SpendAttempt {
    enum class Status { NoParameters, NotSent, Tried };
    Status status = Status::NotSent;
    SendOutcome outcome;
};
SpendAttempt SendContractSpend(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& own,
                               const std::string& kind, const std::string& txName);

// One look at this side's recorded transaction of `kind` while it waits for its confirmations.
// While the server does not know it, the recorded one is sent again; with `dropWhenInputsSpent`,
// one refused because its inputs went elsewhere (and still unknown) is forgotten, the account
// rescanned, and Abandoned returned. Its first sight in a block is recorded as
// "<kind>-mined-timestamp-ms". With `required` confirmations or more, the count and the
// block time are recorded as "<kind>-tx-confirmations" and "<kind>-confirm-timestamp-ms".
// A version that a fee bump replaced is kept in "<kind>-replaced" ({txid, hex} each) and taken
// back as the recorded one when the network has it rather than its replacement.
struct ConfirmationPoll {
    enum class Status { Waiting, Confirmed, Abandoned };
    Status status = Status::Waiting;
    int64_t confirmations = 0;
    bool known = false;  // the server has the transaction (confirmed or not)
};
ConfirmationPoll PollRecordedConfirmation(IState& state, velkor::core::accounts::BitcoinAccount& account,
                                          const std::string& own, const std::string& kind, int64_t required,
                                          bool dropWhenInputsSpent);

// Replaces this side's sent contract spend of `kind` ("redeem" or "refund", built from the
// transaction name `txName`) with one paying a higher fee once it has waited unconfirmed for the
// wallet's bump time: the same input, a new signature, a smaller output. The replacement is
// recorded before it leaves and the replaced version kept; when the network refuses it, or the
// fee ceiling leaves no room above the old fee, the old one stays the recorded one.
void BumpFeeIfStuck(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& own,
                    const std::string& kind, const std::string& txName);

// Lifts this side's fund transaction when it has waited unconfirmed for the wallet's bump time.
// The fund cannot be replaced (the counterparty was told its id and output), so a child spends
// the fund's own change output (never the contract output) back to the same change key, paying
// a fee that lifts fund and child together to a higher rate: half as much again as they paid,
// at least two units per virtual byte more, at least the network's rate, and for both together
// no more than the fee ceiling of the amount. A child still unconfirmed after another bump time
// is replaced by one paying more. Like every swap transaction the child is recorded
// ("fund-child-txid", "fund-child-tx-hex") before it leaves and the replaced one is kept, so a
// restart neither loses it nor sends a second one; a fund without a change output, or whose
// change the ceiling leaves nothing to pay from, is left as it is (logged). Call it only while
// the fund waits for its confirmations.
void BumpFundIfStuck(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& own);

// A child that lifts an unconfirmed transaction of this side (its "parent") by spending an output
// of it that pays one of this side's own keys back to that key, paying for both: recorded under
// `child_kind` in the own section. `what` names the parent in the log ("fund", "redeem").
struct LiftingChild {
    std::string child_kind;
    std::string what;
    velkor::core::bitcoin::chain::Transaction parent;
    uint64_t parent_fee = 0;
    uint32_t vout = 0;
    velkor::core::hdwallet::KeyData key;
    std::shared_ptr<velkor::core::hdwallet::KeyDataGuard> guard;
    // The most parent and child may pay together.
    uint64_t max_package_fee = 0;
};
// One look at the recorded child of `childKind`, if there is one: sent again while the server does
// not have it, taken back in its earlier version when the network kept that one, and forgotten
// when the output it spends went elsewhere. Whether a (new) child may be made now: there is none,
// or the recorded one waits unconfirmed. Throws what the account's requests throw.
bool RecordedChildWaits(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& own,
                        const std::string& childKind);
// Sends a child as BumpFundIfStuck describes it (the package at half as much again as before, at
// least two units per virtual byte more, at least the network's rate, within `max_package_fee` and
// what the output holds above dust), replacing the recorded one if any; recorded before it leaves,
// the replaced one kept, and logged in the swap's log. Whether a child went out now; a refusal
// keeps the recorded one (logged). Throws what the account's requests throw.
bool SendLiftingChild(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& own,
                      const LiftingChild& lift);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
