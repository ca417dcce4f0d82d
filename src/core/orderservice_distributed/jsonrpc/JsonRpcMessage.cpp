/*
 * Handles the "jsonrpc" member; derived records call these methods before treating their own keys.
 * When the key is absent, the current value stays, "2.0" in a new record.
 */
#include "core/orderservice_distributed/jsonrpc/JsonRpcMessage.h"

#include <nlohmann/json.hpp>

namespace velkor::orderservice_distributed::jsonrpc {

void JsonRpcMessage::ToJson(nlohmann::json& out) const {
    out["jsonrpc"] = jsonrpc;
}

void JsonRpcMessage::FromJson(const nlohmann::json& in) {
    if (in.is_object() && in.contains("jsonrpc")) {
        jsonrpc = in.at("jsonrpc").get<std::string>();
    }
}

void JsonRpcMessage::Accept(IGenericJsonRpcVisitor& visitor) const {
    visitor.Visit(*this);
}

}  // namespace velkor::orderservice_distributed::jsonrpc
