#pragma once

#include <cstdint>

namespace velkor::core::bitcoin {

// The fee of `virtualSize` bytes at `rate` per 1000 virtual bytes, rounded up; the largest
// 64-bit value when the fee does not fit in one.
uint64_t CalculateTxFee(uint64_t rate, uint64_t virtualSize);

}  // namespace velkor::core::bitcoin
