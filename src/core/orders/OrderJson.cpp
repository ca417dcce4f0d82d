/*
 * Wraps orders in a tagged JSON envelope, rebuilds them from it and compares order pointers.
 * Reading picks the concrete class from the tag first, then lets that object parse its own data.
 */
#include "core/orders/OrderJson.h"

#include "core/orders/FloatingOrder.h"
#include "core/orders/TaggedJson.h"

#include <nlohmann/json.hpp>

namespace velkor::core::orders {

void OrderToJson(nlohmann::json& out, const OrderPtr& order) {
    TaggedToJson(out, order);
}

void OrderFromJson(const nlohmann::json& in, OrderPtr& order) {
    if (!in.is_object()) {
        return;
    }
    const auto data = in.find("data");
    const auto type = in.find("type");
    if (data == in.end() || !data->is_object() || type == in.end()) {
        return;
    }
    OrderPtr read;
    if (type->get<OrderType>() == OrderType::Limit) {
        read = std::make_shared<LimitOrder>();
    } else {
        read = std::make_shared<FloatingOrder>();
    }
    // Parsing fills a separate object, so an exception here comes before the caller's pointer is
    // touched.
    read->FromJson(*data);
    order = std::move(read);
}

bool OrdersEqual(const OrderPtr& a, const OrderPtr& b) {
    if (!a || !b) {
        // Settles the empty cases before either pointer is dereferenced.
        return !a && !b;
    }
    return a->IsEqual(*b);
}

bool OrdersNotEqual(const OrderPtr& a, const OrderPtr& b) {
    return !OrdersEqual(a, b);
}

}  // namespace velkor::core::orders
