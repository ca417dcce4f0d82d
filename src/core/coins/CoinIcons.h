#pragma once

#include "core/coins/CoinPtr.h"

#include <string>

namespace velkor::core::coins {

// Resource path of the coin's SVG icon (":/res/svg/currencies/..."), chosen by its code and, for
// Ethereum-chain coins, its network name; empty when the coin has no icon. `coin` must be set.
std::string GetCoinIconPath(const CoinPtr& coin);

// A transparent background with the icon as image, for widgets that show a coin.
std::string GetCoinIconStyleSheet(const CoinPtr& coin);

}  // namespace velkor::core::coins
