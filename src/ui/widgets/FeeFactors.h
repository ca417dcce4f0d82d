#pragma once

// Decimal factors of the trade page and the order-optimisation dialog. Includes the 100-digit
// decimal: include it only where the fee arithmetic is done.

#include "app/utils/Float100.h"

namespace velkor::widgets {

// The margin on a coin's estimated swap fee when the whole balance is offered ("100%").
extern const float100_t SwapFeeMarginFactor;
// A lot whose network fee reaches this share of its amount is left out and warned about.
extern const float100_t OnchainFeeLimitRatio;

}  // namespace velkor::widgets
