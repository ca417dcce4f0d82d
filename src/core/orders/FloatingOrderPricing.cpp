/*
 * Moves floating orders to a new index rate without touching the originals. Each order passes a
 * chain of filters (type, coin codes, known pair, usable price, changed price), and one that
 * passes them is cloned with a small JSON of overrides. RoundToDigits supplies both rounding
 * steps, and the price precision comes from the pair.
 */
#include "core/orders/FloatingOrderPricing.h"

#include "app/utils/Log.h"
#include "core/coins/Coin.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/FloatingOrder.h"

#include <boost/multiprecision/number.hpp>
#include <nlohmann/json.hpp>

namespace velkor::core::orders {

float100_t RoundToDigits(const float100_t& value, int digits) {
    // The scale is built from its decimal text so that it is exact for any digit count.
    const float100_t scale = velkor::utils::ParseFloat100("1" + std::string(static_cast<size_t>(std::max(digits, 0)), '0'));
    // With two digits 2.345 becomes 234.5 + 0.5 = 235, so 2.35; -2.345 becomes -234.5 + 0.5 =
    // -234, so -2.34.
    return float100_t(boost::multiprecision::floor(value * scale + float100_t(0.5))) / scale;
}

float100_t RoundToDigits(double value, int digits) {
    return RoundToDigits(float100_t(value), digits);
}

Orders RepriceFloatingOrders(const Orders& own, const std::string& baseCode, const std::string& quoteCode,
                             const float100_t& rate, const velkor::core::currencies::CurrencyPairs& pairs) {
    Orders amended;
    for (const OrderPtr& order : own) {
        if (!order || order->GetType() != OrderType::Floating) {
            continue;
        }
        const auto* floating = dynamic_cast<const FloatingOrder*>(order.get());
        const OrderAsset& alpha = order->GetAlphaAsset();
        const OrderAsset& beta = order->GetBetaAsset();
        if (floating == nullptr || alpha.coin_code != baseCode || beta.coin_code != quoteCode) {
            continue;
        }
        // The codes select the orders, but the pair is looked up by coin uid.
        const auto pair = pairs.Find(alpha.coin_uid, beta.coin_uid);
        if (!pair) {
            continue;
        }
        const int digits = pair->price_precision;
        // The rate is rounded before the factor is applied, which can change the result: at two
        // digits, rate 1.004 and factor 1.5 give 1.00 × 1.5 = 1.50, not the 1.51 of a single
        // rounding.
        const float100_t price = RoundToDigits(float100_t(RoundToDigits(rate, digits) * floating->GetPercent()), digits);
        // A NaN is not <= 0, so the finite check is needed as well.
        if (!boost::multiprecision::isfinite(price) || price <= 0) {
            continue;
        }
        // A NaN price on the order counts as a difference.
        if (order->GetPrice() == price) {
            continue;
        }
        VLOG_VERBOSE(velkor::log::Main) << "Amending an order with id " << order->GetId()
                                        << ", price = " << velkor::utils::ToString(order->GetPrice())
                                        << " and percent = " << velkor::utils::ToString(floating->GetPercent())
                                        << " to a new price = " << velkor::utils::ToString(price);
        const OrderAsset newBeta(beta.coin_uid, beta.coin_code, beta.total_amount,
                                 float100_t(alpha.current_amount * price), beta.lot_size);
        nlohmann::json overrides = {{"id", order->GetId()}, {"price", velkor::utils::ToString(price)}};
        // Reading an asset from JSON replaces the whole record, so the override carries every beta
        // field, not just the new amount.
        to_json(overrides["beta_asset"], newBeta);
        amended.push_back(OrderPtr(order->Clone(overrides)));
    }
    return amended;
}

}  // namespace velkor::core::orders
