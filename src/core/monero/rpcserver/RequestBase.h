#pragma once

#include "core/JsonRpcMessage.h"

#include <string>

namespace velkor::core::monero::rpcserver {

// A request to a wallet-rpc process or a daemon whose answer is a T. The text is the whole HTTP
// body of a POST (empty for a GET), fixed at construction.
template <typename T>
class RequestBase : public JsonRpcMessage<T> {
public:
    // Sent as a JSON-RPC POST; GetRequest hides this with true.
    static constexpr bool kHttpGet = false;

    const std::string& GetRequestText() const { return request_text_; }

protected:
    std::string request_text_;
};

}  // namespace velkor::core::monero::rpcserver
