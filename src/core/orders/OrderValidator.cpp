/*
 * Checks orders against the asset and currency-pair tables and reports the first failure as a
 * text. Validate first makes sure that both tables exist, then passes the orders one at a time to
 * FirstFailure and stops at the first message. FirstFailure tests the order's own fields before it
 * looks up the alpha asset, the beta asset and finally their pair. A stated total that does not
 * fit the price is logged but does not reject the order.
 */
#include "core/orders/OrderValidator.h"

#include "app/utils/DecimalUtils.h"
#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/coins/Coin.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"

#include <boost/math/special_functions/fpclassify.hpp>

#include <algorithm>
#include <ios>

namespace velkor::core::orders {

namespace {
// A NaN or infinite value compares false with zero and would slip through the sign checks; an
// order carrying one can never be settled, so it fails like any other bad amount.
bool IsPositive(const float100_t& value) {
    return boost::multiprecision::isfinite(value) && value > 0;
}

// The lot is compared as text with the asset's list of lot sizes, so it must be spelled the same
// way: fixed notation rather than an exponent, with the padding zeros of the 100 decimals cut off.
// A lot of 0.01 is first printed as 0.01 followed by 98 zeros.
std::string CanonicalLotText(const float100_t& lot) {
    return velkor::utils::TrimTrailingZeros(lot.str(100, std::ios_base::fixed));
}

// The message of the first check the order fails, or nothing.
std::optional<std::string> FirstFailure(const assets::Assets& assets, const currencies::CurrencyPairs& pairs,
                                        const std::optional<std::string>& makerId, const IOrder& order) {
    const OrderAsset& alpha = order.GetAlphaAsset();
    const OrderAsset& beta = order.GetBetaAsset();
    // Zero fails too, so an order whose timestamp was never set is rejected here.
    if (order.GetCreationTimestamp() <= 0) {
        return "creation timestamp < 0";
    }
    if (order.GetType() == OrderType::None) {
        return "invalid order type";
    }
    if (order.GetOperation() == OrderOperation::None) {
        return "invalid order operation";
    }
    // The uid is derived again from the two assets, so an order cannot name one pair in its uid
    // and another in its assets.
    if (order.GetAssetsUid() != MakeAssetsUid(alpha, beta)) {
        return "invalid asset uid";
    }
    if (!IsPositive(order.GetPrice())) {
        return "invalid price";
    }
    // Without a given maker id this check is skipped and orders from different makers may share
    // the list.
    if (makerId && order.GetMaker().id != *makerId) {
        return "invalid maker id";
    }
    // The lookup goes by coin uid and must come before the code and lot checks, which read through
    // the asset it finds.
    const assets::AssetPtr alphaAsset = assets.FindByCoinUid(alpha.coin_uid);
    if (!alphaAsset) {
        return "invalid alpha asset";
    }
    if (alpha.coin_code != alphaAsset->coin->code) {
        return "invalid alpha asset code";
    }
    if (!IsPositive(alpha.current_amount)) {
        return "invalid alpha asset current amount";
    }
    if (!IsPositive(alpha.total_amount)) {
        return "invalid alpha asset total amount";
    }
    const std::string lotText = CanonicalLotText(alpha.lot_size);
    if (std::find(alphaAsset->lot_sizes.begin(), alphaAsset->lot_sizes.end(), lotText) ==
        alphaAsset->lot_sizes.end()) {
        return "invalid alpha asset lot size";
    }
    const assets::AssetPtr betaAsset = assets.FindByCoinUid(beta.coin_uid);
    if (!betaAsset) {
        return "invalid beta asset";
    }
    if (beta.coin_code != betaAsset->coin->code) {
        return "invalid beta asset code";
    }
    if (!IsPositive(beta.current_amount)) {
        return "invalid beta asset current amount";
    }
    if (!IsPositive(beta.total_amount)) {
        return "invalid beta asset total amount";
    }
    // Only the alpha side carries a lot size. The negated equality also turns away a NaN, which
    // does not equal zero.
    if (!(beta.lot_size == 0)) {
        return "invalid beta asset lot size";
    }
    // Both coins may be known and still form no listed pair; the pair is also needed below for its
    // total precision.
    const currencies::CurrencyPairPtr pair = pairs.Find(alpha.coin_uid, beta.coin_uid);
    if (!pair) {
        return "invalid order currency pair";
    }
    // A total that is off is only worth a warning: peers round differently, and the matcher
    // works from the amounts and the price, not from the stated total.
    const float100_t expected = alpha.current_amount * order.GetPrice();
    // With a price of 2 and an amount of 3 the expected total is 6. A stated 6.5 is logged if the
    // two differ at the pair's total precision, and the order still passes.
    if (!velkor::utils::DecimalEqual(expected, beta.current_amount,
                                     static_cast<uint32_t>(pair->total_precision))) {
        VLOG_WARN(velkor::log::Main) << "Invalid order total, order id: " << order.GetId()
                                     << ", price: " << velkor::utils::ToString(order.GetPrice())
                                     << ", amount: " << velkor::utils::ToString(alpha.current_amount)
                                     << ", total: " << velkor::utils::ToString(beta.current_amount)
                                     << ", calc_total: " << velkor::utils::ToString(expected);
    }
    return std::nullopt;
}
}  // namespace

std::pair<bool, std::string> OrderValidator::Validate(const std::shared_ptr<assets::Assets>& assets,
                                                      const std::shared_ptr<currencies::CurrencyPairs>& pairs,
                                                      const std::optional<std::string>& makerId,
                                                      const Orders& orders) {
    if (!assets) {
        return {false, "invalid assets"};
    }
    if (!pairs) {
        return {false, "invalid currency pairs"};
    }
    for (const OrderPtr& order : orders) {
        // FirstFailure takes a reference, so an empty pointer has to be caught here; it gives the
        // same message as an order of type None.
        if (!order) {
            return {false, "invalid order type"};
        }
        if (auto failure = FirstFailure(*assets, *pairs, makerId, *order)) {
            return {false, *failure};
        }
    }
    // An empty list also ends here and counts as valid, provided both tables were given.
    return {true, std::string()};
}

}  // namespace velkor::core::orders
