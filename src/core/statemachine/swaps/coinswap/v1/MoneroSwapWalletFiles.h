#pragma once

// The files of a Monero swap's temporary wallets in the swaps' wallet-rpc folder: the names each
// Monero pair gives them.

#include <string>

namespace velkor::core::swaps::coinswap {
class CoinSwap;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

class MoneroSwapWalletFiles {
public:
    // The names of a Monero/Ethereum swap's two wallets in the swaps' wallet-rpc: UUIDs made from
    // the swap id, so that whatever text the trade's id is, it never reaches the wallet-rpc as a
    // file name, and the full wallet of the sweep never finds the view-only one of the lock check
    // under its name.
    static std::string XmrEthName(const velkor::core::swaps::coinswap::CoinSwap& swap, bool viewOnly);
    // The view-only wallet of a Monero/BTC-like swap's lock check has a name of its own, so the
    // full wallet of a later sweep is never mistaken for it.
    static std::string XmrBtcLockCheckName(const velkor::core::swaps::coinswap::CoinSwap& swap);
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
