/*
 * Parses the factors from decimal text, so 1.2 and 0.1 carry no binary rounding.
 */
#include "ui/widgets/FeeFactors.h"

namespace velkor::widgets {

const float100_t SwapFeeMarginFactor = utils::ParseFloat100("1.2");
const float100_t OnchainFeeLimitRatio = utils::ParseFloat100("0.1");

}  // namespace velkor::widgets
