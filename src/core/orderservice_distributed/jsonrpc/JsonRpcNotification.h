#pragma once

#include "core/orderservice_distributed/jsonrpc/JsonRpcMessage.h"

#include <nlohmann/json.hpp>

#include <string>

namespace velkor::orderservice_distributed::jsonrpc {

struct JsonRpcNotification : JsonRpcMessage {
    JsonRpcNotification() = default;
    // Reads the value; throws as FromJson.
    explicit JsonRpcNotification(const nlohmann::json& in);

    // Writes "params" even when it is null.
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;
    void Accept(IGenericJsonRpcVisitor& visitor) const override;

    nlohmann::json params;
    std::string method;
};

}  // namespace velkor::orderservice_distributed::jsonrpc
