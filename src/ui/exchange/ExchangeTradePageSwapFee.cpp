// The swap-fee estimates of the trade page's pairs, which the 100% buttons and the funds checks
// keep back from a native coin's balance.

#include "ui/exchange/ExchangeTradePage.h"

#include "core/currencies/CurrencyPair.h"
#include "ui/swapfees/SwapFeeEstimator.h"

bool ExchangeTradePage::HasSwapFeeCache() const {
    return currency_pair && swap_fee_estimator && swap_fee_estimator->Find(currency_pair->name).has_value();
}

std::optional<std::string> ExchangeTradePage::SwapFeeOfCoin(int operation, const std::string& coinUid) const {
    if (!currency_pair || !swap_fee_estimator) {
        return std::nullopt;
    }
    const auto cache = swap_fee_estimator->Find(currency_pair->name);
    if (!cache) {
        return std::nullopt;
    }
    const auto& result = operation == 1 ? cache->buy_result : cache->sell_result;
    return result.GetCoinFee(coinUid).str();
}
