#pragma once

#include "core/orderservice_distributed/jsonrpc/JsonRpcNotification.h"

#include <cstdint>

namespace velkor::orderservice_distributed::jsonrpc {

struct JsonRpcRequest : JsonRpcNotification {
    JsonRpcRequest() = default;
    explicit JsonRpcRequest(const nlohmann::json& in);

    void ToJson(nlohmann::json& out) const override;
    // A floating "id" is truncated; text raises the type error.
    void FromJson(const nlohmann::json& in) override;
    void Accept(IGenericJsonRpcVisitor& visitor) const override;

    uint64_t id = 0;
};

// Reads a JSON number as an unsigned 64-bit id (a floating one truncated); throws the JSON
// library's type error for anything else.
uint64_t ReadId(const nlohmann::json& value);

}  // namespace velkor::orderservice_distributed::jsonrpc
