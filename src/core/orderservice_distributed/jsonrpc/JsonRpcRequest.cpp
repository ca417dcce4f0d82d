/*
 * Extends the notification with a numeric id. ReadId is shared with the response record, so ids on
 * both sides are converted by the same rules.
 */
#include "core/orderservice_distributed/jsonrpc/JsonRpcRequest.h"

namespace velkor::orderservice_distributed::jsonrpc {

uint64_t ReadId(const nlohmann::json& value) {
    if (value.is_number_float()) {
        // The negated comparison below also catches NaN, which fails every ordering test. So 7.9
        // gives 7, while -1.5 and 2^64 give 0, the same value as an id that was never set.
        const double number = value.get<double>();
        // Out-of-range conversions are undefined: such an id matches no request anyway.
        if (!(number >= 0) || number >= 18446744073709551616.0) {
            return 0;
        }
        return static_cast<uint64_t>(number);
    }
    return value.get<uint64_t>();
}

JsonRpcRequest::JsonRpcRequest(const nlohmann::json& in) {
    JsonRpcRequest::FromJson(in);
}

void JsonRpcRequest::ToJson(nlohmann::json& out) const {
    JsonRpcNotification::ToJson(out);
    out["id"] = id;
}

void JsonRpcRequest::FromJson(const nlohmann::json& in) {
    JsonRpcNotification::FromJson(in);
    if (in.is_object() && in.contains("id")) {
        id = ReadId(in.at("id"));
    }
}

void JsonRpcRequest::Accept(IGenericJsonRpcVisitor& visitor) const {
    visitor.Visit(*this);
}

}  // namespace velkor::orderservice_distributed::jsonrpc
