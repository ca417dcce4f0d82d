#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"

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
#include "core/ethereum/web3/RequestBlockNumberResult.h"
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
#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/swaps/SwapTxConstants.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"
#include "protocol/coin-swap-action.pb.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
#include <optional>
#include <vector>

// The contracts on the chains: deployment, funding and its verification, redeem, refund, and the
// error processing that finishes what this side has under way on a chain.
//
// Each side signs a transaction with the wallet account of the coin it holds on that chain and for
// that chain's id: its deployment, funding and refund with the account of the coin it gives, its
// redeem with the account of the coin it receives.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::EthereumAccount;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;
using velkor::core::transaction::EthBuildParams;

namespace {

// Pacing of the chain steps and the number of transactions with a new nonce each may send.
constexpr int64_t kEthEthStepMs = 10'000;
constexpr int64_t kEthEthScanMs = 60'000;
constexpr int64_t kEthEthScanAgainMs = 300'000;
constexpr int64_t kEthEthResendAfterMs = 600'000;
constexpr int64_t kEthEthAttempts = 5;

const char* const kEthEthSuccessStatus = "0x1";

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

void AppendLog(CoinSwap& swap, int32_t kind, const std::string& text, SwapLog::MetaData meta = {}) {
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
        if (!helper.CheckInterval(role, send.step, kEthEthStepMs, swap)) {
            return false;
        }
        if (!helper.CheckAttempts(role, send.step, kEthEthAttempts, swap)) {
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
                                    EthConfirmed& out) {
    CoinSwap& swap = SwapOf(state);
    const std::string role = WorkerCreatorEthEth().GetSwapRoleName(state, false);
    const EthTransactionCheck check =
        CheckEthTransaction(role, book, account, swap, kEthEthResendAfterMs, velkor::core::ethereum::MaxGasPrice());
    if (check.changed) {
        SaveAndSignal(state, swap);
    }
    if (check.resend) {
        return ConfirmOutcome::Resend;
    }
    if (check.txid.empty() || check.confirmations < uint256_t(std::max<int32_t>(minimum, 1))) {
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

// A spend of a contract this side sent (its redeem of the counterparty's, or the refund of its
// own) and where its wait-confirm step goes.
struct ContractSpend {
    const char* kind;      // "redeem": "redeem-txid", "redeem-tx-confirmations", ...
    const char* book;      // "redeem-tx"
    bool to_coin_account;  // sent on the chain of the coin received
    const char* resend;    // the send state
    const char* error;
};

// Waits for the spend to confirm. Confirmed with the contract's log (a spend that did not reach
// the contract's payout leaves none), it is recorded and `confirmed` decides the move; reverted or
// without the log, its bookkeeping is discarded and `failed` decides.
template <typename Confirmed, typename Failed>
bool ConfirmContractSpend(IState& state, const ContractSpend& spend, Confirmed&& confirmed, Failed&& failed) {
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
    const int32_t minimum = std::string(spend.kind) == "redeem" ? settings.redeem : settings.refund;
    EthConfirmed found;
    const ConfirmOutcome outcome = CheckEthConfirmation(state, spend.book, *account, minimum, found);
    if (outcome == ConfirmOutcome::Wait) {
        return false;
    }
    if (outcome == ConfirmOutcome::Resend) {
        return state.SetNextState(spend.resend);
    }
    const std::string kind = spend.kind;
    const bool logged = found.receipt.logs && !found.receipt.logs->empty();
    if (outcome == ConfirmOutcome::Failed || !logged) {
        if (outcome == ConfirmOutcome::Confirmed) {
            ArchiveEthTransactions(role, spend.book, swap);
        }
        AppendLog(swap, SwapLog::kFailure, std::string(1, char(std::toupper(kind[0]))) + kind.substr(1) +
                                               " transaction failed");
        SaveAndSignal(state, swap);
        return failed();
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
    return confirmed(found.txid);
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
    SetJsonString(Communication(state), creator.GetSwapRoleName(state, true), "secret-plain",
                  velkor::utils::ToHex(*secret));
    HelperOf(state).UpdateDatabase(SwapOf(state));
    return true;
}

void LogSecretFound(IState& state, const std::string& txid) {
    CoinSwap& swap = SwapOf(state);
    const WorkerCreatorEthEth creator;
    AppendLog(swap, SwapLog::kStepReached,
              Side(state, true) + " " + creator.GetFromCoin(state)->code + " redeem transaction broadcasted, txid: " + txid,
              {{"txid", txid}});
    AppendLog(swap, SwapLog::kStepReached, Side(state, false) + " extracted secrets successfully");
}

// What a side's own contract still holds of the asset it locked; nothing when it cannot be told
// (no contract address yet, no account, the node not answering).
std::optional<boost::multiprecision::int256_t> OwnContractHolding(IState& state) {
    try {
        const auto coin = WorkerCreatorEthEth().GetFromCoin(state);
        const std::string contract = ContractAddressOfSide(state, false);
        EthereumAccount* account = EthEthAccountOf(state, false);
        if (!coin || contract.empty() || account == nullptr) {
            return std::nullopt;
        }
        const auto balance = IsToken(coin) ? account->BalanceOfErc20(coin->contract_address, contract).get()
                                           : account->BalanceOf(contract).get();
        return balance.unconfirmed;
    } catch (...) {
        return std::nullopt;
    }
}

// Whether the counterparty has emptied this side's contract: a refund would still succeed (the
// contract pays out what it holds, nothing) and would hide that the secret is on the chain.
bool IsOwnContractTaken(IState& state) {
    const auto holding = OwnContractHolding(state);
    return holding && *holding <= 0;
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

// A transaction that may be a redeem of this side's own contract.
struct RedeemCandidate {
    std::string hash;
    std::string to;
    std::string input;
};

// Bob's search for the secret among the transactions `find` gives (asked with the account of the
// coin he gives, on his contract's chain): the first whose redeem shows it takes him on to his
// own redeem, `notice` (if any) saying how it was found. Without it he turns to his refund once
// his lock is over and his contract was not taken, and goes to `otherwise` before that.
bool FollowRedeem(IState& state, const std::function<std::vector<RedeemCandidate>(EthereumAccount&)>& find,
                  const char* notice, const char* otherwise) {
    CoinSwap& swap = SwapOf(state);
    EthereumAccount* account = EthEthAccountOf(state, false);
    if (account == nullptr) {
        return state.SetNextState(states::kXxxRedeemError);
    }
    try {
        for (const RedeemCandidate& candidate : find(*account)) {
            if (TakeSecretFromRedeem(state, *account, candidate.hash, candidate.to, candidate.input)) {
                if (notice != nullptr) {
                    AppendLog(swap, SwapLog::kNotice, notice);
                }
                LogSecretFound(state, candidate.hash);
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxRedeemSend);
            }
        }
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
    }
    if (RefundIfLocktimeExpired(state)) {
        return true;
    }
    return state.SetNextState(otherwise);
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

}  // namespace

// Contract code and transactions.

WorkerCreatorEthEth::Bytes WorkerCreatorEthEth::GetSwapContractCode(IState& state, bool counterparty) const {
    const CoinPtr coin = counterparty ? GetToCoin(state) : GetFromCoin(state);
    if (!coin) {
        throw std::runtime_error("invalid coin");
    }
    const WorkerCreatorBtcEth contracts;
    return IsToken(coin) ? contracts.MakeErc20DeployData(state, counterparty, coin)
                         : contracts.MakeEthDeployData(state, counterparty);
}

std::shared_ptr<EthBuildParams> WorkerCreatorEthEth::GetXxxTransactionParams(const std::string& name,
                                                                             IState& state) const {
    const bool redeem = name == "redeem-tx";
    const CoinPtr coin = redeem ? GetToCoin(state) : GetFromCoin(state);
    if (!coin) {
        throw std::runtime_error("invalid coin");
    }
    auto params = std::make_shared<EthBuildParams>(name);
    params->SetChainId(std::stoull(coin->chain_id));
    const nlohmann::json& chain = Chain(state);
    const std::string own = GetSwapRoleName(state, false);
    namespace gas = velkor::core::swaps::ethereum;
    if (name == "deploy-tx") {
        params->SetCreatesContract(1).SetData(GetSwapContractCode(state, false)).SetGasLimit(gas::EthEthDeployGas());
    } else if (name == "fund-tx") {
        const uint256_t amount = coin->coin_value.ToSmallestUnits(GetTradeAmount(state, coin).total_amount);
        params->SetCreatesContract(1)
            .SetValue(amount)
            .SetData(GetSwapContractCode(state, false))
            .SetGasLimit(gas::EthEthFundGas());
    } else if (name == "fund-erc20-tx") {
        const uint256_t amount = coin->coin_value.ToSmallestUnits(GetTradeAmount(state, coin).total_amount);
        const dev::Address contract = dev::toAddress(GetJsonString(chain, own, "deploy-address"));
        params->SetTo(RecipientOf(dev::toAddress(coin->contract_address)))
            .SetData(velkor::core::accounts::Erc20TransferData(contract, amount))
            .SetGasLimit(gas::EthEthFundErc20Gas());
    } else if (redeem) {
        const std::string secret = GetJsonValue(Communication(state), "alice", "secret-plain").get<std::string>();
        const velkor::utils::Bytes bytes = velkor::utils::FromHex(secret);
        if (bytes.size() != 32) {
            throw std::runtime_error("invalid secret");
        }
        params->SetTo(RecipientOf(dev::toAddress(ContractAddressOfSide(state, true))))
            .SetData(bytes)
            .SetGasLimit(gas::EthEthRedeemGas());
    } else {
        params->SetTo(RecipientOf(dev::toAddress(ContractAddressOfSide(state, false)))).SetGasLimit(gas::EthEthRefundGas());
    }
    // A transaction of this kind still pending on the node is replaced: the same nonce at a
    // higher price.
    EthereumAccount* account = EthEthAccountOf(state, redeem);
    if (account == nullptr) {
        throw std::runtime_error("invalid account");
    }
    RequestEthNonceAndGasPrice(own, name == "fund-erc20-tx" ? "fund-tx" : name, *account, SwapOf(state), *params);
    return params;
}

velkor::config::Confirmations WorkerCreatorEthEth::GetXxxConfirmations(IState& state, bool counterparty) const {
    const CoinPtr coin = counterparty ? GetToCoin(state) : GetFromCoin(state);
    const auto* wallet = ContextOf(state).WalletContext();
    if (wallet == nullptr || !coin) {
        return velkor::config::Confirmations();
    }
    return velkor::config::VelkorConfigurator::GetConfirmations(wallet->GetBlockchainSettings(), coin->code,
                                                                IsToken(coin) ? "ERC20" : "");
}

// Funding.

WorkerCreator::Handler WorkerCreatorEthEth::XxxFund() const {
    return [](IState& state) {
        const WorkerCreatorEthEth creator;
        const bool token = IsToken(creator.GetFromCoin(state));
        const bool alice = SwapOf(state).GetRole() == Role::Alice;
        creator.UpdateSwapProgress(state, roads::kRedeem, token ? roadpoints::kDeploy : roadpoints::kFund);
        const char* next = !alice ? states::kXxxFundWait : token ? states::kXxxDeploySend : states::kXxxFundSend;
        return MoveWithStatus(state, next, token ? "Deploying" : "Funding");
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxDeploySend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            if (creator.IsFundTimeoutExpired(state, swap.GetRole())) {
                return EndWithoutFunding(state);
            }
            // Bob's lock starts with his contract; a resend keeps the terms of the first try, so
            // that whichever of them the chain takes matches what this side then relies on.
            const std::string role = creator.GetSwapRoleName(state, false);
            if (swap.GetRole() == Role::Bob && !JsonHasKey(Communication(state), role, "locktime-expiration")) {
                SetJsonInt64(Communication(state), role, "locktime-expiration",
                             SwapClock::NowMs() / 1000 + creator.GetTimings(state).eth_eth_locktime_2);
                HelperOf(state).UpdateDatabase(swap);
            }
            const std::string code = creator.GetFromCoin(state)->code;
            return SendEthTransaction(state, {"deploy-send", "deploy-tx", "deploy", "deploy-tx", false,
                                              states::kXxxDeployWaitConfirm, states::kXxxFundError,
                                              Side(state, false) + " " + code + " deploy transaction broadcasted, txid: "});
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxDeployWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string role = creator.GetSwapRoleName(state, false);
            if (!HelperOf(state).CheckInterval(role, "deploy-wait-confirm", kEthEthStepMs, swap)) {
                return false;
            }
            EthereumAccount* account = EthEthAccountOf(state, false);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxFundError);
            }
            EthConfirmed confirmed;
            switch (CheckEthConfirmation(state, "deploy-tx", *account, creator.GetXxxConfirmations(state, false).deploy,
                                         confirmed)) {
            case ConfirmOutcome::Wait:
                return false;
            case ConfirmOutcome::Resend:
                return state.SetNextState(states::kXxxDeploySend);
            case ConfirmOutcome::Failed:
                AppendLog(swap, SwapLog::kFailure, "Deploy transaction failed");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxDeploySend);
            case ConfirmOutcome::Confirmed:
                break;
            }
            const auto address = ContractAddressOf(*account, confirmed.txid);
            if (!address) {
                return false;
            }
            nlohmann::json& chain = Chain(state);
            SetJsonString(chain, role, "deploy-txid", confirmed.txid);
            SetJsonString(chain, role, "deploy-address", *address);
            SetJsonString(chain, role, "deploy-tx-confirmations", CountText(confirmed.confirmations));
            SetJsonInt64(chain, role, "deploy-confirm-timestamp-ms", SwapClock::NowMs());
            AppendLog(swap, SwapLog::kStepReached,
                      Side(state, false) + " " + creator.GetFromCoin(state)->code +
                          " deploy transaction confirmed, confirmations count: " + CountText(confirmed.confirmations),
                      {{"txid", confirmed.txid}, {"contract address", *address}});
            HelperOf(state).UpdateDatabase(swap);
            creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFund);
            return MoveWithStatus(state, states::kXxxFundSend, "Funding");
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            if (creator.IsFundTimeoutExpired(state, swap.GetRole())) {
                return EndWithoutFunding(state);
            }
            const bool token = IsToken(creator.GetFromCoin(state));
            const std::string role = creator.GetSwapRoleName(state, false);
            if (!token && swap.GetRole() == Role::Bob && !JsonHasKey(Communication(state), role, "locktime-expiration")) {
                SetJsonInt64(Communication(state), role, "locktime-expiration",
                             SwapClock::NowMs() / 1000 + creator.GetTimings(state).eth_eth_locktime_2);
                HelperOf(state).UpdateDatabase(swap);
            }
            const std::string code = creator.GetFromCoin(state)->code;
            // For ETH the funding creates the contract, so it is announced as its deployment.
            const std::string what = token ? " fund transaction broadcasted, txid: " : " deploy transaction broadcasted, txid: ";
            return SendEthTransaction(state, {"fund-send", "fund-tx", "fund", token ? "fund-erc20-tx" : "fund-tx", false,
                                              states::kXxxFundWaitConfirm, states::kXxxFundError,
                                              Side(state, false) + " " + code + what});
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string role = creator.GetSwapRoleName(state, false);
            if (!HelperOf(state).CheckInterval(role, "fund-wait-confirm", kEthEthStepMs, swap)) {
                return false;
            }
            EthereumAccount* account = EthEthAccountOf(state, false);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxFundError);
            }
            const bool token = IsToken(creator.GetFromCoin(state));
            EthConfirmed confirmed;
            switch (CheckEthConfirmation(state, "fund-tx", *account, creator.GetXxxConfirmations(state, false).fund,
                                         confirmed)) {
            case ConfirmOutcome::Wait:
                return false;
            case ConfirmOutcome::Resend:
                return state.SetNextState(states::kXxxFundSend);
            case ConfirmOutcome::Failed:
                AppendLog(swap, SwapLog::kFailure, "Fund transaction failed");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxFundSend);
            case ConfirmOutcome::Confirmed:
                break;
            }
            nlohmann::json& chain = Chain(state);
            std::string address = GetJsonString(chain, role, "deploy-address");
            if (!token) {
                const auto created = ContractAddressOf(*account, confirmed.txid);
                if (!created) {
                    return false;
                }
                address = *created;
                SetJsonString(chain, role, "fund-address", address);
            }
            SetJsonString(chain, role, "fund-txid", confirmed.txid);
            SetJsonString(chain, role, "fund-tx-confirmations", CountText(confirmed.confirmations));
            SetJsonInt64(chain, role, "fund-confirm-timestamp-ms", SwapClock::NowMs());
            SwapLog::MetaData meta{{"txid", confirmed.txid}};
            if (!token) {
                meta.emplace_back("contract address", address);
            }
            AppendLog(swap, SwapLog::kStepReached,
                      Side(state, false) + " " + creator.GetFromCoin(state)->code +
                          " fund transaction confirmed, confirmations count: " + CountText(confirmed.confirmations),
                      meta);
            SaveAndSignal(state, swap);
            // The counterparty learns where to look; it checks everything on the chain itself.
            nlohmann::json notice = {{"status", "success"},
                                     {"fund-txid", confirmed.txid},
                                     {"locktime-expiration", GetJsonInt64(Communication(state), role, "locktime-expiration")}};
            if (token) {
                notice["deploy-txid"] = GetJsonString(chain, role, "deploy-txid");
                notice["deploy-address"] = address;
            } else {
                notice["fund-address"] = address;
            }
            // Not awaited once this side's swap is over: a counterparty that has not verified the
            // contract by then has nothing left to fund against.
            HelperOf(state).PeerTwoPeerSend(notice, actions::kXxxFundSend, swap, true);
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(states::kXxxFundWaitVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const Role role = swap.GetRole();
            if (role != Role::Alice && creator.IsFundTimeoutExpired(state, role)) {
                return EndWithoutFunding(state);
            }
            if (role == Role::Alice && creator.IsLocktimeExpired(state, role)) {
                return TurnToRefund(state);
            }
            nlohmann::json data;
            switch (TakeAction(state, actions::kXxxFundSend, data)) {
            case Received::None:
                return false;
            case Received::Unreadable:
                return state.SetNextState(states::kXxxFundError);
            case Received::Data:
                break;
            }
            const std::string code = creator.GetToCoin(state)->code;
            const std::string side = Side(state, true);
            if (!JsonEqualsString(FieldOf(data, "status"), "success")) {
                AppendLog(swap, SwapLog::kFailure, side + " " + code + " fund transaction failed");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxFundError);
            }
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            const nlohmann::json expiration = FieldOf(data, "locktime-expiration");
            int64_t seconds = 0;
            if (!JsonNumberToInt64(expiration, seconds)) {
                throw std::runtime_error("invalid lock time");
            }
            SetJsonInt64(Communication(state), counterparty, "locktime-expiration", seconds);
            nlohmann::json& chain = Chain(state);
            const std::string fundTxid = FieldOf(data, "fund-txid").get<std::string>();
            if (IsToken(creator.GetToCoin(state))) {
                const std::string deployTxid = FieldOf(data, "deploy-txid").get<std::string>();
                const std::string deployAddress = FieldOf(data, "deploy-address").get<std::string>();
                SetJsonString(chain, counterparty, "deploy-txid", deployTxid);
                SetJsonString(chain, counterparty, "deploy-address", deployAddress);
                AppendLog(swap, SwapLog::kStepReached, side + " " + code + " deploy transaction broadcasted, txid: " + deployTxid,
                          {{"txid", deployTxid}, {"contract address", deployAddress}});
            } else {
                const std::string fundAddress = FieldOf(data, "fund-address").get<std::string>();
                SetJsonString(chain, counterparty, "fund-address", fundAddress);
                AppendLog(swap, SwapLog::kStepReached, side + " " + code + " deploy transaction broadcasted, txid: " + fundTxid,
                          {{"txid", fundTxid}, {"contract address", fundAddress}});
            }
            SetJsonString(chain, counterparty, "fund-txid", fundTxid);
            AppendLog(swap, SwapLog::kStepReached, side + " " + code + " fund transaction broadcasted, txid: " + fundTxid,
                      {{"txid", fundTxid}});
            SaveAndSignal(state, swap);
            return state.SetNextState(states::kXxxFundVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            if (!HelperOf(state).CheckInterval(own, "fund-verify", kEthEthStepMs, swap)) {
                return false;
            }
            // The counterparty's contract lives on the chain of the coin this side receives.
            EthereumAccount* account = EthEthAccountOf(state, true);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxFundError);
            }
            const auto toCoin = creator.GetToCoin(state);
            const bool token = IsToken(toCoin);
            const nlohmann::json& chain = Chain(state);
            const std::string fundTxid = GetJsonString(chain, counterparty, "fund-txid");
            const std::string deployTxid = GetJsonString(chain, counterparty, "deploy-txid");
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
            bool verified = true;
            if (swap.GetRole() == Role::Alice) {
                // Bob's contract must expire well before Alice's, so that once she shows the secret
                // he still has time to redeem hers, and late enough that she can redeem his first.
                const velkor::config::SwapTimings timings = creator.GetTimings(state);
                const int64_t ownExpiration = GetJsonInt64(Communication(state), own, "locktime-expiration");
                const int64_t theirExpiration = GetJsonInt64(Communication(state), counterparty, "locktime-expiration");
                const int64_t margin = static_cast<int64_t>(timings.eth_eth_locktime_1) -
                                       static_cast<int64_t>(timings.eth_eth_fund_timeout) -
                                       static_cast<int64_t>(timings.eth_eth_locktime_2);
                const int64_t left = theirExpiration - SwapClock::NowMs() / 1000;
                verified = ownExpiration - theirExpiration >= std::max<int64_t>(margin, 1) &&
                           left >= static_cast<int64_t>(timings.eth_eth_locktime_2) / 2;
            }
            const std::string announced = GetJsonString(chain, counterparty, token ? "deploy-address" : "fund-address");
            const uint256_t amount = toCoin->coin_value.ToSmallestUnits(creator.GetTradeAmount(state, toCoin).total_amount);
            verified = verified && *creationReceipt->status == kEthEthSuccessStatus &&
                       *fundReceipt->status == kEthEthSuccessStatus && Lower(*contract) == Lower(announced) &&
                       velkor::utils::FromHex(creation->input) == creator.GetSwapContractCode(state, true);
            if (!token) {
                verified = verified && !creation->value.empty() &&
                           uint256_t(creation->value) == amount;
            }
            if (verified) {
                const auto balance = token ? account->BalanceOfErc20(toCoin->contract_address, *contract).get()
                                           : account->BalanceOf(*contract).get();
                verified = balance.unconfirmed >= boost::multiprecision::int256_t(amount);
            }
            const std::string code = toCoin->code;
            const std::string side = Side(state, true);
            const std::string what = token ? " deploy and fund transactions" : " fund transaction";
            if (!verified) {
                HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "failed"}}, actions::kXxxFundVerify, swap, true);
                AppendLog(swap, SwapLog::kFailure, side + " " + code + what + " not verified");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxFundError);
            }
            // Error processing redeems the counterparty's contract only once it was found sound here.
            SetJsonValue(Chain(state), counterparty, "fund-verified", true);
            // A counterparty that never hears the verdict refunds at its lock time; once this side's
            // swap is over the verdict is not awaited.
            HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "verified"}}, actions::kXxxFundVerify, swap, true);
            AppendLog(swap, SwapLog::kStepReached, side + " " + code + what + " verified");
            SaveAndSignal(state, swap);
            if (swap.GetRole() == Role::Alice) {
                return state.SetNextState(states::kXxxFundSuccess);
            }
            const bool ownToken = IsToken(creator.GetFromCoin(state));
            creator.UpdateSwapProgress(state, roads::kRedeem,
                                       ownToken ? roadpoints::kDeploy : roadpoints::kFund);
            return MoveWithStatus(state, ownToken ? states::kXxxDeploySend : states::kXxxFundSend,
                                  ownToken ? "Deploying" : "Funding");
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundWaitVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            if (creator.IsLocktimeExpired(state, swap.GetRole())) {
                return TurnToRefund(state);
            }
            nlohmann::json data;
            switch (TakeAction(state, actions::kXxxFundVerify, data)) {
            case Received::None:
                return false;
            case Received::Unreadable:
                return state.SetNextState(states::kXxxFundError);
            case Received::Data:
                break;
            }
            const std::string prefix = Side(state, false) + " " + creator.GetFromCoin(state)->code;
            if (!JsonEqualsString(FieldOf(data, "status"), "verified")) {
                AppendLog(swap, SwapLog::kFailure, prefix + " fund transaction not verified");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxFundError);
            }
            AppendLog(swap, SwapLog::kStepReached, prefix + " fund transaction verified");
            SaveAndSignal(state, swap);
            return state.SetNextState(swap.GetRole() == Role::Alice ? states::kXxxFundWait : states::kXxxFundSuccess);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundSuccess() const {
    return [](IState& state) {
        const WorkerCreatorEthEth creator;
        CoinSwap& swap = SwapOf(state);
        AppendLog(swap, SwapLog::kStepReached, creator.GetFromCoin(state)->code + " funding completed");
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
        SaveAndSignal(state, swap);
        return MoveWithStatus(state, states::kXxxRedeem, "Redeeming");
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundError() const {
    return [](IState& state) {
        return EndPhase(state, SwapLog::kFailure, false, " funding error", nullptr, states::kSetErrorState);
    };
}

// Redeem.

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeem() const {
    return [](IState& state) {
        return state.SetNextState(SwapOf(state).GetRole() == Role::Alice ? states::kXxxRedeemSend
                                                                         : states::kXxxRedeemScan);
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemScan() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            if (!HelperOf(state).CheckInterval(own, "redeem-scan", kEthEthScanMs, swap)) {
                return false;
            }
            // The secret shows in the redeem of this side's own contract, whoever sent it: the
            // contract's history is followed, not what the counterparty said.
            const auto history = [&state](EthereumAccount& account) {
                const std::string contract = ContractAddressOfSide(state, false);
                velkor::core::ethereum::EthereumObserver& observer = ObserverOf(account);
                const uint256_t head =
                    observer.SendRequestWithTimeout<velkor::core::ethereum::web3::RequestBlockNumberResult>(-1);
                const auto calls = observer.SendRequestWithTimeout<
                    velkor::core::ethereum::etherscan::RequestEthHistoryResult>(-1, contract, uint256_t(0), head);
                std::vector<RedeemCandidate> candidates;
                for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
                    if (Lower(it->to) == Lower(contract) && it->isError != "1") {
                        candidates.push_back({it->hash, it->to, it->input});
                    }
                }
                return candidates;
            };
            return FollowRedeem(state, history,
                                "The blockchain was automatically scanned for the presence of a redeem transaction.",
                                states::kXxxRedeemWait);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            nlohmann::json data;
            const Received received = TakeAction(state, actions::kXxxRedeemSend, data);
            if (received == Received::None) {
                if (RefundIfLocktimeExpired(state)) {
                    return true;
                }
                return HelperOf(state).CheckInterval(own, "redeem-scan", kEthEthScanAgainMs, swap)
                           ? state.SetNextState(states::kXxxRedeemScan)
                           : false;
            }
            if (received == Received::Unreadable) {
                return state.SetNextState(states::kXxxRedeemError);
            }
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            if (!JsonEqualsString(FieldOf(data, "status"), "success")) {
                AppendLog(swap, SwapLog::kFailure,
                          Side(state, true) + " " + creator.GetFromCoin(state)->code + " redeem transaction failed");
                SaveAndSignal(state, swap);
                return false;
            }
            const nlohmann::json txid = FieldOf(data, "redeem-txid");
            SetJsonValue(Chain(state), counterparty, "redeem-txid", txid);
            HelperOf(state).UpdateDatabase(swap);
            // The notice only says where to look: the transaction is read from the chain.
            const auto announced = [&txid](EthereumAccount& account) {
                const std::string hash = txid.get<std::string>();
                const auto transaction = TransactionOf(account, hash);
                return transaction ? std::vector<RedeemCandidate>{{hash, transaction->to, transaction->input}}
                                   : std::vector<RedeemCandidate>{};
            };
            return FollowRedeem(state, announced, nullptr, states::kXxxRedeemScan);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            if (swap.GetRole() == Role::Alice && creator.IsLocktimeExpired(state, Role::Alice)) {
                return TurnToRefund(state);
            }
            const std::string code = creator.GetToCoin(state)->code;
            return SendEthTransaction(state, {"redeem-send", "redeem-tx", "redeem", "redeem-tx", true,
                                              states::kXxxRedeemWaitConfirm, states::kXxxRedeemError,
                                              Side(state, false) + " " + code + " redeem transaction broadcasted, txid: "});
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&state] {
            const ContractSpend redeem{"redeem", "redeem-tx", true, states::kXxxRedeemSend, states::kXxxRedeemError};
            return ConfirmContractSpend(state, redeem, [&state](const std::string& txid) {
                // Only a shortcut: Bob finds the redeem on his chain by himself and may have
                // ended his swap already, so the notice is not awaited once Alice's swap is over.
                if (SwapOf(state).GetRole() == Role::Alice) {
                    HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "success"}, {"redeem-txid", txid}},
                                                    actions::kXxxRedeemSend, SwapOf(state), true);
                }
                return state.SetNextState(states::kXxxRedeemSuccess);
            }, [&state] {
                // Alice's redeem of Bob's contract failed: her own coins are what is left to take.
                return SwapOf(state).GetRole() == Role::Alice ? TurnToRefund(state)
                                                              : state.SetNextState(states::kXxxRedeemSend);
            });
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemSuccess() const {
    return [](IState& state) {
        return EndPhase(state, SwapLog::kStepReached, true, " redeeming completed", roads::kRedeem,
                        states::kXxxEnd);
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemError() const {
    return [](IState& state) {
        return EndPhase(state, SwapLog::kFailure, true, " redeeming error", nullptr, states::kSetErrorState);
    };
}

// Refund.

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefund() const {
    return [](IState& state) { return state.SetNextState(states::kXxxRefundSend); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRefundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            // The contract refuses a refund before its lock time; nothing is spent trying.
            if (!creator.IsLocktimeExpired(state, swap.GetRole())) {
                return false;
            }
            // Already emptied by the counterparty's redeem: the secret is on the chain, and the
            // wait-confirm step turns to redeeming with it.
            if (IsOwnContractTaken(state) && !JsonHasKey(Chain(state), creator.GetSwapRoleName(state, false), "refund-txid")) {
                SetJsonValue(Chain(state), creator.GetSwapRoleName(state, false), "contract-taken", true);
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxRefundWaitConfirm);
            }
            const std::string code = creator.GetFromCoin(state)->code;
            return SendEthTransaction(state, {"refund-send", "refund-tx", "refund", "refund-tx", false,
                                              states::kXxxRefundWaitConfirm, states::kXxxRefundError,
                                              Side(state, false) + " " + code + " refund transaction broadcasted, txid: "});
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRefundError, [&state] {
            const ContractSpend refund{"refund", "refund-tx", false, states::kXxxRefundSend, states::kXxxRefundError};
            const std::string own = WorkerCreatorEthEth().GetSwapRoleName(state, false);
            if (JsonHasKey(Chain(state), own, "contract-taken") && !JsonHasKey(Chain(state), own, "refund-txid")) {
                CoinSwap& swap = SwapOf(state);
                AppendLog(swap, SwapLog::kFailure, "Refund transaction failed");
                SaveAndSignal(state, swap);
                WorkerCreatorEthEth().UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
                return MoveWithStatus(state, states::kXxxRedeem, "Redeeming");
            }
            return ConfirmContractSpend(state, refund, [&state](const std::string&) {
                return state.SetNextState(states::kXxxRefundSuccess);
            }, [&state] {
                if (SwapOf(state).GetRole() == Role::Alice) {
                    return state.SetNextState(states::kXxxRefundSend);
                }
                // Bob's refund failing means his contract was taken: Alice's redeem shows the
                // secret, with which he redeems hers.
                WorkerCreatorEthEth().UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
                return MoveWithStatus(state, states::kXxxRedeem, "Redeeming");
            });
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundSuccess() const {
    return [](IState& state) {
        return EndPhase(state, SwapLog::kStepReached, false, " refunding completed", roads::kRefund,
                        states::kXxxEnd);
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundError() const {
    return [](IState& state) {
        return EndPhase(state, SwapLog::kFailure, false, " refunding error", nullptr, states::kSetErrorState);
    };
}

// Error processing.

WorkerCreator::Handler WorkerCreatorEthEth::ProcessErrorState() const {
    return [](IState& state) {
        IStateMachine* machine = state.GetStateMachine();
        if (machine == nullptr) {
            return false;
        }
        // While locked, the handlers run below record what they learn but cannot move the machine.
        machine->SetLocked(true);
        bool release = false;
        try {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            const nlohmann::json& chain = swap.GetBlockchainState().data;
            const auto has = [&](const std::string& section, const char* key) { return JsonHasKey(chain, section, key); };
            const auto run = [machine](const char* name) {
                if (const auto target = machine->GetState(name)) {
                    target->Execute();
                }
            };
            // A transaction sent and not confirmed may still confirm: the keys stay until it has,
            // or until the node no longer knows it (its wait-confirm step then asks for a resend,
            // which is refused here, and the bookkeeping is empty).
            const auto pending = [&](const char* book) {
                const auto stored = swap.GetTransactionData(SentTxInfoKey);
                return stored && GetLastSentEthTransaction(own, book, *stored).has_value();
            };
            if (has(own, "refund-txid") && !has(own, "refund-tx-confirmations") && pending("refund-tx")) {
                run(states::kXxxRefundWaitConfirm);
            } else if (has(own, "redeem-txid") && !has(own, "redeem-tx-confirmations") && pending("redeem-tx")) {
                run(states::kXxxRedeemWaitConfirm);
            } else if (has(own, "refund-tx-confirmations") || has(own, "redeem-tx-confirmations")) {
                release = true;
            } else if (has(own, "fund-tx-confirmations")) {
                // This side's coins are locked. With the secret known and the counterparty's
                // contract funded, its coins are taken first (before its lock runs out); Bob looks
                // for Alice's redeem of his contract to learn the secret. Otherwise this side's
                // contract is refunded once its lock time has passed.
                const bool theirsFunded = has(counterparty, "fund-verified") &&
                                          !ContractAddressOfSide(state, true).empty();
                if (theirsFunded && swap.GetRole() == Role::Bob &&
                    !JsonHasKey(swap.GetCommunication().data, "alice", "secret-plain")) {
                    run(states::kXxxRedeemScan);
                }
                const bool secretKnown = JsonHasKey(swap.GetCommunication().data, "alice", "secret-plain");
                if (theirsFunded && secretKnown && !has(own, "redeem-txid") &&
                    HelperOf(state).CheckAttempts(own, "redeem-send", kEthEthAttempts, swap) &&
                    !creator.IsLocktimeExpired(state, swap.GetRole() == Role::Alice ? Role::Bob : Role::Alice)) {
                    run(states::kXxxRedeemSend);
                } else if (creator.IsLocktimeExpired(state, swap.GetRole()) && !IsOwnContractTaken(state) &&
                           HelperOf(state).CheckAttempts(own, "refund-send", kEthEthAttempts, swap)) {
                    run(states::kXxxRefundSend);
                }
            } else if (has(own, "fund-txid") && pending("fund-tx")) {
                run(states::kXxxFundWaitConfirm);
            } else if (has(own, "deploy-txid") && !has(own, "deploy-tx-confirmations") && pending("deploy-tx")) {
                run(states::kXxxDeployWaitConfirm);
            } else {
                // Nothing of this side is locked or on its way to a chain.
                release = true;
            }
        } catch (...) {
            LogHandlerFailure(state, std::current_exception());
        }
        machine->SetLocked(false);
        return release && state.SetNextState(states::kSwapKeysFree);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
