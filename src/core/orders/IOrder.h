#pragma once

// An offer on the peer-to-peer order book. Orders are shared read-only once handed out; a change
// is made on a fresh copy (Clone with overrides). Their JSON form is a wire format.

#include "core/orders/OrderAsset.h"
#include "core/orders/OrderEnums.h"
#include "core/orders/OrderMaker.h"
#include "core/orders/OrderPtr.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkor::core::orders {

class IOrder {
public:
    virtual ~IOrder() = default;

    // A copy of the same class with FromJson(overrides) applied; the JSON library's or the
    // decimal parser's error passes on and no copy is left behind.
    virtual std::unique_ptr<IOrder> Clone(const nlohmann::json& overrides) const = 0;
    // A plain copy of the same class.
    virtual std::unique_ptr<IOrder> Clone() const = 0;

    // Milliseconds since the Unix epoch.
    virtual int64_t GetCreationTimestamp() const = 0;
    virtual OrderType GetType() const = 0;
    virtual OrderOperation GetOperation() const = 0;
    virtual const std::string& GetId() const = 0;
    // Alpha coin uid, "/", beta coin uid.
    virtual const std::string& GetAssetsUid() const = 0;
    virtual const OrderAsset& GetAlphaAsset() const = 0;
    virtual const OrderAsset& GetBetaAsset() const = 0;
    // Beta per unit of alpha.
    virtual const float100_t& GetPrice() const = 0;
    virtual const OrderMaker& GetMaker() const = 0;

    // Field by field with exact decimals.
    virtual bool IsEqual(const IOrder& other) const = 0;
    // Replaces `out` with the order's data object.
    virtual void ToJson(nlohmann::json& out) const = 0;
    // Applies the keys present in `in` (nothing when it is not an object); throws the JSON
    // library's type error 302 for a key of the wrong type and the parse error for a bad decimal.
    virtual void FromJson(const nlohmann::json& in) = 0;
};

}  // namespace velkor::core::orders
