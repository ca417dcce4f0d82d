/*
 * Implements the fixed-price order: construction, copying, comparison and the JSON form. Clone
 * with overrides copies the order and lets FromJson change only the keys given, so FromJson has to
 * leave absent keys alone. Subclasses call ToJson, FromJson and IsEqual here first and add their
 * own fields.
 */
#include "core/orders/LimitOrder.h"

#include "core/coins/DecimalJsonFields.h"
#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::orders {

// Members initialise in declaration order, and assets_uid_ is declared before the two assets. It
// is therefore built while alpha and beta still hold their coin uids; declared after them, it
// would read moved-from strings.
LimitOrder::LimitOrder(OrderOperation operation, std::string id, OrderAsset alpha, OrderAsset beta,
                       const float100_t& price, OrderMaker maker, int64_t creationTimestamp)
    : creation_timestamp_(creationTimestamp),
      operation_(operation),
      id_(std::move(id)),
      assets_uid_(MakeAssetsUid(alpha, beta)),
      alpha_asset_(std::move(alpha)),
      beta_asset_(std::move(beta)),
      price_(price),
      maker_(std::move(maker)) {}

std::unique_ptr<IOrder> LimitOrder::Clone(const nlohmann::json& overrides) const {
    auto copy = std::make_unique<LimitOrder>(*this);
    copy->FromJson(overrides);
    return copy;
}

std::unique_ptr<IOrder> LimitOrder::Clone() const {
    return std::make_unique<LimitOrder>(*this);
}

bool LimitOrder::IsEqual(const IOrder& o) const {
    return creation_timestamp_ == o.GetCreationTimestamp() && operation_ == o.GetOperation() &&
           id_ == o.GetId() && assets_uid_ == o.GetAssetsUid() && alpha_asset_ == o.GetAlphaAsset() &&
           beta_asset_ == o.GetBetaAsset() && price_ == o.GetPrice() && maker_ == o.GetMaker();
}

void LimitOrder::ToJson(nlohmann::json& out) const {
    out = nlohmann::json::object();
    out["creation_timestamp"] = creation_timestamp_;
    out["operation"] = operation_;
    out["id"] = id_;
    out["assets_uid"] = assets_uid_;
    out["alpha_asset"] = alpha_asset_;
    out["beta_asset"] = beta_asset_;
    jsonfields::WriteDecimal(out, "price", price_);
    out["maker"] = maker_;
}

// Fields are written one after another, so an error midway leaves the earlier ones changed; Clone
// avoids exposing that by working on its own copy.
void LimitOrder::FromJson(const nlohmann::json& in) {
    if (!in.is_object()) {
        return;
    }
    if (const auto it = in.find("creation_timestamp"); it != in.end()) {
        creation_timestamp_ = jsonfields::ReadInt64(*it);
    }
    if (const auto it = in.find("operation"); it != in.end()) {
        it->get_to(operation_);
    }
    jsonfields::ReadString(in, "id", id_);
    // Taken as given and not rebuilt from the assets, so overrides that change a coin uid must
    // bring the matching assets_uid too.
    jsonfields::ReadString(in, "assets_uid", assets_uid_);
    if (const auto it = in.find("alpha_asset"); it != in.end()) {
        it->get_to(alpha_asset_);
    }
    if (const auto it = in.find("beta_asset"); it != in.end()) {
        it->get_to(beta_asset_);
    }
    jsonfields::ReadDecimal(in, "price", price_);
    if (const auto it = in.find("maker"); it != in.end()) {
        it->get_to(maker_);
    }
}

}  // namespace velkor::core::orders
