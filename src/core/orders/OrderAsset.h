#pragma once

#include "app/utils/Float100.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::core::orders {

// One side of an order: which coin, the full and the still open amount, and the lot size
// (zero on the beta side).
struct OrderAsset {
    OrderAsset() = default;
    OrderAsset(std::string coinUid, std::string coinCode, const float100_t& totalAmount,
               const float100_t& currentAmount, const float100_t& lotSize);

    // Texts byte for byte, amounts as exact decimals (a NaN equals nothing).
    bool operator==(const OrderAsset& other) const;

    std::string coin_uid;
    std::string coin_code;
    float100_t total_amount = 0;
    float100_t current_amount = 0;
    float100_t lot_size = 0;
};

// The assets uid of an order: alpha coin uid, "/", beta coin uid.
std::string MakeAssetsUid(const OrderAsset& alpha, const OrderAsset& beta);

void to_json(nlohmann::json& j, const OrderAsset& asset);
// Replaces the whole record: keys absent from `j` become empty or zero, and a value that is not
// an object gives a default record. Wrong JSON types and unreadable decimals throw.
void from_json(const nlohmann::json& j, OrderAsset& asset);

}  // namespace velkor::core::orders
