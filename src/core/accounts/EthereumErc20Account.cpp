#include "core/accounts/EthereumErc20Account.h"

#include "app/utils/Log.h"
#include "app/utils/ThreadPool.h"
#include "app/utils/ValueCache.h"
#include "core/accounts/AddressHistoryBuilder.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/aleth/Address.h"
#include "core/ethereum/etherscan/RequestErc20HistoryResult.h"
#include "core/ethereum/web3/RequestContractBalanceLatest.h"
#include "core/ethereum/web3/RequestContractBalancePending.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"

#include "app/utils/TextUtils.h"

namespace velkor::core::accounts {

EthereumErc20Account::~EthereumErc20Account() {
    connected = false;
    if (pool != nullptr) {
        tasks.Wait();
    }
}

std::string EthereumErc20Account::Contract() const {
    if (coin->contract_address.empty()) {
        throw std::runtime_error("empty contract address");
    }
    return coin->contract_address;
}

Balance EthereumErc20Account::UpdateBalanceBody() {
    AtExit closing{[this] { FinishScheduledBalanceUpdate(); }};
    CheckObserver();
    const std::string holder = RequireAddress();
    const std::string contract = Contract();
    const std::string data = BalanceOfCallData(holder);
    const Balance balance = ReadBalanceWithRetries([&] {
        // Both in one request: the balance is read every few seconds while the wallet is open.
        const auto [latest, pending] = observer->SendPairWithTimeout<ethereum::web3::RequestContractBalanceLatest,
                                                                     ethereum::web3::RequestContractBalancePending>(
            -1, std::tuple{contract, data}, std::tuple{contract, data});
        Balance read;
        read.confirmed = latest;
        read.unconfirmed = int256_t(pending);
        return read;
    });
    if (const std::optional<Balance> last = GetLastBalance(); last && *last != balance) {
        QueueHistoryPass();
    }
    Q_EMIT BalanceUpdated(balance);
    utils::ValueCache::Set(WalletIdText(), QVariant::fromValue(balance), CacheKey("Balance"));
    return balance;
}

FeeInfo EthereumErc20Account::UpdateNetworkFeeBody() {
    return ReadNetworkFee("Gas price update failed: ERC20", " ETH (ERC20)");
}

std::future<AddressHistory> EthereumErc20Account::UpdateHistory() {
    return tasks.submit([this] {
        return RunHistoryJob([this](const uint256_t& first, const uint256_t& last, const std::string& own,
                                    AddressHistory& history) {
            const std::string contract = Contract();
            const auto rows = observer->SendRequestWithTimeout<ethereum::etherscan::RequestErc20HistoryResult>(
                -1, own, contract, first, last);
            AddressHistoryBuilder builder({own});
            for (const auto& row : rows) {
                builder.AddErc20Transfer(coin, row);
            }
            history = builder.GetHistory();
            StoreHistory(history, "Failed to add or update ERC20 transaction history",
                         {{[&](database::IVelkorDatabase& db) { return db.AddOrUpdateEthTxVerbose(coin->coin_uid, rows); },
                           "Failed to add or update verbose ERC20 transaction history"}});
        });
    });
}

void EthereumErc20Account::BuildSend(const transaction::EthBuildParams& params, transaction::EthBuildResult& result) {
    // The recipient is parsed as strictly as an ETH recipient: a short or mistyped address would
    // move the tokens to an address nobody holds.
    const dev::Address recipient = CheckedSendRecipient(params);
    const std::string from = RequireAddress("failed to get address");
    if (SpendableBalance(UpdateBalanceBody()) < *params.amount) {
        throw std::runtime_error("insufficient funds");
    }
    const FeeInfo fee = UpdateNetworkFeeBody();
    dev::eth::TransactionDraft draft;
    draft.to = dev::toAddress(Contract());
    draft.value = 0;
    draft.data = Erc20TransferData(recipient, *params.amount);
    draft.nonce = FetchNonce(from);
    draft.gas = params.gas_limit ? *params.gas_limit : kErc20TransferGas;
    draft.gasPrice = params.gas_price ? *params.gas_price : MultipliedGasPrice(fee.value, params.fee_multiplier);
    const auto guard = GetKeyData(coins::CategoryIndexType::Receive);
    const dev::eth::TransactionBase transaction = Sign(draft, guard);
    result.SetSendAmount(*params.amount)
        .SetSendTxFee(draft.gas * draft.gasPrice)
        .SetSendTotalAmount(*params.amount)
        .SetSendTxFeeCoin(coin->parent ? coin->parent : coin)
        .SetKeyDataGuard(guard)
        .SetTransaction(transaction);
}

std::optional<TxHistoryItem> EthereumErc20Account::SentPaymentItem(const dev::eth::TransactionBase& transaction) const {
    // transfer(address,uint256): a 4-byte selector and two 32-byte words, the recipient's 20 bytes
    // right-aligned in the first.
    constexpr size_t kWord = 32;
    constexpr size_t kSelector = 4;
    const dev::bytes& data = transaction.data();
    // Any other call the account signs (a swap's approval or funding) moves none of the token
    // itself: its row names the contract called, and the explorer's token transfers fill in the
    // tokens it made the contract move.
    const auto otherCall = [&] { return SentItem(transaction, 0, CounterpartyOf(transaction)); };
    if (data.size() != kSelector + 2 * kWord || transaction.receiveAddress() != dev::toAddress(Contract())) {
        return otherCall();
    }
    const dev::Address recipient(dev::bytes(data.begin() + kSelector + kWord - 20, data.begin() + kSelector + kWord));
    uint256_t amount = 0;
    for (auto byte = data.begin() + kSelector + kWord; byte != data.end(); ++byte) {
        amount = (amount << 8) | *byte;
    }
    // What was decoded must encode back to the very call: anything else is not a transfer.
    if (Erc20TransferData(recipient, amount) != data) {
        return otherCall();
    }
    return SentItem(transaction, amount, recipient);
}

std::future<EthereumAccount::SendBuildResult> EthereumErc20Account::BuildTransactionForSend(
    const SendBuildParams& request) {
    return tasks.submit([this, request] {
        SendBuildResult result;
        // The most the gas may cost and the ETH the address holds, when the second is short.
        std::optional<std::pair<uint256_t, uint256_t>> shortOfEther;
        try {
            CheckObserver();
            const std::string from = RequireAddress();
            SendBuildParams params = request;
            if (!params.fee_info) {
                params.fee_info = FeeInfo{};
            }
            params.fee_info->value = GetSendGasPrice();
            const Balance balance = params.balance ? *params.balance : UpdateBalanceBody();
            if (request.amount == 0) {
                throw std::runtime_error("amount is zero");
            }
            if (int256_t(request.amount) > balance.unconfirmed) {
                throw std::runtime_error("insufficient funds");
            }
            std::optional<uint256_t> pending = request.pending_nonce;
            std::optional<uint256_t> latest = request.latest_nonce;
            const dev::Address recipient = dev::toRecipientAddress(request.address);
            dev::eth::TransactionDraft draft;
            draft.from = dev::toAddress(from);
            draft.to = dev::toAddress(Contract());
            draft.value = 0;
            draft.data = Erc20TransferData(recipient, request.amount);
            draft.nonce = FetchNonce(from, &pending, &latest);
            draft.gasPrice = params.fee_info->value;
            draft.gas = EstimateGasBody(AddressBytesToHex(draft.to), AddressBytesToHex(draft.from), std::nullopt,
                                        std::nullopt, std::nullopt, utils::ToHex(draft.data), std::nullopt);
            // The gas is paid in ETH, and a node takes the transfer only while the address holds
            // its whole limit at the price: without that, the token balance does not matter.
            const uint256_t gasCost = draft.gas * draft.gasPrice;
            const Balance ether = ReadEtherBalance(from);
            const uint256_t spendable = std::min(SpendableBalance(ether), ether.confirmed);
            if (gasCost > spendable) {
                shortOfEther.emplace(gasCost, spendable);
                throw std::runtime_error(kNoEtherForGas);
            }
            result.transaction = Sign(draft, GetKeyData(coins::CategoryIndexType::Receive));
            result.params = request;
            // The fee shown is what the transfer will pay: the estimate is a limit with room to
            // spare, and a token's storage refunds lower what is used below it.
            result.fee = PaidGasBody(draft) * draft.gasPrice;
            result.amount = request.amount;
            result.total_amount = request.amount;
        } catch (...) {
            result = SendBuildResult{};
            result.has_error = true;
            result.error = FailureText(std::current_exception());
            if (shortOfEther) {
                result.fee = shortOfEther->first;
                result.fee_coin_balance = shortOfEther->second;
            }
        }
        return result;
    });
}

}  // namespace velkor::core::accounts

#include "moc_EthereumErc20Account.cpp"
