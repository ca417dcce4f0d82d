#pragma once

#include "core/orderservice_distributed/jsonrpc/IGenericJsonRpcVisitor.h"

namespace velkor::orderservice_distributed::jsonrpc {

class IVisitable {
public:
    virtual ~IVisitable() = default;
    // Calls the visitor's overload for the record's own type.
    virtual void Accept(IGenericJsonRpcVisitor& visitor) const = 0;
};

}  // namespace velkor::orderservice_distributed::jsonrpc
