// The swap-fee estimates of the trade page's pairs, which the 100% buttons and the funds checks
// keep back from a native coin's balance.

#include "ui/exchange/ExchangeTradePage.h"

bool ExchangeTradePage::HasSwapFeeCache() const {
    // No estimate is made yet: the 100% buttons then report that the network fee is unknown
    // rather than offer the whole balance.
    return false;
}

std::optional<std::string> ExchangeTradePage::SwapFeeOfCoin(int, const std::string&) const {
    return std::nullopt;
}
