/*
 * Builds, compares and converts one side of an order, and joins two coin uids into the assets uid.
 * The JSON library finds to_json and from_json by argument type, which is how an order reads and
 * writes its assets by plain assignment or get_to.
 */
#include "core/orders/OrderAsset.h"

#include "core/coins/DecimalJsonFields.h"
#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::orders {

OrderAsset::OrderAsset(std::string coinUid, std::string coinCode, const float100_t& totalAmount,
                       const float100_t& currentAmount, const float100_t& lotSize)
    : coin_uid(std::move(coinUid)),
      coin_code(std::move(coinCode)),
      total_amount(totalAmount),
      current_amount(currentAmount),
      lot_size(lotSize) {}

bool OrderAsset::operator==(const OrderAsset& o) const {
    // Amounts are compared as numbers, so one read from "1.50" equals one read from "1.5".
    return coin_uid == o.coin_uid && coin_code == o.coin_code && total_amount == o.total_amount &&
           current_amount == o.current_amount && lot_size == o.lot_size;
}

std::string MakeAssetsUid(const OrderAsset& alpha, const OrderAsset& beta) {
    std::string uid;
    // The extra 1 is for the slash, so the appends need no further allocation.
    uid.reserve(alpha.coin_uid.size() + 1 + beta.coin_uid.size());
    uid.append(alpha.coin_uid).append("/").append(beta.coin_uid);
    return uid;
}

void to_json(nlohmann::json& j, const OrderAsset& asset) {
    j = nlohmann::json::object();
    j["coin_uid"] = asset.coin_uid;
    j["coin_code"] = asset.coin_code;
    jsonfields::WriteDecimal(j, "total_amount", asset.total_amount);
    jsonfields::WriteDecimal(j, "current_amount", asset.current_amount);
    jsonfields::WriteDecimal(j, "lot_size", asset.lot_size);
}

void from_json(const nlohmann::json& j, OrderAsset& asset) {
    // Reading into a fresh record gives absent keys their defaults instead of old values. It also
    // leaves the target untouched if a field throws, because the move comes last.
    OrderAsset read;
    if (j.is_object()) {
        jsonfields::ReadString(j, "coin_uid", read.coin_uid);
        jsonfields::ReadString(j, "coin_code", read.coin_code);
        jsonfields::ReadDecimal(j, "total_amount", read.total_amount);
        jsonfields::ReadDecimal(j, "current_amount", read.current_amount);
        jsonfields::ReadDecimal(j, "lot_size", read.lot_size);
    }
    asset = std::move(read);
}

}  // namespace velkor::core::orders
