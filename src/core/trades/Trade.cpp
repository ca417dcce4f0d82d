/*
 * Implements a trade as plain members that are copied, compared and turned into JSON and back.
 * ToJson and FromJson share the same five keys, so a key changed in one must change in the other.
 * Both Clone forms start from the copy constructor, and the one with overrides then runs FromJson
 * on the copy.
 */
#include "core/trades/Trade.h"

#include "core/coins/JsonFields.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/orders/OrderJson.h"

#include <nlohmann/json.hpp>

namespace velkor::core::trades {

Trade::Trade(std::string id, orders::OrderAsset alpha, orders::OrderAsset beta, orders::OrderPtr makerOrder,
             orders::OrderPtr takerOrder)
    : id_(std::move(id)),
      alpha_asset_(std::move(alpha)),
      beta_asset_(std::move(beta)),
      maker_order_(std::move(makerOrder)),
      taker_order_(std::move(takerOrder)) {}

// With {"id": "x"} the copy gets the new id and keeps the assets and the shared orders of this
// trade.
std::unique_ptr<ITrade> Trade::Clone(const nlohmann::json& overrides) const {
    auto copy = std::make_unique<Trade>(*this);
    copy->FromJson(overrides);
    return copy;
}

std::unique_ptr<ITrade> Trade::Clone() const {
    return std::make_unique<Trade>(*this);
}

// GetType is not compared; the orders come last, after the cheaper id and asset checks.
bool Trade::IsEqual(const ITrade& o) const {
    return id_ == o.GetId() && alpha_asset_ == o.GetAlphaAsset() && beta_asset_ == o.GetBetaAsset() &&
           orders::OrdersEqual(maker_order_, o.GetMakerOrder()) &&
           orders::OrdersEqual(taker_order_, o.GetTakerOrder());
}

void Trade::ToJson(nlohmann::json& out) const {
    out = nlohmann::json::object();
    out["id"] = id_;
    out["alpha_asset"] = alpha_asset_;
    out["beta_asset"] = beta_asset_;
    // Indexing creates the key with a null value, which OrderToJson then fills in place.
    orders::OrderToJson(out["maker_order"], maker_order_);
    orders::OrderToJson(out["taker_order"], taker_order_);
}

void Trade::FromJson(const nlohmann::json& in) {
    // Anything but an object, null included, leaves the trade as it was.
    if (!in.is_object()) {
        return;
    }
    jsonfields::ReadString(in, "id", id_);
    if (const auto it = in.find("alpha_asset"); it != in.end()) {
        it->get_to(alpha_asset_);
    }
    if (const auto it = in.find("beta_asset"); it != in.end()) {
        it->get_to(beta_asset_);
    }
    if (const auto it = in.find("maker_order"); it != in.end()) {
        // Parsed into a fresh pointer and then swapped in: clones that share the old order keep
        // it, and a throw leaves this member unchanged.
        orders::OrderPtr order;
        orders::OrderFromJson(*it, order);
        maker_order_ = std::move(order);
    }
    if (const auto it = in.find("taker_order"); it != in.end()) {
        orders::OrderPtr order;
        orders::OrderFromJson(*it, order);
        taker_order_ = std::move(order);
    }
}

}  // namespace velkor::core::trades
