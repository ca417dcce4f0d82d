#pragma once

// The account of one ERC-20 token on one Ethereum-chain network. It shares the key, address and
// nonces of the network's ETH account; its balance is a call of the token contract, its history
// the explorer's token transfers, and its sends are calls of the contract's transfer function,
// whose fee is paid in ETH.

#include "core/accounts/EthereumAccount.h"

namespace velkor::core::accounts {

class EthereumErc20Account : public EthereumAccount {
    Q_OBJECT

public:
    using EthereumAccount::EthereumAccount;
    ~EthereumErc20Account() override;

    // Task: the token transfers of the address since the highest stored block (less 50).
    std::future<AddressHistory> UpdateHistory() override;

    // Task: the send dialog's token transfer; failures arrive as `has_error` and `error`.
    std::future<SendBuildResult> BuildTransactionForSend(const SendBuildParams& params);

protected:
    // The token balance at "latest" (confirmed) and "pending" (unconfirmed).
    Balance UpdateBalanceBody() override;
    // The node's gas price in wei; fails with "Gas price update failed: ERC20" when offline.
    FeeInfo UpdateNetworkFeeBody() override;
    void BuildSend(const transaction::EthBuildParams& params, transaction::EthBuildResult& result) override;
    // The row of a call of the token's transfer function, as the explorer's token transfers list
    // it: the tokens to their recipient, not mined. Any other call (an approval, a swap's funding)
    // moves no token itself: a row of none to the contract called.
    std::optional<TxHistoryItem> SentPaymentItem(const dev::eth::TransactionBase& transaction) const override;

private:
    // The token contract; throws "empty contract address" when the coin has none.
    std::string Contract() const;
};

}  // namespace velkor::core::accounts
