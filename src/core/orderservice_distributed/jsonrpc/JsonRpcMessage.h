#pragma once

#include "core/orderservice_distributed/jsonrpc/IJsonSerializable.h"
#include "core/orderservice_distributed/jsonrpc/IVisitable.h"

#include <string>

namespace velkor::orderservice_distributed::jsonrpc {

// The part every JSON-RPC 2.0 message shares.
struct JsonRpcMessage : IJsonSerializable, IVisitable {
    void ToJson(nlohmann::json& out) const override;
    // Any "jsonrpc" text is accepted; the version is not checked.
    void FromJson(const nlohmann::json& in) override;
    void Accept(IGenericJsonRpcVisitor& visitor) const override;

    std::string jsonrpc = "2.0";
};

}  // namespace velkor::orderservice_distributed::jsonrpc
