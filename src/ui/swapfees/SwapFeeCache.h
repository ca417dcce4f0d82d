#pragma once

// What one swap of a pair costs on chain in either direction, estimated on a trial trade and kept
// by the trade page for its "100%" buttons. A value that crosses threads in queued signals.

#include "app/utils/Float100.h"
#include "core/currencies/CurrencyPair.h"
#include "core/swaps/FeeCalculator.h"

#include <QMetaType>


namespace velkor::swapfees {

struct SwapFeeCache {
    velkor::core::currencies::CurrencyPairPtr pair;
    // The maker buys (operation 1): the quote coin is funded.
    velkor::core::swaps::FeeCalculator::Result buy_result;
    float100_t buy_total_fee = 0;  // US dollars
    // The maker sells (operation 2): the base coin is funded.
    velkor::core::swaps::FeeCalculator::Result sell_result;
    float100_t sell_total_fee = 0;  // US dollars
};

}  // namespace velkor::swapfees

Q_DECLARE_METATYPE(velkor::swapfees::SwapFeeCache)
