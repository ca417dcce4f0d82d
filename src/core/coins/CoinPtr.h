#pragma once

// The shared coin descriptor pointer on its own, for headers that only hold or pass coins: the
// descriptor's own header brings the decimal and big-integer types of its precision.

#include <memory>

namespace velkor::core::coins {

struct Coin;
using CoinPtr = std::shared_ptr<Coin>;

}  // namespace velkor::core::coins
