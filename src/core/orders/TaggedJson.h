#pragma once

// The tagged JSON form shared by orders, order-book tables and their rows: an object holding
// the record under "data" and its kind under "type", so a reader knows what to build.

#include <nlohmann/json.hpp>

namespace velkor::core::orders {

// {"data": null} for an empty pointer, else {"data": the record's own form, "type": its kind}.
template <typename RecordPtr>
void TaggedToJson(nlohmann::json& out, const RecordPtr& record) {
    out = nlohmann::json::object();
    if (!record) {
        out["data"] = nullptr;
        return;
    }
    record->ToJson(out["data"]);
    out["type"] = record->GetType();
}

}  // namespace velkor::core::orders
