/*
 * Adds "method" and "params" to the base message, in both directions, and is itself the base step
 * for requests.
 */
#include "core/orderservice_distributed/jsonrpc/JsonRpcNotification.h"

namespace velkor::orderservice_distributed::jsonrpc {

JsonRpcNotification::JsonRpcNotification(const nlohmann::json& in) {
    JsonRpcNotification::FromJson(in);
}

void JsonRpcNotification::ToJson(nlohmann::json& out) const {
    JsonRpcMessage::ToJson(out);
    out["method"] = method;
    out["params"] = params;
}

void JsonRpcNotification::FromJson(const nlohmann::json& in) {
    JsonRpcMessage::FromJson(in);
    if (!in.is_object()) {
        return;
    }
    // Absent keys leave the fields as they were: a notification built from a message with only
    // "error" has an empty method and null params.
    if (in.contains("method")) {
        method = in.at("method").get<std::string>();
    }
    if (in.contains("params")) {
        params = in.at("params");
    }
}

void JsonRpcNotification::Accept(IGenericJsonRpcVisitor& visitor) const {
    visitor.Visit(*this);
}

}  // namespace velkor::orderservice_distributed::jsonrpc
