#pragma once

// One entry of an exchange's pair table: either a market of the exchange (direct), whose bid and
// ask are used as they are or inverted, or two other pairs of the same table (composite) whose
// bids and asks are divided or multiplied.

#include "core/indexservice/CoinsPair.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace velkor::core::indexservice {

using RateCombine = std::function<double(const double&, const double&)>;
using RateTransform = std::function<double(const double&)>;

// x.
double Identity(const double& x);
// 1 / x for a positive, finite x. Any other x gives NaN, which the parsers drop: an inverted
// market quoting zero must give no price rather than an infinite one.
double Inverse(const double& x);
// a * b.
double Multiply(const double& a, const double& b);
// a / b when b > 0; 0 when b is zero, negative or not a number.
double Divide(const double& a, const double& b);

struct ExchangePairInfo {
    std::string symbol;  // the exchange's market text; unused in a composite entry
    CoinsPair first_pair = CoinsPair::Unknown;
    CoinsPair second_pair = CoinsPair::Unknown;
    RateCombine combine = Divide;
    RateTransform transform = Identity;
    bool enabled = true;

    bool IsComposite() const {
        return first_pair != CoinsPair::Unknown && second_pair != CoinsPair::Unknown;
    }

    // A direct entry reading `symbol`.
    static ExchangePairInfo Direct(std::string symbol, RateTransform transform = Identity, bool enabled = true);
    // A composite entry: combine(first, second).
    static ExchangePairInfo Composite(CoinsPair first, CoinsPair second, RateCombine combine,
                                      bool enabled = true);
};

using ExchangePairTable = std::unordered_map<CoinsPair, ExchangePairInfo>;

}  // namespace velkor::core::indexservice
