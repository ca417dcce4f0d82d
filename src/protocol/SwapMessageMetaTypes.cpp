/*
 * Gives Qt both message types' names at run time, which queued connections need to copy their
 * arguments.
 */
#include "protocol/SwapMessageMetaTypes.h"

namespace velkor::swaps::coinswap::protocol {

void RegisterSwapMessageMetaTypes() {
    qRegisterMetaType<CoinSwapAction>("velkor::swaps::coinswap::protocol::CoinSwapAction");
    qRegisterMetaType<GenericP2pMessage>("velkor::swaps::coinswap::protocol::GenericP2pMessage");
}

}  // namespace velkor::swaps::coinswap::protocol
