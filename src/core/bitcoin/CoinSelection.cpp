#include "core/bitcoin/CoinSelection.h"

#include <cmath>
#include <limits>

namespace velkor::core::bitcoin {

uint64_t CalculateTxFee(uint64_t rate, uint64_t virtualSize) {
    const double fee = std::ceil(static_cast<double>(rate) / 1000.0 * static_cast<double>(virtualSize));
    // 2^64: converting a double at or above it to uint64_t is undefined (0 on common targets).
    if (!(fee < 18446744073709551616.0)) {
        return std::numeric_limits<uint64_t>::max();
    }
    return static_cast<uint64_t>(fee);
}

}  // namespace velkor::core::bitcoin
