/*
 * Holds the arithmetic and the two factories from which the providers build their pair tables.
 */
#include "core/indexservice/ExchangePairInfo.h"

#include <cmath>
#include <limits>

namespace velkor::core::indexservice {

double Identity(const double& x) {
    return x;
}

double Inverse(const double& x) {
    // Written as !(x > 0) because NaN fails every ordered comparison, so it is turned away
    // together with zero and negative values.
    if (!(x > 0) || !std::isfinite(x)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return 1.0 / x;
}

double Multiply(const double& a, const double& b) {
    return a * b;
}

double Divide(const double& a, const double& b) {
    // A composite of 150 over 3000 gives 0.05. The 0 for an unusable b is finite, so it passes
    // IsUsable and is dropped later, in RateFromQuotes.
    return b > 0 ? a / b : 0.0;
}

ExchangePairInfo ExchangePairInfo::Direct(std::string symbol, RateTransform transform, bool enabled) {
    ExchangePairInfo info;
    info.symbol = std::move(symbol);
    info.transform = std::move(transform);
    info.enabled = enabled;
    return info;
}

ExchangePairInfo ExchangePairInfo::Composite(CoinsPair first, CoinsPair second, RateCombine combine,
                                             bool enabled) {
    ExchangePairInfo info;
    // Setting both components is what makes IsComposite true; the symbol stays empty.
    info.first_pair = first;
    info.second_pair = second;
    info.combine = std::move(combine);
    info.enabled = enabled;
    return info;
}

}  // namespace velkor::core::indexservice
