#pragma once

// The transactions a swap sends on an Ethereum chain, built and signed from swap build parameters
// (chain id, contract creation or recipient, value, data, gas) with the account's key: the worker
// creators of every Ethereum-side pair build through here. Everything blocks on the account's
// node requests; call it from the swap's worker thread.

#include "app/utils/Float100.h"

#include <memory>
#include <string>

namespace velkor::core::accounts {
class EthereumAccount;
}
namespace velkor::core::swaps::coinswap {
class CoinSwap;
}
namespace velkor::core::transaction {
class EthBuildParams;
class EthBuildResult;
class IBuildParams;
}  // namespace velkor::core::transaction

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The factor on the recorded price of a transaction that is replaced.
inline constexpr const char* EthResendGasPriceFactor = "1.2";

// The gas price of a fresh swap transaction: the node's price times 1.15, the fraction dropped,
// at most MaxGasPrice, or at most HighMaxGasPrice without `standardCap`. Throws what the
// account's fee request throws.
uint256_t GetEthGasPrice(velkor::core::accounts::EthereumAccount& account, bool standardCap);

// Whether transactions recorded under `key` are a side's way back to coins ("redeem-tx" and
// "refund-tx" in every Ethereum-side pair): they may pay up to HighMaxGasPrice, since a spend
// held in the pool by a low cap shows its secret, or lets the counterparty's spend go first.
bool IsEthWayBack(const std::string& key);
// The highest gas price a transaction recorded under `key` may pay.
uint256_t EthGasPriceCap(const std::string& key);

// When the last transaction recorded under [role][key] of the swap is still held by the node as
// recorded, puts its nonce and its price times EthResendGasPriceFactor (at least the network
// fee, at most EthGasPriceCap(key), and never less than the price it replaces) into `params`, so
// the build replaces it; otherwise leaves both as they are. A way back is marked for the high cap.
// Throws "failed to request nonce and gas price" when the node could not be asked.
void RequestEthNonceAndGasPrice(const std::string& role, const std::string& key,
                                velkor::core::accounts::EthereumAccount& account,
                                const velkor::core::swaps::coinswap::CoinSwap& swap,
                                velkor::core::transaction::EthBuildParams& params);

// Builds and signs the legacy EIP-155 transaction of `params` with the account's first receive
// key: a contract creation when the creation flag is 1, else a call of the recipient. An absent
// nonce is the larger of the account's "latest" and "pending" counts; an absent gas price comes
// from GetEthGasPrice (the high cap when the cap flag is 1). Throws "invalid account", "invalid
// params", "invalid chain id", "invalid gas", "invalid keys" in that order of testing, "invalid
// address" for a call without recipient, and what the account's requests throw.
std::shared_ptr<velkor::core::transaction::EthBuildResult> BuildEthSwapTransaction(
    velkor::core::accounts::EthereumAccount* account,
    const std::shared_ptr<velkor::core::transaction::IBuildParams>& params);

// BuildEthSwapTransaction that never throws: a failure comes back as a result with the error
// flag and the failure's text.
std::shared_ptr<velkor::core::transaction::EthBuildResult> BuildTransactionEth(
    velkor::core::accounts::EthereumAccount* account,
    const std::shared_ptr<velkor::core::transaction::IBuildParams>& params);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
