/*
 * Sorts a parsed message by the keys it has, builds the matching record on the stack and lets it
 * call the visitor. The record dies when its branch ends, so a visitor must copy what it wants to
 * keep.
 */
#include "core/orderservice_distributed/jsonrpc/JsonRpcHandler.h"

#include "app/utils/Log.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcRequest.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcResponse.h"

namespace velkor::orderservice_distributed::jsonrpc {

void JsonRpcHandler::Handle(const nlohmann::json& value, IGenericJsonRpcVisitor& visitor) {
    // The replace handler matters: by default dump throws on invalid UTF-8, and logging alone
    // would then stop the message.
    VLOG_VERBOSE(log::OrderService) << "JsonRpcHandler::Handle: Enter: json="
        << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto has = [&](const char* key) { return value.is_object() && value.contains(key); };
    if (has("jsonrpc")) {
        // Tested first because a request also has "method" and would otherwise pass as a
        // notification.
        if (has("method") && has("id")) {
            const JsonRpcRequest request(value);
            request.Accept(visitor);
        } else if (has("id") && (has("result") || has("error"))) {
            const JsonRpcResponse response(value);
            response.Accept(visitor);
        } else if (has("method") || has("error")) {
            const JsonRpcNotification notification(value);
            notification.Accept(visitor);
        }
    }
    VLOG_VERBOSE(log::OrderService) << "JsonRpcHandler::Handle: Exit";
}

}  // namespace velkor::orderservice_distributed::jsonrpc
