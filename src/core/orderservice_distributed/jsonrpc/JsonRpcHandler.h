#pragma once

#include "core/orderservice_distributed/jsonrpc/IGenericJsonRpcVisitor.h"

#include <nlohmann/json_fwd.hpp>

namespace velkor::orderservice_distributed::jsonrpc {

// Classifies a parsed message and hands the record to the visitor.
class JsonRpcHandler {
public:
    // A request ("jsonrpc", "method", "id"), a response ("jsonrpc", "id", "result" or "error"),
    // a notification ("jsonrpc" and "method" or "error"), or nothing at all. Errors reading the
    // record or thrown by the visitor pass on.
    static void Handle(const nlohmann::json& value, IGenericJsonRpcVisitor& visitor);
};

}  // namespace velkor::orderservice_distributed::jsonrpc
