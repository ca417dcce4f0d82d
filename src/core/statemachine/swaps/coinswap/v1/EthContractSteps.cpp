#include "core/statemachine/swaps/coinswap/v1/EthContractSteps.h"

#include "app/config/VelkorConfigurator.h"
#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/EthereumAccount.h"
#include "core/IWalletContext.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/coins/Coin.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/aleth/Address.h"
#include "core/ethereum/etherscan/EthHistoryElement.h"
#include "core/ethereum/etherscan/RequestEthHistoryResult.h"
#include "core/ethereum/web3/EthGetTransactionByHash.h"
#include "core/ethereum/web3/RequestBalanceAt.h"
#include "core/ethereum/web3/RequestBlockTimestamp.h"
#include "core/ethereum/web3/RequestBlockNumberResult.h"
#include "core/ethereum/web3/RequestContractBalanceAt.h"
#include "core/ethereum/web3/RequestContractLogs.h"
#include "core/ethereum/web3/RequestContractAddressByHash.h"
#include "core/ethereum/web3/RequestTransactionByHash.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/ethereum/web3/TransactionReceiptResponse.h"
#include "core/orders/OrderAsset.h"
#include "core/private/crypto/Crypto.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionBuilder.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/PeerClaim.h"
#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/swaps/SwapTxConstants.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClaims.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"
#include "protocol/coin-swap-action.pb.h"
#include <nlohmann/json.hpp>
#include <cctype>
#include <optional>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>

namespace velkor::core::statemachine::swaps::coinswap::v1::ethcontract {

using velkor::core::accounts::EthereumAccount;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClaims;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;
using velkor::core::transaction::EthBuildParams;


bool IsToken(const WorkerCreatorEthEth::CoinPtr& coin) {
    return coin && coin->token_standard == velkor::core::coins::TokenStandard::ERC20;
}

EthBuildParams::Recipient RecipientOf(const dev::Address& address) {
    EthBuildParams::Recipient recipient{};
    std::copy(address.data(), address.data() + recipient.size(), recipient.begin());
    return recipient;
}

std::string Lower(const std::string& text) {
    return velkor::utils::ToLower(text);
}

// The Ethereum account of the coin: the one this side gives (false) or receives (true).
EthereumAccount* EthEthAccountOf(IState& state, bool toCoin) {
    const WorkerCreatorEthEth creator;
    const auto coin = toCoin ? creator.GetToCoin(state) : creator.GetFromCoin(state);
    EthereumAccount* account = nullptr;
    if (!coin || !FindEthereumAccount(ContextOf(state).wallet, coin->coin_uid, account)) {
        return nullptr;
    }
    return account;
}

velkor::core::ethereum::EthereumObserver& ObserverOf(EthereumAccount& account) {
    auto* observer = account.GetObserver();
    if (observer == nullptr) {
        throw std::runtime_error("ethereum observer is not connected");
    }
    return *observer;
}

std::optional<velkor::core::ethereum::web3::TransactionReceiptResponse> ReceiptOf(EthereumAccount& account,
                                                                                  const std::string& txid) {
    try {
        return ObserverOf(account).SendRequestWithTimeout<velkor::core::ethereum::web3::RequestTransactionReceiptByHash>(
            -1, txid);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> ContractAddressOf(EthereumAccount& account, const std::string& txid) {
    try {
        const std::string address =
            ObserverOf(account).SendRequestWithTimeout<velkor::core::ethereum::web3::RequestContractAddressByHash>(-1,
                                                                                                                 txid);
        return address.empty() ? std::nullopt : std::optional<std::string>(address);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<velkor::core::ethereum::web3::EthGetTransactionByHash> TransactionOf(EthereumAccount& account,
                                                                                   const std::string& txid) {
    try {
        return ObserverOf(account).SendRequestWithTimeout<velkor::core::ethereum::web3::RequestTransactionByHash>(-1,
                                                                                                                txid);
    } catch (...) {
        return std::nullopt;
    }
}

void AppendLog(CoinSwap& swap, int32_t kind, const std::string& text, SwapLog::MetaData meta) {
    swap.AddSwapLog(SwapLog(kind, text, std::move(meta), SwapClock::NowMs()));
}

std::string Side(IState& state, bool counterparty) {
    return WorkerCreatorEthEth().GetTradeSideName(state, counterparty);
}

nlohmann::json& Communication(IState& state) {
    return SwapOf(state).GetCommunication().data;
}

nlohmann::json& Chain(IState& state) {
    return SwapOf(state).GetBlockchainState().data;
}

// Moves with a status text for the swap card, through the creator (saved and announced first).
bool MoveWithStatus(IState& state, const char* next, const char* status) {
    return WorkerCreatorEthEth().SetNextState(state, next, std::string(status));
}

bool MoveOrRunInPlace(IState& state, const char* next) {
    if (state.SetNextState(next)) {
        return true;
    }
    IStateMachine* machine = state.GetStateMachine();
    if (machine == nullptr || !machine->IsLocked()) {
        return false;
    }
    const auto target = machine->GetState(next);
    return target && target->Execute();
}

bool TurnToRefund(IState& state) {
    WorkerCreatorEthEth().UpdateSwapProgress(state, roads::kRefund, roadpoints::kRefund);
    return MoveWithStatus(state, states::kXxxRefund, "Refunding");
}

// Ends a swap whose funding window closed before this side locked anything.
bool EndWithoutFunding(IState& state) {
    CoinSwap& swap = SwapOf(state);
    AppendLog(swap, SwapLog::kFailure, "Funds blocking time has expired");
    WorkerCreatorEthEth().UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, swap);
    return state.SetNextState(states::kXxxEnd);
}


std::optional<int64_t> NewestBlockTime(EthereumAccount& account) {
    try {
        const uint256_t time =
            ObserverOf(account).SendRequestWithTimeout<velkor::core::ethereum::web3::RequestBlockTimestamp>(-1, "latest");
        return static_cast<int64_t>(time);
    } catch (...) {
        return std::nullopt;
    }
}

std::string ConfirmedBlockTag(EthereumAccount& account, int32_t confirmations) {
    const uint256_t head =
        ObserverOf(account).SendRequestWithTimeout<velkor::core::ethereum::web3::RequestBlockNumberResult>(-1);
    const uint256_t depth(std::max<int32_t>(confirmations, 1) - 1);
    const uint256_t block = head > depth ? head - depth : uint256_t(0);
    return "0x" + block.str(0, std::ios_base::hex);
}

bool ChainPastLock(EthereumAccount& account, int64_t lockSeconds) {
    const auto newest = NewestBlockTime(account);
    return newest && *newest >= lockSeconds;
}

// Sends the transaction of `send`. The broadcast transaction is recorded in the bookkeeping
// before it goes out: after a crash between the two the next pass replaces it (the same nonce)
// rather than sending a second one beside it, which for a funding would lock the coins twice.
bool SendEthTransaction(IState& state, const EthSend& send) {
    CoinSwap& swap = SwapOf(state);
    StateContextHelper& helper = HelperOf(state);
    const WorkerCreatorEthEth creator;
    const std::string role = creator.GetSwapRoleName(state, false);
    EthereumAccount* account = nullptr;
    std::shared_ptr<EthBuildParams> params;
    try {
        // A way back is never given up (a spend dropped or reverted, by a fee spike or a chain
        // still short of the lock, is the side's only road to its coins): it is sent again after a
        // pause that grows with each new nonce and is kept in the record across restarts. Only a
        // funding, which locks new coins, has a limit.
        const bool wayBack = IsEthWayBack(send.book);
        const int64_t pause = wayBack ? EthWayBackPaceMs(helper.CountAttempts(role, send.step, swap), kEthEthAttempts,
                                                         kEthEthStepMs, kEthEthMaxPaceMs)
                                      : kEthEthStepMs;
        if (!helper.CheckInterval(role, send.step, pause, swap)) {
            return false;
        }
        if (!wayBack && !helper.CheckAttempts(role, send.step, kEthEthAttempts, swap)) {
            return state.SetNextState(send.error);
        }
        account = EthEthAccountOf(state, send.to_coin_account);
        if (account == nullptr) {
            return state.SetNextState(send.error);
        }
        // A transaction recorded before a crash that never reached the node is forgotten, so that
        // its nonce is taken afresh instead of waiting for it for ever.
        if (const auto stored = swap.GetTransactionData(SentTxInfoKey)) {
            if (const auto last = GetLastSentEthTransaction(role, send.book, *stored)) {
                const auto entry = ParseSentEthTransaction(*last);
                bool known = true;
                try {
                    known = !entry || IsEthTransactionKnown(*account, entry->txid);
                } catch (...) {
                    // The node could not be asked: try again on a later pass.
                    LogHandlerFailure(state, std::current_exception());
                    return false;
                }
                if (!known) {
                    nlohmann::json value = *stored;
                    RevertLastSentEthTransaction(role, send.book, value);
                    swap.SetTransactionData(SentTxInfoKey, value);
                    helper.UpdateDatabase(swap);
                }
            }
        }
        params = creator.GetXxxTransactionParams(send.params, state);
        if (!params) {
            return state.SetNextState(send.error);
        }
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
        return state.SetNextState(send.error);
    }
    try {
        const auto built = BuildTransactionEth(account, params);
        if (built->HasError() || !built->GetTransaction()) {
            VLOG_ERROR(velkor::log::Main) << built->GetError();
            return false;
        }
        const std::string txid = "0x" + dev::toHex(built->GetTransaction()->hash().AsBytes());
        NoteEthGasPriceCap(send.book, *account, swap, built->GetTransaction()->gasPrice());
        auto planned = std::make_shared<velkor::core::transaction::EthSendResult>();
        planned->SetBuildResult(built).SetTxid(txid);
        const bool replacement = IsEthNonceRecorded(role, send.book, planned, swap);
        RecordEthTransaction(role, send.book, planned, swap);
        helper.UpdateDatabase(swap);

        const auto result = std::dynamic_pointer_cast<velkor::core::transaction::EthSendResult>(
            account->SendTransaction(built).get());
        if (!result || result->HasError()) {
            const std::string error = result ? result->GetError() : std::string("no send result");
            VLOG_ERROR(velkor::log::Main) << error;
            if (replacement && account->IsNonceTooLowError(error)) {
                return state.SetNextState(send.wait);
            }
            return false;
        }
        // Only a transaction with a new nonce counts: a replacement takes the place of one counted.
        if (!replacement) {
            helper.IncrementAttempts(role, send.step, swap);
        }
        nlohmann::json& chain = Chain(state);
        SetJsonString(chain, role, std::string(send.kind) + "-txid", txid);
        SetJsonInt64(chain, role, std::string(send.kind) + "-send-timestamp-ms", SwapClock::NowMs());
        AppendLog(swap, SwapLog::kStepReached, send.log_prefix + txid, {{"txid", txid}});
        SaveAndSignal(state, swap);
        return state.SetNextState(send.wait);
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
        return false;
    }
}


// Checks the last recorded transaction of `book`: resend, wait, reverted (its bookkeeping
// discarded) or confirmed with at least `minimum` confirmations.
ConfirmOutcome CheckEthConfirmation(IState& state, const char* book, EthereumAccount& account, int32_t minimum,
                                    EthConfirmed& out) {
    CoinSwap& swap = SwapOf(state);
    const std::string role = WorkerCreatorEthEth().GetSwapRoleName(state, false);
    const EthTransactionCheck check =
        CheckEthTransaction(role, book, account, swap, kEthEthResendAfterMs, EthGasPriceCap(book));
    if (check.changed) {
        SaveAndSignal(state, swap);
    }
    if (check.resend) {
        return ConfirmOutcome::Resend;
    }
    if (check.txid.empty() || check.confirmations < uint256_t(std::max<int32_t>(minimum, 1))) {
        if (!check.txid.empty() && check.confirmations == 0 &&
            FillEthNonceGap(role, book, account, swap, kEthEthNonceGapAfterMs) > 0) {
            SaveAndSignal(state, swap);
        }
        return ConfirmOutcome::Wait;
    }
    const auto receipt = ReceiptOf(account, check.txid);
    if (!receipt || !receipt->status) {
        return ConfirmOutcome::Wait;
    }
    out.txid = check.txid;
    out.confirmations = check.confirmations;
    out.receipt = *receipt;
    if (*receipt->status != kEthEthSuccessStatus) {
        ArchiveEthTransactions(role, book, swap);
        return ConfirmOutcome::Failed;
    }
    return ConfirmOutcome::Confirmed;
}

std::string CountText(const uint256_t& value) {
    return value.str();
}

// Logs the end of a phase of the track (the coin given or received, then `text`), marks the
// road's finish when it ends the swap, and moves on.
bool EndPhase(IState& state, int32_t kind, bool toCoin, const std::string& text, const char* road, const char* next) {
    const WorkerCreatorEthEth creator;
    CoinSwap& swap = SwapOf(state);
    AppendLog(swap, kind, (toCoin ? creator.GetToCoin(state) : creator.GetFromCoin(state))->code + text);
    if (road != nullptr) {
        creator.UpdateSwapProgress(state, road, roadpoints::kFinish);
    }
    SaveAndSignal(state, swap);
    return state.SetNextState(next);
}


namespace {

// The amount agreed for a side's contract, in the coin's smallest units.
uint256_t AgreedAmount(IState& state, bool counterparty) {
    const WorkerCreatorEthEth creator;
    const auto coin = counterparty ? creator.GetToCoin(state) : creator.GetFromCoin(state);
    if (!coin) {
        throw std::runtime_error("invalid coin");
    }
    return coin->coin_value.ToSmallestUnits(creator.GetTradeAmount(state, coin).total_amount);
}

// Whether the confirmed spend `txid` of a side's contract paid its value to this side: for a token,
// the token's own transfer out of the contract to this side's payout address for at least the
// amount, in that very transaction; for ether, the spend is the contract's first logged call (the
// first call self-destructs the contract and hands over everything it held). Nothing when the node
// cannot tell yet.
std::optional<bool> SpendPaidThisSide(IState& state, const ContractSpend& spend, const std::string& txid,
                                      const velkor::core::ethereum::web3::TransactionReceiptResponse& receipt) {
    const WorkerCreatorEthEth creator;
    const bool counterparty = spend.to_coin_account;
    const bool redeem = std::string(spend.kind) == "redeem";
    const auto coin = counterparty ? creator.GetToCoin(state) : creator.GetFromCoin(state);
    const std::string contract = ContractAddressOfSide(state, counterparty);
    if (!coin || contract.empty()) {
        return std::nullopt;
    }
    if (IsToken(coin)) {
        const std::string payee = GetJsonString(Communication(state), creator.GetSwapRoleName(state, false),
                                                redeem ? "wallet-redeem-identity" : "wallet-refund-identity");
        if (payee.empty() || !receipt.logs) {
            return std::nullopt;
        }
        return TokenTransferred(*receipt.logs, coin->contract_address, contract, payee) >=
               AgreedAmount(state, counterparty);
    }
    const auto calls = ContractCallsOfSide(state, counterparty);
    if (!calls || calls->empty()) {
        return std::nullopt;
    }
    return calls->front().txid == Lower(txid) && calls->front().redeem == redeem;
}

}  // namespace

std::optional<std::vector<ContractCall>> ContractCallsOfSide(IState& state, bool counterparty) {
    try {
        const WorkerCreatorEthEth creator;
        const auto coin = counterparty ? creator.GetToCoin(state) : creator.GetFromCoin(state);
        const std::string contract = ContractAddressOfSide(state, counterparty);
        EthereumAccount* account = EthEthAccountOf(state, counterparty);
        const std::string creation =
            GetJsonString(Chain(state), creator.GetSwapRoleName(state, counterparty), IsToken(coin) ? "deploy-txid" : "fund-txid");
        if (!coin || contract.empty() || creation.empty() || account == nullptr) {
            return std::nullopt;
        }
        // The contract cannot have logged anything before the block that created it; asking from
        // there keeps the query within what nodes serve.
        const auto created = ReceiptOf(*account, creation);
        if (!created || created->blockNumber.empty()) {
            return std::nullopt;
        }
        const uint256_t from(created->blockNumber);
        const auto logs =
            ObserverOf(*account).SendRequestWithTimeout<velkor::core::ethereum::web3::RequestContractLogs>(-1, contract, from);
        return ContractCallsOf(logs, contract);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<uint256_t> ContractHoldingAt(IState& state, bool counterparty, const std::string& block) {
    try {
        const WorkerCreatorEthEth creator;
        const auto coin = counterparty ? creator.GetToCoin(state) : creator.GetFromCoin(state);
        const std::string contract = ContractAddressOfSide(state, counterparty);
        EthereumAccount* account = EthEthAccountOf(state, counterparty);
        if (!coin || contract.empty() || account == nullptr) {
            return std::nullopt;
        }
        velkor::core::ethereum::EthereumObserver& observer = ObserverOf(*account);
        if (IsToken(coin)) {
            return observer.SendRequestWithTimeout<velkor::core::ethereum::web3::RequestContractBalanceAt>(
                -1, coin->contract_address, velkor::core::accounts::BalanceOfCallData(contract), block);
        }
        return observer.SendRequestWithTimeout<velkor::core::ethereum::web3::RequestBalanceAt>(-1, contract, block);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<bool> ContractCanPay(IState& state, bool counterparty) {
    const auto holding = ContractHoldingAt(state, counterparty, "latest");
    if (!holding) {
        return std::nullopt;
    }
    try {
        return *holding >= AgreedAmount(state, counterparty);
    } catch (...) {
        return std::nullopt;
    }
}

bool ConfirmContractSpend(IState& state, const ContractSpend& spend, const SpendMoves& moves) {
    const WorkerCreatorEthEth creator;
    CoinSwap& swap = SwapOf(state);
    const std::string role = creator.GetSwapRoleName(state, false);
    if (!HelperOf(state).CheckInterval(role, std::string(spend.kind) + "-wait-confirm", kEthEthStepMs, swap)) {
        return false;
    }
    EthereumAccount* account = EthEthAccountOf(state, spend.to_coin_account);
    if (account == nullptr) {
        return state.SetNextState(spend.error);
    }
    const velkor::config::Confirmations settings = creator.GetXxxConfirmations(state, spend.to_coin_account);
    const std::string kind = spend.kind;
    const int32_t minimum = kind == "redeem" ? settings.redeem : settings.refund;
    EthConfirmed found;
    const ConfirmOutcome outcome = CheckEthConfirmation(state, spend.book, *account, minimum, found);
    if (outcome == ConfirmOutcome::Wait) {
        return false;
    }
    if (outcome == ConfirmOutcome::Resend) {
        return MoveOrRunInPlace(state, spend.resend);
    }
    const std::string title = std::string(1, char(std::toupper(kind[0]))) + kind.substr(1);
    // A mined call that left no log of the contract did not reach its payout at all: it counts as
    // reverted.
    const std::string contract = ContractAddressOfSide(state, spend.to_coin_account);
    const bool reached = found.receipt.logs &&
                         std::any_of(found.receipt.logs->begin(), found.receipt.logs->end(), [&contract](const auto& log) {
                             return log.address && Lower(*log.address) == Lower(contract);
                         });
    if (outcome == ConfirmOutcome::Confirmed && !reached) {
        ArchiveEthTransactions(role, spend.book, swap);
    } else if (outcome == ConfirmOutcome::Confirmed) {
        const auto paid = SpendPaidThisSide(state, spend, found.txid, found.receipt);
        if (!paid) {
            // The node cannot tell yet what the spend moved: asked again on the next pass.
            return false;
        }
        if (!*paid) {
            // A spend that moved nothing while the contract still holds what it pays (a token
            // whose transfer failed inside the call, which the contract does not check) took
            // nothing from it: it is sent again as a reverted one is, the more so as a redeem has
            // shown the secret all the same. Only a contract that no longer holds it was taken.
            const auto canPay = ContractCanPay(state, spend.to_coin_account);
            if (!canPay) {
                // The node cannot tell what the contract holds: asked again on the next pass.
                return false;
            }
            ArchiveEthTransactions(role, spend.book, swap);
            AppendLog(swap, SwapLog::kFailure,
                      title + " transaction moved nothing: " +
                          (*canPay ? "the contract still holds its value" : "the contract had already paid out") +
                          ", txid: " + found.txid,
                      {{"txid", found.txid}});
            SaveAndSignal(state, swap);
            return *canPay ? moves.reverted() : moves.taken();
        }
        nlohmann::json& chain = Chain(state);
        SetJsonString(chain, role, kind + "-txid", found.txid);
        SetJsonString(chain, role, kind + "-tx-confirmations", CountText(found.confirmations));
        SetJsonInt64(chain, role, kind + "-confirm-timestamp-ms", SwapClock::NowMs());
        const auto coin = spend.to_coin_account ? creator.GetToCoin(state) : creator.GetFromCoin(state);
        AppendLog(swap, SwapLog::kStepReached,
                  Side(state, false) + " " + coin->code + " " + kind +
                      " transaction confirmed, confirmations count: " + CountText(found.confirmations),
                  {{"txid", found.txid}});
        SaveAndSignal(state, swap);
        return moves.paid(found.txid);
    }
    // Reverted (its bookkeeping is archived by now): sent again while the contract still holds
    // what a spend would take, or when that cannot be told now; a resend that finds it paid out
    // is judged as above.
    const auto canPay = ContractCanPay(state, spend.to_coin_account);
    AppendLog(swap, SwapLog::kFailure, title + " transaction failed");
    SaveAndSignal(state, swap);
    return canPay.value_or(true) ? moves.reverted() : moves.taken();
}

// The secret a redeem of this side's contract shows: the 32 bytes of its call data when their
// SHA-256 is the swap's hash lock.
std::optional<velkor::utils::Bytes> SecretOf(const std::string& input, const std::string& secretHash) {
    const velkor::utils::Bytes candidate = velkor::utils::FromHex(input);
    const velkor::utils::Bytes hash = velkor::utils::FromHex(secretHash);
    if (candidate.size() != 32 || hash.size() != 32) {
        return std::nullopt;
    }
    const auto digest = velkor::core::crypto::Sha256(candidate);
    if (!std::equal(digest.begin(), digest.end(), hash.begin(), hash.end())) {
        return std::nullopt;
    }
    return candidate;
}

// The address of a side's contract: its token contract's deployment or its ETH contract.
std::string ContractAddressOfSide(IState& state, bool counterparty) {
    const WorkerCreatorEthEth creator;
    const auto coin = counterparty ? creator.GetToCoin(state) : creator.GetFromCoin(state);
    return GetJsonString(Chain(state), creator.GetSwapRoleName(state, counterparty),
                         IsToken(coin) ? "deploy-address" : "fund-address");
}

namespace {

// The secret shown by the counterparty's redeem `txid` of this side's contract, kept in the
// counterparty's section with that redeem: whatever this side's lock says, redeeming the
// counterparty's lock is all that is left to do.
void KeepRevealedSecret(IState& state, const velkor::utils::Bytes& secret, const std::string& txid) {
    const WorkerCreatorEthEth creator;
    // The secret is Alice's whoever reads it from the chain: Bob learns it here, Alice finds her own.
    SetJsonString(Communication(state), "alice", "secret-plain", velkor::utils::ToHex(secret));
    SetJsonString(Chain(state), creator.GetSwapRoleName(state, true), "redeem-txid", txid);
    HelperOf(state).UpdateDatabase(SwapOf(state));
}

}  // namespace

// Bob's check of a transaction said to redeem his contract: confirmed, successful, a call of his
// contract, whose call data is the secret. The secret is kept in Alice's section.
bool TakeSecretFromRedeem(IState& state, EthereumAccount& account, const std::string& txid, const std::string& to,
                          const std::string& input) {
    const WorkerCreatorEthEth creator;
    const auto confirmations = GetEthTransactionConfirmations(account, txid);
    const auto receipt = ReceiptOf(account, txid);
    const int32_t minimum = creator.GetXxxConfirmations(state, false).redeem;
    if (!confirmations || *confirmations < uint256_t(std::max<int32_t>(minimum, 1)) || !receipt || !receipt->status ||
        *receipt->status != kEthEthSuccessStatus) {
        return false;
    }
    const std::string own = ContractAddressOfSide(state, false);
    if (own.empty() || Lower(own) != Lower(to)) {
        return false;
    }
    const auto secret = SecretOf(input, GetJsonString(Communication(state), "alice", "secret-hash"));
    if (!secret) {
        return false;
    }
    KeepRevealedSecret(state, *secret, txid);
    return true;
}

bool TakeSecretFromOwnContractLogs(IState& state) {
    const auto calls = ContractCallsOfSide(state, false);
    if (!calls) {
        return false;
    }
    const auto revealed = RevealedSecretOf(*calls, GetJsonString(Communication(state), "alice", "secret-hash"));
    if (!revealed) {
        return false;
    }
    KeepRevealedSecret(state, revealed->secret, revealed->txid);
    return true;
}

void LogSecretFound(IState& state, const std::string& txid) {
    CoinSwap& swap = SwapOf(state);
    const WorkerCreatorEthEth creator;
    AppendLog(swap, SwapLog::kStepReached,
              Side(state, true) + " " + creator.GetFromCoin(state)->code + " redeem transaction broadcast, txid: " + txid,
              {{"txid", txid}});
    AppendLog(swap, SwapLog::kStepReached, Side(state, false) + " extracted secrets successfully");
}

// Whether the counterparty has emptied this side's contract: a refund would still succeed (the
// contract pays out what it holds, nothing) and would hide that the secret is on the chain. Read
// at the depth this side asks of a redeem, never at "pending": a counterparty that keeps a redeem
// in the node's pending state without letting it be mined would hold this side's refund back
// until its own lock has passed. A refund sent while such a redeem is mined first moves nothing,
// and the redeem's secret is found on the chain.
bool IsOwnContractTaken(IState& state) {
    try {
        EthereumAccount* account = EthEthAccountOf(state, false);
        if (account == nullptr) {
            return false;
        }
        const WorkerCreatorEthEth creator;
        const std::string tag = ConfirmedBlockTag(*account, creator.GetXxxConfirmations(state, false).redeem);
        // Before the block that created it the contract held nothing, and nothing was taken.
        const std::string creation = GetJsonString(Chain(state), creator.GetSwapRoleName(state, false),
                                                   IsToken(creator.GetFromCoin(state)) ? "deploy-txid" : "fund-txid");
        const auto created = creation.empty() ? std::nullopt : ReceiptOf(*account, creation);
        if (!created || created->blockNumber.empty() || uint256_t(created->blockNumber) > uint256_t(tag)) {
            return false;
        }
        const auto holding = ContractHoldingAt(state, false, tag);
        return holding && *holding <= 0;
    } catch (...) {
        return false;
    }
}

// Bob, once his own lock has run out, turns to taking his coins back, unless Alice has taken
// them: then her redeem shows the secret, and the search for it goes on.
bool RefundIfLocktimeExpired(IState& state) {
    const Role role = SwapOf(state).GetRole();
    if (role == Role::Alice || !WorkerCreatorEthEth().IsLocktimeExpired(state, role) || IsOwnContractTaken(state)) {
        return false;
    }
    return TurnToRefund(state);
}

// Receives the oldest peer action of the name, acknowledged at once.
Received TakeAction(IState& state, const char* name, nlohmann::json& data) {
    return ReceiveAction(state, name, data);
}

nlohmann::json FieldOf(const nlohmann::json& data, const char* key) {
    if (!data.is_object()) {
        throw std::runtime_error("invalid action data");
    }
    const auto found = data.find(key);
    return found == data.end() ? nlohmann::json() : *found;
}



// Funding of this side's own contract.

namespace {

// Bob's lock starts with his contract; a resend keeps the terms of the first try, so that
// whichever of them the chain takes matches what this side then relies on.
void FixSecondLock(IState& state, const OwnContract& own) {
    CoinSwap& swap = SwapOf(state);
    const std::string role = WorkerCreatorEthEth().GetSwapRoleName(state, false);
    if (swap.GetRole() == Role::Bob && !JsonHasKey(Communication(state), role, "locktime-expiration")) {
        SetJsonInt64(Communication(state), role, "locktime-expiration",
                     SwapClock::NowMs() / 1000 + own.second_lock_seconds(state));
        HelperOf(state).UpdateDatabase(swap);
    }
}

}  // namespace

bool SendOwnDeploy(IState& state, const OwnContract& own) {
    const WorkerCreatorEthEth creator;
    CoinSwap& swap = SwapOf(state);
    if (own.too_late(state, swap.GetRole())) {
        return EndWithoutFunding(state);
    }
    FixSecondLock(state, own);
    const std::string code = creator.GetFromCoin(state)->code;
    return SendEthTransaction(state, {"deploy-send", "deploy-tx", "deploy", "deploy-tx", false,
                                      states::kXxxDeployWaitConfirm, states::kXxxFundError,
                                      Side(state, false) + " " + code + " deploy transaction broadcast, txid: "});
}

bool SendOwnFund(IState& state, const OwnContract& own) {
    const WorkerCreatorEthEth creator;
    CoinSwap& swap = SwapOf(state);
    if (own.too_late(state, swap.GetRole())) {
        return EndWithoutFunding(state);
    }
    const bool token = IsToken(creator.GetFromCoin(state));
    // A token's contract took the lock with its deployment.
    if (!token) {
        FixSecondLock(state, own);
    }
    const std::string code = creator.GetFromCoin(state)->code;
    // For ETH the funding creates the contract, so it is announced as its deployment.
    const std::string what = token ? " fund transaction broadcast, txid: " : " deploy transaction broadcast, txid: ";
    return SendEthTransaction(state, {"fund-send", "fund-tx", "fund", token ? "fund-erc20-tx" : "fund-tx", false,
                                      states::kXxxFundWaitConfirm, states::kXxxFundError,
                                      Side(state, false) + " " + code + what});
}

// The counterparty's contract.

namespace {

bool TurnToRefundAt(IState& state, const char* refund) {
    WorkerCreatorEthEth().UpdateSwapProgress(state, roads::kRefund, roadpoints::kRefund);
    return MoveWithStatus(state, refund, "Refunding");
}

bool EndWithoutFundingAt(IState& state, const char* end) {
    CoinSwap& swap = SwapOf(state);
    AppendLog(swap, SwapLog::kFailure, "Funds blocking time has expired");
    WorkerCreatorEthEth().UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, swap);
    return state.SetNextState(end);
}

// A contract refused for what the chain shows of it (Bob's lock too near now, bytes or value
// other than the terms) is no fault of this side: Alice takes her locked coins back at her lock,
// and Bob, who has locked nothing yet, ends without a swap.
bool TurnAwayFromTheirs(IState& state, const TheirContract& their) {
    if (SwapOf(state).GetRole() == Role::Alice) {
        return TurnToRefundAt(state, their.refund);
    }
    WorkerCreatorEthEth().UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(their.end);
}

// What the counterparty's notice names of its contract: its claim until the chain shows it.
PeerClaim ContractClaim(const std::string& side) {
    return PeerClaim(side, {"fund-txid", "fund-address", "deploy-txid", "deploy-address"});
}

}  // namespace

bool TakeContractNotice(IState& state, const TheirContract& their) {
    const WorkerCreatorEthEth creator;
    CoinSwap& swap = SwapOf(state);
    const Role role = swap.GetRole();
    if (role != Role::Alice && their.too_late(state, role)) {
        return EndWithoutFundingAt(state, their.end);
    }
    if (role == Role::Alice && their.lock_passed(state, role)) {
        return TurnToRefundAt(state, their.refund);
    }
    nlohmann::json data;
    // An unreadable notice, refused and logged where it was read, is waited past as a missing one
    // is: the time limits above still end the wait.
    if (TakeAction(state, actions::kXxxFundSend, data) != Received::Data) {
        return false;
    }
    const std::string code = creator.GetToCoin(state)->code;
    const std::string side = Side(state, true);
    if (!JsonEqualsString(FieldOf(data, "status"), "success")) {
        AppendLog(swap, SwapLog::kFailure, side + " " + code + " fund transaction failed");
        SaveAndSignal(state, swap);
        return state.SetNextState(their.error);
    }
    const std::string counterparty = creator.GetSwapRoleName(state, true);
    const uint32_t seconds = JsonToUInt32(FieldOf(data, "locktime-expiration"));
    // Alice's lock was agreed, and checked, at setup: a contract under another one is not the
    // swap Bob agreed to (an earlier lock would let her take her coins back before he can use
    // the secret she shows).
    if (role != Role::Alice) {
        if (GetJsonUInt32(Communication(state), counterparty, "locktime-expiration") != seconds) {
            AppendLog(swap, SwapLog::kFailure, side + " " + code + " fund transaction has another lock time than agreed");
            SaveAndSignal(state, swap);
            return state.SetNextState(their.error);
        }
    }
    nlohmann::json& talk = Communication(state);
    SetJsonInt64(talk, counterparty, "locktime-expiration", seconds);
    const std::string fundTxid = FieldOf(data, "fund-txid").get<std::string>();
    nlohmann::json named = {{"fund-txid", fundTxid}};
    if (IsToken(creator.GetToCoin(state))) {
        const std::string deployTxid = FieldOf(data, "deploy-txid").get<std::string>();
        const std::string deployAddress = FieldOf(data, "deploy-address").get<std::string>();
        named["deploy-txid"] = deployTxid;
        named["deploy-address"] = deployAddress;
        AppendLog(swap, SwapLog::kStepReached, side + " " + code + " deploy transaction broadcast, txid: " + deployTxid,
                  {{"txid", deployTxid}, {"contract address", deployAddress}});
        AppendLog(swap, SwapLog::kStepReached, side + " " + code + " fund transaction broadcast, txid: " + fundTxid,
                  {{"txid", fundTxid}});
    } else {
        // Ether's funding creates the contract: one transaction, named as its funder's own log
        // names it, once.
        const std::string fundAddress = FieldOf(data, "fund-address").get<std::string>();
        named["fund-address"] = fundAddress;
        AppendLog(swap, SwapLog::kStepReached, side + " " + code + " deploy transaction broadcast, txid: " + fundTxid,
                  {{"txid", fundTxid}, {"contract address", fundAddress}});
    }
    ContractClaim(counterparty).Keep(talk, named);
    SaveAndSignal(state, swap);
    return state.SetNextState(their.verify);
}

bool VerifyTheirContract(IState& state, const TheirContract& their) {
    const WorkerCreatorEthEth creator;
    CoinSwap& swap = SwapOf(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    const std::string counterparty = creator.GetSwapRoleName(state, true);
    // A contract that never confirms must not hold this side for ever: Alice, whose coins are
    // locked, refunds once her lock has passed; Bob, who has locked nothing, gives up once
    // funding is no longer safe.
    if (their.refund_while_verifying) {
        const Role role = swap.GetRole();
        if (role == Role::Alice && their.lock_passed(state, role)) {
            return TurnToRefundAt(state, their.refund);
        }
        if (role != Role::Alice && their.too_late(state, role)) {
            return EndWithoutFundingAt(state, their.end);
        }
    }
    if (!HelperOf(state).CheckInterval(own, "fund-verify", kEthEthStepMs, swap)) {
        return false;
    }
    // The counterparty's contract lives on the chain of the coin this side receives.
    EthereumAccount* account = EthEthAccountOf(state, true);
    if (account == nullptr) {
        return state.SetNextState(their.error);
    }
    const auto toCoin = creator.GetToCoin(state);
    const bool token = IsToken(toCoin);
    nlohmann::json& talk = Communication(state);
    const PeerClaim claim = ContractClaim(counterparty);
    claim.TakeOverOld(talk, Chain(state));
    const auto claimed = [&](const char* key) {
        const nlohmann::json value = claim.Claimed(talk, key);
        return value.is_string() ? value.get<std::string>() : std::string();
    };
    const std::string fundTxid = claimed("fund-txid");
    const std::string deployTxid = claimed("deploy-txid");
    const velkor::config::Confirmations minimum = creator.GetXxxConfirmations(state, true);
    const auto fundCount = GetEthTransactionConfirmations(*account, fundTxid);
    if (!fundCount || *fundCount < uint256_t(std::max<int32_t>(minimum.fund, 1))) {
        return false;
    }
    if (token) {
        const auto deployCount = GetEthTransactionConfirmations(*account, deployTxid);
        if (!deployCount || *deployCount < uint256_t(std::max<int32_t>(minimum.deploy, 1))) {
            return false;
        }
    }
    // Everything is read from the chain: where the contract is, what code made it, and
    // what it holds. The counterparty's notice only said where to look.
    const std::string creationTxid = token ? deployTxid : fundTxid;
    const auto creationReceipt = ReceiptOf(*account, creationTxid);
    const auto creation = TransactionOf(*account, creationTxid);
    const auto contract = ContractAddressOf(*account, creationTxid);
    const auto fundReceipt = token ? ReceiptOf(*account, fundTxid) : creationReceipt;
    if (!creationReceipt || !creationReceipt->status || !creation || !contract || !fundReceipt ||
        !fundReceipt->status) {
        return false;
    }
    bool verified = swap.GetRole() != Role::Alice || their.lock_sound(state);
    const std::string announced = claimed(token ? "deploy-address" : "fund-address");
    const uint256_t amount = toCoin->coin_value.ToSmallestUnits(creator.GetTradeAmount(state, toCoin).total_amount);
    verified = verified && *creationReceipt->status == kEthEthSuccessStatus &&
               *fundReceipt->status == kEthEthSuccessStatus && Lower(*contract) == Lower(announced) &&
               velkor::utils::FromHex(creation->input) == creator.GetSwapContractCode(state, true);
    if (!token) {
        verified = verified && !creation->value.empty() && uint256_t(creation->value) == amount;
    } else {
        // The confirmed funding itself must move the tokens in: a receipt's success says nothing
        // of a token transfer, and tokens the contract holds from elsewhere may be gone or never
        // mined.
        verified = verified && fundReceipt->logs &&
                   TokenTransferred(*fundReceipt->logs, toCoin->contract_address, "", *contract) >= amount;
    }
    // The contract the chain showed stands in the chain record while what it holds is read (the
    // readers of the counterparty's contract take it from there), and stays only once it is found
    // sound: every other way out of the check takes it out again.
    if (verified) {
        claim.Confirm(Chain(state), talk);
        const auto notYet = [&] {
            claim.Forget(Chain(state));
            return false;
        };
        // What the contract holds is read at the deepest block the confirmation count accepts,
        // never at "pending": a top-up that is only in the pool, or in a block that may still be
        // replaced, funds nothing.
        std::optional<uint256_t> holding;
        try {
            holding = ContractHoldingAt(state, true, ConfirmedBlockTag(*account, minimum.fund));
        } catch (...) {
            holding.reset();
        }
        if (!holding) {
            // The node could not be asked: checked again on the next pass.
            return notYet();
        }
        verified = *holding >= amount;
        // It must hold it now as well: a refund mined since that block (the counterparty took its
        // coins back while this side was away) leaves nothing to lock against or to redeem.
        if (verified) {
            const auto canPay = ContractCanPay(state, true);
            if (!canPay) {
                return notYet();
            }
            verified = *canPay;
        }
    }
    // A contract is the same for every swap built from the same hash, lock and addresses, and
    // this side's address is the same in every swap: one named by another swap of the wallet as
    // well would be taken as payment twice.
    const bool heldElsewhere = verified && !ClaimForSwap(state, {SwapClaims::Funding(*contract)});
    const std::string code = toCoin->code;
    const std::string side = Side(state, true);
    const std::string what = token ? " deploy and fund transactions" : " fund transaction";
    if (heldElsewhere) {
        AppendLog(swap, SwapLog::kFailure, kFundingHeldElsewhere);
        verified = false;
    }
    if (!verified) {
        claim.Forget(Chain(state));
        HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "failed"}}, actions::kXxxFundVerify, swap, true);
        AppendLog(swap, SwapLog::kFailure, side + " " + code + what + " not verified");
        SaveAndSignal(state, swap);
        return TurnAwayFromTheirs(state, their);
    }
    // Error processing redeems the counterparty's contract only once it was found sound here.
    SetJsonValue(Chain(state), counterparty, "fund-verified", true);
    SendFundVerified(state, actions::kXxxFundVerify);
    AppendLog(swap, SwapLog::kStepReached, side + " " + code + what + " verified");
    SaveAndSignal(state, swap);
    if (swap.GetRole() == Role::Alice) {
        return state.SetNextState(their.alice_verified);
    }
    return their.bob_verified(state);
}

namespace {

// Whether a redeem of this side may be out, showing the secret: the node took one (its txid is
// noted only once a broadcast went through), or it holds the one recorded before its broadcast. A
// recorded redeem that the node refused (for want of gas, say) or never got showed nothing. Throws
// when the node cannot be asked.
bool RedeemMayBeOut(IState& state, const std::string& role) {
    if (JsonHasKey(Chain(state), role, "redeem-txid")) {
        return true;
    }
    const auto stored = SwapOf(state).GetTransactionData(SentTxInfoKey);
    const auto last = stored ? GetLastSentEthTransaction(role, "redeem-tx", *stored) : std::nullopt;
    if (!last) {
        return false;
    }
    const auto entry = ParseSentEthTransaction(*last);
    EthereumAccount* account = EthEthAccountOf(state, true);
    // What cannot be read or asked after counts as out: the secret may be shown.
    return !entry || account == nullptr || IsEthTransactionKnown(*account, entry->txid);
}

}  // namespace

bool SendTheirRedeem(IState& state, const TheirContract& their) {
    const WorkerCreatorEthEth creator;
    CoinSwap& swap = SwapOf(state);
    // Once Bob has taken Alice's coins her refund can pay nothing: redeeming his contract is all
    // that is left, whatever the time.
    const bool alice = swap.GetRole() == Role::Alice;
    const bool late = alice && (their.lock_passed(state, Role::Alice) || !their.redeem_time_left(state));
    const auto send = [&] {
        const std::string code = creator.GetToCoin(state)->code;
        return SendEthTransaction(state, {"redeem-send", "redeem-tx", "redeem", "redeem-tx", true,
                                          their.redeem_wait_confirm, their.redeem_error,
                                          Side(state, false) + " " + code + " redeem transaction broadcast, txid: "});
    };
    if (late && IsOwnContractTaken(state)) {
        return send();
    }
    if (alice && their.lock_passed(state, Role::Alice)) {
        return TurnToRefundAt(state, their.refund);
    }
    // Alice's redeem shows the secret on the chain even when it fails. Sent after Bob's contract
    // could already be refunded, it would give him the secret and both coins: then only her
    // refund is left, unless a redeem of hers is already out.
    if (alice && !their.redeem_time_left(state)) {
        bool out = true;
        try {
            out = RedeemMayBeOut(state, creator.GetSwapRoleName(state, false));
        } catch (...) {
            // The node could not be asked: try again on a later pass.
            LogHandlerFailure(state, std::current_exception());
            return false;
        }
        if (!out) {
            return TurnToRefundAt(state, their.refund);
        }
    }
    return send();
}

bool ConfirmTheirRedeem(IState& state, const TheirContract& their) {
    const ContractSpend redeem{"redeem", "redeem-tx", true, their.redeem_send, their.redeem_error};
    SpendMoves moves;
    moves.paid = [&state, &their](const std::string& txid) {
        // Only a shortcut: Bob finds the redeem on his chain by himself and may have
        // ended his swap already, so the notice is not awaited once Alice's swap is over.
        if (SwapOf(state).GetRole() == Role::Alice) {
            HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "success"}, {"redeem-txid", txid}},
                                            actions::kXxxRedeemSend, SwapOf(state), true);
        }
        return state.SetNextState(their.redeem_success);
    };
    // A redeem that reverted showed its secret all the same (in its call data): it is sent again
    // while the contract can still pay, paced by the send step.
    moves.reverted = [&state, &their] { return MoveOrRunInPlace(state, their.redeem_send); };
    moves.taken = [&state, &their] {
        // The counterparty took its contract back first. Alice's own coins are what is left to
        // take, unless they are gone too; Bob, whose contract Alice redeemed, has nothing left.
        if (SwapOf(state).GetRole() == Role::Alice && !IsOwnContractTaken(state)) {
            return TurnToRefundAt(state, their.refund);
        }
        return state.SetNextState(their.redeem_error);
    };
    return ConfirmContractSpend(state, redeem, moves);
}

bool LeavesRedeemTime(IState& state, int64_t bobLockSeconds) {
    const int64_t bob = GetJsonUInt32(SwapOf(state).GetCommunication().data, "bob", "locktime-expiration");
    return SwapClock::NowMs() / 1000 + bobLockSeconds / 4 <= bob;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::ethcontract
