#pragma once

// The files of a Monero swap's temporary wallets in the swaps' wallet-rpc folder: the names each
// Monero pair gives them, and their removal once a swap no longer needs them.

#include "core/identity/WalletId.h"

#include <string>
#include <vector>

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
    // full wallet of a later sweep is never mistaken for it, nor the lock check of another swap.
    // (The full wallet of its sweeps is named by the swap id itself.)
    static std::string XmrBtcLockCheckName(const velkor::core::swaps::coinswap::CoinSwap& swap);

    // The names of the wallets of `swap` whose files may go now: none while the swap runs or for
    // a swap of no Monero pair; once it is finished, the view-only wallet of the lock check, which
    // holds no spend key, and the full shared wallet only when this side's sweep of it was found
    // deep enough. A finished swap whose sweep never got that far keeps its full wallet: the
    // shared address may still hold coins that wallet can spend.
    static std::vector<std::string> Removable(const velkor::core::swaps::coinswap::CoinSwap& swap);

    // Whether the Monero wallet folder of the wallet `id` holds a file of a swap wallet's name at
    // all (the main wallet's files are not).
    static bool AnyLeft(const velkor::core::WalletId& id, bool testnet);
    // Deletes what the finished Monero swaps among `swaps` left of their wallets (a removal that
    // failed, or a swap that ended before its wallets' files were removed), as Removable allows,
    // and the view-only wallet every Monero/BTC-like lock check once shared. Call it before any
    // swap of the wallet `id` is resumed, so that none of them has such a wallet open.
    static void RemoveLeftovers(const velkor::core::WalletId& id, bool testnet,
                                const std::vector<velkor::core::swaps::coinswap::CoinSwap>& swaps);
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
