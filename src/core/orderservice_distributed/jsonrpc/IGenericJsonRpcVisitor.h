/*
 * Double dispatch over the JSON-RPC records: a record's Accept passes itself to Visit, and its
 * static type picks the overload, so a visitor needs no casts.
 */
#pragma once

namespace velkor::orderservice_distributed::jsonrpc {

struct JsonRpcMessage;
struct JsonRpcNotification;
struct JsonRpcRequest;
struct JsonRpcResponse;

class IGenericJsonRpcVisitor {
public:
    virtual ~IGenericJsonRpcVisitor() = default;
    virtual void Visit(const JsonRpcNotification& notification) = 0;
    virtual void Visit(const JsonRpcResponse& response) = 0;
    virtual void Visit(const JsonRpcRequest& request) = 0;
    virtual void Visit(const JsonRpcMessage& message) = 0;
};

}  // namespace velkor::orderservice_distributed::jsonrpc
