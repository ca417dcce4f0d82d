#pragma once

// The bookkeeping of the transactions a swap sends on an Ethereum chain (see SentEthTransaction):
// recording each broadcast, deciding at each wait-confirm step whether the last one is still
// known to the node, how deep it is, and whether it is time to replace it (same nonce, higher
// price), and archiving the list after a failed transaction. Runs on the swap's worker thread and
// blocks it on the node's answers.

#include "app/utils/Float100.h"

#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace velkor::core::accounts {
class EthereumAccount;
}
namespace velkor::core::swaps::coinswap {
class CoinSwap;
}
namespace velkor::core::transaction {
class EthBuildResult;
class EthSendResult;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The outcome of one wait-confirm check.
struct EthTransactionCheck {
    // The transaction waited for; empty when there is none to report.
    std::string txid;
    // Its confirmations; 0 when unknown.
    uint256_t confirmations = 0;
    // The caller must build and send the transaction again.
    bool resend = false;
    // The check changed the record (bookkeeping or step log): the caller saves it.
    bool changed = false;

    bool operator==(const EthTransactionCheck& other) const = default;
};

// Appends the broadcast transaction (its hash, and the nonce and gas price of the transaction
// its build result carries, stamped with the current time) to [role][key]. False, with the
// record unchanged, when the send result carries no hash or no built transaction.
bool RecordEthTransaction(const std::string& role, const std::string& key,
                          const std::shared_ptr<velkor::core::transaction::EthSendResult>& sent,
                          velkor::core::swaps::coinswap::CoinSwap& swap);
// Records the signed transaction of the build, about to be broadcast, as the last entry of
// [role][key]: its hash (computed here from the signed bytes), nonce and gas price, stamped with
// the current time, and its signed bytes, as not yet answered. The caller saves the swap before the
// broadcast, so that an answer lost after the node took the transaction leads to this same
// transaction again, never a second one. The hash; nothing, with the record unchanged, when the
// build holds no signed transaction.
std::optional<std::string> RecordEthBroadcast(const std::string& role, const std::string& key,
                                              const velkor::core::transaction::EthBuildResult& built,
                                              velkor::core::swaps::coinswap::CoinSwap& swap);
// The last entry of [role][key] and its signed bytes when the node never answered for its
// broadcast; nothing otherwise.
std::optional<std::pair<SentEthTransaction, std::string>> GetUnansweredEthBroadcast(
    const std::string& role, const std::string& key, const velkor::core::swaps::coinswap::CoinSwap& swap);
// Marks the last entry of [role][key] as answered for; nothing without one.
void MarkEthBroadcastAnswered(const std::string& role, const std::string& key,
                              velkor::core::swaps::coinswap::CoinSwap& swap);

// What the node knows of a transaction whose broadcast was never answered.
enum class UnansweredEthBroadcast {
    // The node holds it under its hash, pending or mined: the entry is marked answered.
    Held,
    // The node does not know it and its nonce is still free: the same bytes may go again.
    Absent,
    // The node does not know it and the account has mined another transaction at its nonce: it can
    // never be mined, and the entry has moved to "txs_rm".
    Dropped,
    // The node could not tell, or there is no such entry.
    Unknown,
};
// Looks the last entry of [role][key], when unanswered, up by its hash before anything is sent
// again, and settles it as the node's answer says. Never throws.
UnansweredEthBroadcast FindUnansweredEthBroadcast(const std::string& role, const std::string& key,
                                                  velkor::core::accounts::EthereumAccount& account,
                                                  velkor::core::swaps::coinswap::CoinSwap& swap);
// Broadcasts the signed bytes ("0x" and hex) again: the hash the node answers. Throws what the
// request throws (the node's refusal, a time-out).
std::string BroadcastSignedEthTransaction(velkor::core::accounts::EthereumAccount& account, const std::string& raw);
// True when an entry of [role][key] has the nonce of the sent transaction: it replaced one
// already recorded. False without bookkeeping, readable entries or a built transaction.
bool IsEthNonceRecorded(const std::string& role, const std::string& key,
                        const std::shared_ptr<velkor::core::transaction::EthSendResult>& sent,
                        const velkor::core::swaps::coinswap::CoinSwap& swap);
// The wait-confirm check of [role][key]: the last entry's confirmations, a resend once it has
// waited `resendDelayMs` unconfirmed and CanResendEthTransaction allows it, and entries the node no
// longer knows moved out (the one before is checked next). A last entry whose broadcast was never
// answered is marked answered once the node knows it; while the node does not, it stays and a
// resend is asked for, which sends its same bytes again. Without bookkeeping the default result,
// without asking the node. Never throws: a failure gives an empty result (changes kept).
EthTransactionCheck CheckEthTransaction(const std::string& role, const std::string& key,
                                        velkor::core::accounts::EthereumAccount& account,
                                        velkor::core::swaps::coinswap::CoinSwap& swap, int64_t resendDelayMs,
                                        const uint256_t& maxGasPrice);
// Moves every entry of [role][key] out of "txs", so the next attempt starts afresh. False when
// the swap holds no bookkeeping.
bool ArchiveEthTransactions(const std::string& role, const std::string& key,
                            velkor::core::swaps::coinswap::CoinSwap& swap);
// The nonce and gas price of a replacement for the last entry of [role][key]: when the node still
// holds exactly that transaction, its nonce and its price times `multiplier` (at least the network
// fee, at most `maxGasPrice`, and never less than the price it replaces: a node refuses a
// replacement that pays less); otherwise both empty (also without an entry). False when the node
// could not be asked or answered something unreadable.
bool GetResendNonceAndGasPrice(const std::string& role, const std::string& key,
                               velkor::core::accounts::EthereumAccount& account,
                               const velkor::core::swaps::coinswap::CoinSwap& swap, std::optional<uint256_t>& nonce,
                               std::optional<uint256_t>& gasPrice, const float100_t& multiplier,
                               const uint256_t& maxGasPrice);
// False once the last readable entry's price has reached `maxGasPrice`, or is so close to it that
// no replacement within `maxGasPrice` pays the 10% more that nodes require; true otherwise.
bool CanResendEthTransaction(const std::string& role, const std::string& key,
                             const velkor::core::swaps::coinswap::CoinSwap& swap, const uint256_t& maxGasPrice);
// The pause before a way back is sent again after `attempts` sends at new nonces: `baseMs` for
// the first `freeAttempts`, then doubled with each further one, at most `maxMs`. A way back is
// never given up, but a spend that keeps being dropped or reverting must not be sent as fast as
// the node answers.
int64_t EthWayBackPaceMs(int64_t attempts, int64_t freeAttempts, int64_t baseMs, int64_t maxMs);

// Notes in the step log a transaction of `key` whose price `price` the cap of its kind holds
// below what the node last asked (the account's last network fee): it may wait in the pool.
void NoteEthGasPriceCap(const std::string& key, velkor::core::accounts::EthereumAccount& account,
                        velkor::core::swaps::coinswap::CoinSwap& swap, const uint256_t& price);

// When the last entry of [role][key], unmined, waits behind a gap in the account's nonces (a
// transaction of the account at a lower nonce, of this swap or another, was dropped from the
// pools), fills the gap: a transaction of nothing to the account itself at each missing nonce, at
// the way backs' price, each noted in the step log. The gap is the account's pending nonce (the
// next after those the node can mine) below the entry's nonce, and is filled only once the entry
// has waited `waitMs` (the retry pace applied): until then a send of this wallet at the missing
// nonce may still be on its way. The number of transactions sent; never throws.
int FillEthNonceGap(const std::string& role, const std::string& key, velkor::core::accounts::EthereumAccount& account,
                    velkor::core::swaps::coinswap::CoinSwap& swap, int64_t waitMs);

// Whether the node returns the transaction under exactly this hash. Its "Transaction not found"
// answer gives false; every other failure (time-out, lost connection) is thrown.
bool IsEthTransactionKnown(velkor::core::accounts::EthereumAccount& account, const std::string& txid);
// The transaction's confirmations (0 while pending or unknown); nothing when a request fails.
std::optional<uint256_t> GetEthTransactionConfirmations(velkor::core::accounts::EthereumAccount& account,
                                                        const std::string& txid);

// Whether an entry of [role][key], in "txs" or in "txs_rm", has this nonce: a transaction sent at
// it takes the place of one sent before, of which at most one can be mined. False without
// readable entries.
bool IsEthNonceSent(const std::string& role, const std::string& key, const uint256_t& nonce,
                    const velkor::core::swaps::coinswap::CoinSwap& swap);
// Whether nothing sent under [role][key] ("txs" and "txs_rm"), nor `txid` when given, can still
// take effect: the account has mined a transaction at every recorded nonce, so each of those nonces
// went to one transaction for good, and none of the recorded ones was mined with success. False
// while one may still be mined or was mined with success, without readable entries, for a `txid`
// not among them that is not mined, and when the node cannot tell.
bool IsEthTransactionSettled(const std::string& role, const std::string& key,
                             velkor::core::accounts::EthereumAccount& account,
                             const velkor::core::swaps::coinswap::CoinSwap& swap, const std::string& txid);

// The hash of an entry of [role][key], in "txs" or in "txs_rm", that the chain holds as mined with
// success: of the transactions sent for one step the mined one counts, whether or not the record
// still waits for it (one taken out as lost can be mined after all). Empty when none is, without
// readable entries, and when the node cannot tell.
std::string FindSucceededEthTransaction(const std::string& role, const std::string& key,
                                        velkor::core::accounts::EthereumAccount& account,
                                        const velkor::core::swaps::coinswap::CoinSwap& swap);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
