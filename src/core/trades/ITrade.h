#pragma once

// The agreed result of a match: the order that stood on the book (maker), the order that crossed
// it (taker) and the two amounts that change hands. Both peers build the same trade; the swap
// record keeps its JSON form for the life of the swap.

#include "core/orders/OrderPtr.h"
#include "core/trades/TradePtr.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace velkor::core::orders {
struct OrderAsset;
}

namespace velkor::core::trades {

class ITrade {
public:
    virtual ~ITrade() = default;

    // A copy with FromJson(overrides) applied; errors pass on and no copy is left behind.
    virtual std::unique_ptr<ITrade> Clone(const nlohmann::json& overrides) const = 0;
    // A copy sharing the same order objects.
    virtual std::unique_ptr<ITrade> Clone() const = 0;
    virtual int GetType() const = 0;
    // The match id.
    virtual const std::string& GetId() const = 0;
    // The traded alpha amount (as total and current amount) with its coin and lot size.
    virtual const orders::OrderAsset& GetAlphaAsset() const = 0;
    // The traded beta amount: alpha amount times the match price.
    virtual const orders::OrderAsset& GetBetaAsset() const = 0;
    virtual const orders::OrderPtr& GetMakerOrder() const = 0;
    virtual const orders::OrderPtr& GetTakerOrder() const = 0;
    // Ids, assets and both orders (OrdersEqual) equal.
    virtual bool IsEqual(const ITrade& other) const = 0;
    // Replaces `out` with the trade's data object; an empty order is written as {"data": null}.
    virtual void ToJson(nlohmann::json& out) const = 0;
    // Applies the keys present; throws the JSON library's type error 302 or the decimal parse
    // error, leaving keys read before it applied. Read into a fresh trade and drop it on error.
    virtual void FromJson(const nlohmann::json& in) = 0;
};

}  // namespace velkor::core::trades
