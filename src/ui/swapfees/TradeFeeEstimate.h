#pragma once

// The on-chain fee estimate of one swap as the trade page's dialogs and caches use it: the fees by
// paying coin and their total in US dollars.

#include "app/utils/Float100.h"
#include "core/swaps/FeeCalculator.h"
#include "core/trades/TradePtr.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace velkor::core::wallet {
class Wallet;
}

namespace velkor::swapfees {

struct TradeFeeEstimate {
    velkor::core::swaps::FeeCalculator::Result result;
    // Empty when no dollar price could be had for a fee coin.
    std::optional<float100_t> total_usd;
};

// Estimates a trade for the side that funds (1 the beta coin, 2 the alpha coin); empty when no
// estimate can be made. May block for long: never call it on the GUI thread.
using TradeFeeEstimateFunction =
    std::function<std::optional<TradeFeeEstimate>(const velkor::core::trades::TradePtr& trade, int32_t side)>;

// The swap fee calculator on the wallet's accounts (not owned) and the quotes' dollar prices.
TradeFeeEstimateFunction CalculatorEstimate(velkor::core::wallet::Wallet* wallet);

// A dollar amount fit to show or keep back from a balance: finite and not below zero.
bool IsUsableUsd(const std::optional<float100_t>& amount);

}  // namespace velkor::swapfees
