#pragma once

#include <QMetaType>

#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"

// Swap peer messages travel inside QVariant values and queued signals between the relay
// delivery thread, the swap processor and the swap workers.
Q_DECLARE_METATYPE(velkor::swaps::coinswap::protocol::CoinSwapAction)
Q_DECLARE_METATYPE(velkor::swaps::coinswap::protocol::GenericP2pMessage)

namespace velkor::swaps::coinswap::protocol {

// Registers both message types under their qualified names; safe to call more than once.
void RegisterSwapMessageMetaTypes();

}  // namespace velkor::swaps::coinswap::protocol
