#include "core/bitcoin/CoinSelection.h"

#include <cmath>

namespace velkor::core::bitcoin {

uint64_t CalculateTxFee(uint64_t rate, uint64_t virtualSize) {
    return static_cast<uint64_t>(std::ceil(static_cast<double>(rate) / 1000.0 * static_cast<double>(virtualSize)));
}

}  // namespace velkor::core::bitcoin
