#pragma once

// The steps of a side whose swap holds a hash-time-locked swap contract on an Ethereum chain,
// whichever pair the swap is: the transactions it sends (deployment, funding, redeem, refund),
// their confirmations, the counterparty's contract read from the chain, and the secret its
// redeem shows. Every side finds its accounts, coins and role through the swap's record, so the
// steps hold nothing.

#include "core/statemachine/IState.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"
#include "core/statemachine/swaps/coinswap/v1/EthContractLogs.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "app/utils/TextUtils.h"
#include "core/ethereum/aleth/Common.h"
#include "core/ethereum/web3/TransactionReceiptResponse.h"
#include "core/transaction/EthBuildParams.h"
#include "core/ethereum/aleth/Address.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velkor::core::accounts {
class EthereumAccount;
}
namespace velkor::core::ethereum {
class EthereumObserver;
}
namespace velkor::core::ethereum::web3 {
struct EthGetTransactionByHash;
}
namespace velkor::core::swaps::coinswap {
class CoinSwap;
}

namespace velkor::core::statemachine::swaps::coinswap::v1::ethcontract {

using velkor::core::accounts::EthereumAccount;

// Pacing of the chain steps, and the number of transactions with a new nonce a funding (which
// locks new coins) may send. A way back (redeem, refund) has no such limit: its pause doubles with
// each new nonce past kEthEthAttempts, up to kEthEthMaxPaceMs.
constexpr int64_t kEthEthStepMs = 10'000;
constexpr int64_t kEthEthScanMs = 60'000;
constexpr int64_t kEthEthScanAgainMs = 300'000;
constexpr int64_t kEthEthResendAfterMs = 600'000;
constexpr int64_t kEthEthAttempts = 5;
constexpr int64_t kEthEthMaxPaceMs = 600'000;
// How long a spend waits behind a gap in the account's nonces before the gap is filled: a send of
// this wallet at the missing nonce may still be on its way to the node.
constexpr int64_t kEthEthNonceGapAfterMs = 60'000;

inline const char* const kEthEthSuccessStatus = "0x1";

// Whether the coin is an ERC-20 token (its contract is deployed, then funded by a transfer).
bool IsToken(const WorkerCreatorEthEth::CoinPtr& coin);
std::string Lower(const std::string& text);
velkor::core::transaction::EthBuildParams::Recipient RecipientOf(const dev::Address& address);

// The Ethereum account of the coin: the one this side gives (false) or receives (true); null when
// the wallet has none.
EthereumAccount* EthEthAccountOf(IState& state, bool toCoin);
// The account's observer; throws when it is not connected.
velkor::core::ethereum::EthereumObserver& ObserverOf(EthereumAccount& account);
// What the node shows of a transaction; nothing when it has none or cannot be asked.
std::optional<velkor::core::ethereum::web3::TransactionReceiptResponse> ReceiptOf(EthereumAccount& account,
                                                                                  const std::string& txid);
std::optional<std::string> ContractAddressOf(EthereumAccount& account, const std::string& txid);
std::optional<velkor::core::ethereum::web3::EthGetTransactionByHash> TransactionOf(EthereumAccount& account,
                                                                                   const std::string& txid);

void AppendLog(velkor::core::swaps::coinswap::CoinSwap& swap, int32_t kind, const std::string& text,
               velkor::core::swaps::coinswap::SwapLog::MetaData meta = {});
// The trade side name of this side (false) or of the counterparty (true).
std::string Side(IState& state, bool counterparty);
nlohmann::json& Communication(IState& state);
nlohmann::json& Chain(IState& state);

// Moves with a status text for the swap card, through the creator (saved and announced first).
bool MoveWithStatus(IState& state, const char* next, const char* status);
// Moves to `next`. In error processing, where the machine is locked and stays put, runs `next`'s
// handler in place instead, so that a transaction the node dropped or that reverted is still sent
// again there.
bool MoveOrRunInPlace(IState& state, const char* next);
// Marks the refund road and turns to "xxx-refund".
bool TurnToRefund(IState& state);
// Ends a swap whose funding window closed before this side locked anything ("xxx-end").
bool EndWithoutFunding(IState& state);

// One transaction this side sends: the step that paces and counts it, its bookkeeping entry, the
// key of its records in the side's blockchain state, the build parameters, the account that signs
// it, and where the handler goes.
struct EthSend {
    const char* step;        // "fund-send"
    const char* book;        // "fund-tx"
    const char* kind;        // "fund": "fund-txid", "fund-send-timestamp-ms"
    std::string params;      // the parameters' name
    bool to_coin_account;    // the redeem is signed on the chain of the coin received
    const char* wait;        // the wait-confirm state
    const char* error;       // the error state
    std::string log_prefix;  // the broadcast entry: log_prefix + txid
};

// Sends the transaction of `send`, recorded in the bookkeeping before it goes out. Moves to
// `wait` once the node has it; false while it tries again. A funding goes to `error` once its
// attempts are used up; a way back (IsEthWayBack of its book) is tried again for ever, paced.
bool SendEthTransaction(IState& state, const EthSend& send);

// The time stamp of the node's newest block; nothing when the node cannot tell.
std::optional<int64_t> NewestBlockTime(EthereumAccount& account);
// The block tag ("0x" and hex) of the deepest block `confirmations` accepts (the newest for 1 or
// less); throws when the node cannot be asked.
std::string ConfirmedBlockTag(EthereumAccount& account, int32_t confirmations);
// Whether the chain lets a refund of a lock at `lockSeconds` be mined: the newest block's time is
// at or past it, so the next block's, the earliest the refund can be in, is past it. The local
// clock is no measure: a refund mined in a block that is not past the lock reverts.
bool ChainPastLock(EthereumAccount& account, int64_t lockSeconds);

// What a wait-confirm pass found.
struct EthConfirmed {
    std::string txid;
    uint256_t confirmations = 0;
    velkor::core::ethereum::web3::TransactionReceiptResponse receipt;
};

enum class ConfirmOutcome { Wait, Resend, Failed, Confirmed };

// Checks the last recorded transaction of `book`: resend, wait, reverted (its bookkeeping
// discarded) or confirmed with at least `minimum` confirmations.
ConfirmOutcome CheckEthConfirmation(IState& state, const char* book, EthereumAccount& account, int32_t minimum,
                                    EthConfirmed& out);

std::string CountText(const uint256_t& value);

// Logs the end of a phase of the track (the coin given or received, then `text`), marks the
// road's finish when it ends the swap, and moves on.
bool EndPhase(IState& state, int32_t kind, bool toCoin, const std::string& text, const char* road, const char* next);

// A spend of a contract this side sent (its redeem of the counterparty's, or the refund of its
// own) and where its wait-confirm step goes.
struct ContractSpend {
    const char* kind;      // "redeem": "redeem-txid", "redeem-tx-confirmations", ...
    const char* book;      // "redeem-tx"
    bool to_coin_account;  // sent on the chain of the coin received
    const char* resend;    // the send state
    const char* error;
};

// Where a spend's wait goes once the chain has decided it.
struct SpendMoves {
    // Confirmed, and it paid the contract's value to this side: recorded, with its hash.
    std::function<bool(const std::string&)> paid;
    // Reverted, or mined without moving anything, while the contract still holds its value: it
    // may be sent again.
    std::function<bool()> reverted;
    // The contract paid its value out to the other payee before this spend (or holds nothing a
    // spend could take): this spend moved nothing, whatever its status and log say.
    std::function<bool()> taken;
};

// Waits for the spend to confirm, then judges it by the value it moved, never by its status or log
// alone: since the Cancun fork a self-destructed contract keeps its code, so a redeem or refund
// after the first succeeds with its log and pays nothing. A spend that did not pay this side has
// its bookkeeping discarded before `moves` decides.
bool ConfirmContractSpend(IState& state, const ContractSpend& spend, const SpendMoves& moves);

// The logged calls of a side's contract (this side's own: false), read from the node from the
// block that created it, oldest first; nothing when the contract is not known yet or the node
// cannot be asked.
std::optional<std::vector<ContractCall>> ContractCallsOfSide(IState& state, bool counterparty);
// What a side's contract holds of its asset at `block` ("latest" or a 0x-hex number); nothing when
// it cannot be told.
std::optional<uint256_t> ContractHoldingAt(IState& state, bool counterparty, const std::string& block);
// Whether a spend of the side's contract would still pay out at least the agreed amount; nothing
// when it cannot be told.
std::optional<bool> ContractCanPay(IState& state, bool counterparty);
// Bob's search of his own contract's logs for Alice's redeem: the secret is kept (see
// TakeSecretFromRedeem) and true returned once a redeem shows it, whoever called the contract and
// by which route. False when none does yet or the node cannot be asked.
bool TakeSecretFromOwnContractLogs(IState& state);

// The secret a redeem of a contract shows: the 32 bytes of its call data when their SHA-256 is
// the swap's hash lock.
std::optional<velkor::utils::Bytes> SecretOf(const std::string& input, const std::string& secretHash);
// The address of a side's contract: its token contract's deployment or its ETH contract.
std::string ContractAddressOfSide(IState& state, bool counterparty);
// Bob's check of a transaction said to redeem his contract: confirmed, successful, a call of his
// contract, whose call data is the secret. The secret is kept in Alice's section.
bool TakeSecretFromRedeem(IState& state, EthereumAccount& account, const std::string& txid, const std::string& to,
                          const std::string& input);
void LogSecretFound(IState& state, const std::string& txid);
// Whether the counterparty has emptied this side's contract, judged at the depth this side asks
// of a redeem: a spend only in the node's pending state, or in a block that may still be replaced,
// has taken nothing yet.
bool IsOwnContractTaken(IState& state);
// Bob, once his own lock has run out, turns to taking his coins back, unless Alice has taken
// them: then her redeem shows the secret, and the search for it goes on.
bool RefundIfLocktimeExpired(IState& state);
// Receives the oldest peer action of the name, acknowledged at once.
Received TakeAction(IState& state, const char* name, nlohmann::json& data);
// The field of a peer's notice; null when absent; throws when the notice is not an object.
nlohmann::json FieldOf(const nlohmann::json& data, const char* key);


// What the pair decides about this side's own contract: whether this role may still lock coins,
// and the length of Bob's lock, which starts with his first transaction.
struct OwnContract {
    std::function<bool(IState&, velkor::core::swaps::coinswap::Role)> too_late;
    std::function<int64_t(IState&)> second_lock_seconds;
};

// "xxx-deploy-send" and "xxx-fund-send": the token contract's deployment and the funding of this
// side's contract, or "xxx-end" when it is too late to lock anything.
bool SendOwnDeploy(IState& state, const OwnContract& own);
bool SendOwnFund(IState& state, const OwnContract& own);

// The counterparty's contract, followed by the side that receives the Ethereum-chain asset: the
// states of its track and what the pair decides about the locks.
struct TheirContract {
    const char* verify = nullptr;          // where an announced contract is checked
    const char* error = nullptr;           // the funding's error state
    const char* refund = nullptr;          // this side's refund (Alice, locked first)
    const char* end = nullptr;             // the end before this side locked anything (Bob)
    const char* alice_verified = nullptr;  // Alice's next once the contract is sound
    // Bob's move once the contract is sound: to his own funding.
    std::function<bool(IState&)> bob_verified;
    // Whether the check itself gives way to the refund or the end (a contract that never
    // confirms), as the waiting for the notice does.
    bool refund_while_verifying = false;
    const char* redeem_send = nullptr;
    const char* redeem_wait_confirm = nullptr;
    const char* redeem_success = nullptr;
    const char* redeem_error = nullptr;
    std::function<bool(IState&, velkor::core::swaps::coinswap::Role)> too_late;
    std::function<bool(IState&, velkor::core::swaps::coinswap::Role)> lock_passed;
    // Alice's check of Bob's lock against hers and against now, before she relies on it.
    std::function<bool(IState&)> lock_sound;
    // Whether Bob's contract leaves Alice time for her redeem to be mined before his lock.
    std::function<bool(IState&)> redeem_time_left;
};

// The counterparty's notice of its funded contract ("xxx-fund-send"): kept, then `verify`. Alice
// turns to her refund once her lock has passed, Bob ends once it is too late to fund; a notice
// under another lock of Alice's than the agreed one is refused.
bool TakeContractNotice(IState& state, const TheirContract& their);
// The check of the counterparty's contract on the chain: confirmations, creation code built from
// the agreed terms, value and holding, and for Alice Bob's lock; the verdict is sent
// ("xxx-fund-verify") and the track moves on. A refused contract turns Alice to `refund` and ends
// Bob, who has locked nothing, at `end`; `error` is left for this side's own faults.
bool VerifyTheirContract(IState& state, const TheirContract& their);
// The redeem of the counterparty's contract with the secret, and its confirmation; Alice turns to
// her refund once her lock has passed or Bob's no longer leaves room for the redeem.
bool SendTheirRedeem(IState& state, const TheirContract& their);
// The redeem's confirmation: done once it paid this side; a reverted one is sent again; one that
// found the contract paid out already takes Alice to her refund and ends Bob's track in error.
bool ConfirmTheirRedeem(IState& state, const TheirContract& their);
// Whether Bob's lock (of `bobLockSeconds` in all) still leaves Alice's redeem a quarter of it to be
// mined in: a redeem mined after it would show the secret while Bob can refund.
bool LeavesRedeemTime(IState& state, int64_t bobLockSeconds);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::ethcontract
