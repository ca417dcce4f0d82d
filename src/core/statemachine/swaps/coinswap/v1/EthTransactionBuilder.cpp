/*
 * Turns swap build parameters into signed Ethereum transactions and settles the nonce and gas
 * price the parameters leave open. For a transaction that may replace an earlier one,
 * RequestEthNonceAndGasPrice has to run before the build: it writes the nonce and raised price
 * into the parameters, and BuildEthSwapTransaction prefers those to values it would ask the
 * account for. The build checks its inputs first, so bad parameters fail before any nonce or fee
 * request. BuildTransactionEth wraps it and turns exceptions into error results.
 */
#include "core/statemachine/swaps/coinswap/v1/EthTransactionBuilder.h"

#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/coins/Coin.h"
#include "core/ethereum/aleth/Address.h"
#include "core/hdwallet/KeyData.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"

#include <algorithm>
#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::transaction::EthBuildParams;
using velkor::core::transaction::EthBuildResult;

uint256_t GetEthGasPrice(accounts::EthereumAccount& account, bool standardCap) {
    const uint256_t nodePrice = account.UpdateNetworkFee().get().value;
    return accounts::SendGasPrice(nodePrice, standardCap ? ethereum::MaxGasPrice() : ethereum::HighMaxGasPrice());
}

bool IsEthWayBack(const std::string& key) {
    return key == "redeem-tx" || key == "refund-tx";
}

uint256_t EthGasPriceCap(const std::string& key) {
    return IsEthWayBack(key) ? ethereum::HighMaxGasPrice() : ethereum::MaxGasPrice();
}

void RequestEthNonceAndGasPrice(const std::string& role, const std::string& key, accounts::EthereumAccount& account,
                                const velkor::core::swaps::coinswap::CoinSwap& swap, EthBuildParams& params) {
    // Set before the record is looked at, because a first redeem or refund gets no price below;
    // the flag alone then makes the build price it under the high cap.
    if (IsEthWayBack(key)) {
        params.SetHighGasPriceCap(1);
    }
    std::optional<uint256_t> nonce;
    std::optional<uint256_t> gasPrice;
    if (!GetResendNonceAndGasPrice(role, key, account, swap, nonce, gasPrice, float100_t(EthResendGasPriceFactor),
                                   EthGasPriceCap(key))) {
        // Building on regardless would take a new nonce, and the transaction could then be mined
        // beside the earlier one instead of replacing it.
        throw std::runtime_error("failed to request nonce and gas price");
    }
    if (nonce) {
        params.SetNonce(*nonce);
    }
    if (gasPrice) {
        params.SetGasPrice(*gasPrice);
    }
}

std::shared_ptr<EthBuildResult> BuildEthSwapTransaction(accounts::EthereumAccount* account,
                                                        const std::shared_ptr<transaction::IBuildParams>& params) {
    if (account == nullptr) {
        throw std::runtime_error("invalid account");
    }
    const auto eth = std::dynamic_pointer_cast<EthBuildParams>(params);
    if (!eth) {
        throw std::runtime_error("invalid params");
    }
    if (!eth->chain_id) {
        throw std::runtime_error("invalid chain id");
    }
    if (!eth->gas_limit) {
        throw std::runtime_error("invalid gas");
    }
    const auto guard = account->GetKeyData(coins::CategoryIndexType::Receive);
    // A missing guard gives a null key, so both cases end in "invalid keys".
    const auto& key = guard ? guard->GetKeyData() : nullptr;
    if (!key) {
        throw std::runtime_error("invalid keys");
    }
    // Only the value 1 creates a contract; an absent flag or another value means a call. For a
    // creation, a given recipient is ignored.
    const bool creation = eth->creates_contract.value_or(0) == 1;
    // A call without recipient would go to the zero address, and its value with it.
    if (!creation && !eth->to) {
        throw std::runtime_error("invalid address");
    }

    dev::eth::TransactionDraft draft;
    draft.creation = creation;
    draft.from = dev::toAddress(account->GetAddressByKey(*key));
    if (!creation) {
        draft.to = dev::Address(*eth->to);
    }
    draft.value = eth->value.value_or(0);
    draft.data = eth->data.value_or(dev::bytes{});
    draft.gas = *eth->gas_limit;
    if (eth->nonce) {
        draft.nonce = *eth->nonce;
    } else {
        // Both counts are requested before either is waited for. The larger one wins: latest 7 and
        // pending 9 give 9, while a pending count lagging at 5 still gives 7, not a used nonce.
        auto confirmed = account->GetNonceConfirmed();
        auto unconfirmed = account->GetNonceUnconfirmed();
        const uint256_t latest = confirmed.get();
        draft.nonce = std::max(latest, unconfirmed.get());
    }
    // A price from the parameters is taken as it stands; no cap is applied to it here.
    draft.gasPrice = eth->gas_price ? *eth->gas_price : GetEthGasPrice(*account, eth->high_gas_price_cap.value_or(0) != 1);
    // The signer copies the key into a secret that is wiped when it goes.
    const dev::eth::TransactionBase transaction = accounts::SignTransaction(draft, key->private_key, *eth->chain_id);

    // This is the most the transaction can cost, since it counts the whole gas limit: 21000 gas at
    // 20 gwei gives 420000 gwei, even if less gas is used.
    const uint256_t fee = transaction.gas() * transaction.gasPrice();
    auto result = std::make_shared<EthBuildResult>();
    // The parameters are attached unchanged: a nonce or price chosen above is found only in the
    // transaction.
    result->SetBuildParams(params)
        .SetTransaction(transaction)
        .SetSendAmount(transaction.value())
        .SetSendTxFee(fee)
        .SetSendTotalAmount(transaction.value() + fee)
        .SetKeyDataGuard(guard);
    return result;
}

std::shared_ptr<EthBuildResult> BuildTransactionEth(accounts::EthereumAccount* account,
                                                    const std::shared_ptr<transaction::IBuildParams>& params) {
    try {
        return BuildEthSwapTransaction(account, params);
    } catch (...) {
        // The failed result carries the parameters but no transaction, so callers test HasError
        // before they use it.
        auto failed = std::make_shared<EthBuildResult>();
        failed->SetBuildParams(params);
        failed->SetHasError(true);
        failed->SetError(accounts::FailureText(std::current_exception()));
        return failed;
    }
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
