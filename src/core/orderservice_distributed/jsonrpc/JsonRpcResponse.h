#pragma once

#include "core/orderservice_distributed/jsonrpc/Error.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcMessage.h"

#include <cstdint>
#include <optional>

namespace velkor::orderservice_distributed::jsonrpc {

// The error travels nested in the result: {"result": {"error": {...}}}.
struct JsonRpcResponse : JsonRpcMessage {
    JsonRpcResponse() = default;
    explicit JsonRpcResponse(const nlohmann::json& in);

    // With an error, "result" holds only the nested error.
    void ToJson(nlohmann::json& out) const override;
    // A "result" that is not an object, and a top-level "error", are not read.
    void FromJson(const nlohmann::json& in) override;
    void Accept(IGenericJsonRpcVisitor& visitor) const override;

    std::optional<Error> error;
    std::optional<nlohmann::json> result;
    uint64_t id = 0;
};

}  // namespace velkor::orderservice_distributed::jsonrpc
