/*
 * Wraps the fee calculator as a callable estimate and tests its dollar totals before use.
 */
#include "ui/swapfees/TradeFeeEstimate.h"

#include <boost/multiprecision/number.hpp>

namespace velkor::swapfees {

TradeFeeEstimateFunction CalculatorEstimate(velkor::core::wallet::Wallet* wallet) {
    // The lambda keeps only the pointer, so the wallet must outlive it; each call builds its own
    // calculator.
    return [wallet](const velkor::core::trades::TradePtr& trade, int32_t side) -> std::optional<TradeFeeEstimate> {
        velkor::core::swaps::FeeCalculator calculator(wallet);
        auto result = calculator.Calculate(trade, side);
        if (!result) {
            return std::nullopt;
        }
        TradeFeeEstimate estimate{*result, result->GetTotalFeeInUsd()};
        return estimate;
    };
}

bool IsUsableUsd(const std::optional<float100_t>& amount) {
    return amount && boost::multiprecision::isfinite(*amount) && *amount >= 0;
}

}  // namespace velkor::swapfees
