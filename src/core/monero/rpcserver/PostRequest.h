#pragma once

#include "core/monero/rpcserver/MakeRequestText.h"
#include "core/monero/rpcserver/RequestBase.h"

#include <nlohmann/json.hpp>

#include <type_traits>

namespace velkor::core::monero::rpcserver {

// A JSON-RPC request sent by HTTP POST to "/json_rpc". The reply's "error" settles that error;
// an object "result" settles the value: true for a bool request, the object itself for a JSON
// request, the record read from it otherwise (a record that cannot be read settles (2,
// "malformed json rpc answer")). Any other "result" settles nothing, so the waiter times out.
template <typename T>
class PostRequest : public RequestBase<T> {
public:
    void ParseResult(const nlohmann::json& reply) override {
        this->SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<T> {
            if (!result.is_object()) {
                return std::nullopt;
            }
            if constexpr (std::is_same_v<T, bool>) {
                return true;
            } else if constexpr (std::is_same_v<T, nlohmann::json>) {
                return result;
            } else {
                try {
                    T value{};
                    from_json(result, value);
                    return value;
                } catch (const std::exception&) {
                    throw Error{2, "malformed json rpc answer"};
                }
            }
        });
    }

protected:
    explicit PostRequest(const std::string& method) { this->request_text_ = MakeRequestText(this->GetId(), method); }
    PostRequest(const std::string& method, const nlohmann::json& params) {
        this->request_text_ = MakeRequestText(this->GetId(), method, params);
    }
};

}  // namespace velkor::core::monero::rpcserver
