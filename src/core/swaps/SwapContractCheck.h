#pragma once

// Whether a pair can be swapped on its network as far as the shared swap contract goes: Monero
// against an Ethereum-chain asset (ETH or an ERC-20 token) locks that asset in the shared swap
// contract, which is deployed outside the program and named in the wallet's settings
// ("swap-contracts" in blockchain-settings.json, read into SetAssetPoolContracts). Order entry
// and the swap's start both ask here, so that they refuse the same pairs with the same words.

#include <QString>

namespace velkor::core::coins {
struct Coin;
}

namespace velkor::core::swaps {

// Why a swap of the two coins cannot run, in the user's language: the pair locks its Ethereum-side
// asset in the shared swap contract and none is set for that asset's network (the main or the
// test network). Empty when the pair can run, and for every pair that needs no such contract.
QString MissingSwapContractText(const velkor::core::coins::Coin& alpha, const velkor::core::coins::Coin& beta);

}  // namespace velkor::core::swaps
