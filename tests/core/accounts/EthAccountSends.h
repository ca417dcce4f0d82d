#pragma once

// Sending a transaction of any kind (a contract creation, a call with data) through an Ethereum
// account the way the swap handlers do: signed with the account's receive key, handed to the
// account's SendTransaction as a build result.

#include "chains/EthereumChain.h"
#include "chains/SpinUntil.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/ethereum/aleth/Address.h"
#include "core/hdwallet/KeyData.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <chrono>

namespace velkor::test {

// Sends `draft` from the account's address at the node's gas price and the address's next
// nonce, with a gas limit of 200000, serving this thread's events meanwhile; the hash, empty when
// the account refused it (a test failure).
inline QString SendThroughAccount(core::accounts::EthereumAccount& account, const EthereumChain& chain,
                                  dev::eth::TransactionDraft draft) {
    const std::string own = account.GetCurrentAddress().value_or("");
    const auto quantity = [](const QJsonValue& value) { return dev::uint256_t(value.toString().toStdString()); };
    draft.from = dev::toAddress(own);
    draft.nonce = quantity(chain.Call("eth_getTransactionCount", {QString::fromStdString(own), "pending"}));
    draft.gasPrice = quantity(chain.Call("eth_gasPrice"));
    draft.gas = 200000;
    const auto guard = account.GetKeyData(core::coins::CategoryIndexType::Receive);
    auto built = std::make_shared<core::transaction::EthBuildResult>();
    built->SetTransaction(
        core::accounts::SignTransaction(draft, guard->GetKeyData()->private_key, account.GetChainId()));
    auto future = account.SendTransaction(built);
    SpinUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000);
    const auto sent = future.get();
    EXPECT_FALSE(sent->HasError()) << sent->GetError();
    return sent->HasError() ? QString() : QString::fromStdString(sent->GetValue("send-txid").value_or(""));
}

}  // namespace velkor::test
