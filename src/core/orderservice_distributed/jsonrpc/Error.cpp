/*
 * Writes a JSON-RPC error into the "error" member of a message and reads it back, throwing when
 * the member is malformed.
 */
#include "core/orderservice_distributed/jsonrpc/Error.h"

#include <stdexcept>

namespace velkor::orderservice_distributed::jsonrpc {

void Error::ToJson(nlohmann::json& out) const {
    nlohmann::json error = {{"code", code}, {"message", message}};
    if (!data.is_null()) {
        error["data"] = data;
    }
    out["error"] = std::move(error);
}

// A message without "error" leaves this object unchanged, so reading a successful response is no
// failure.
void Error::FromJson(const nlohmann::json& in) {
    if (!in.is_object() || !in.contains("error")) {
        return;
    }
    const nlohmann::json& error = in.at("error");
    if (!error.is_object() || !error.contains("code") || !error.contains("message")) {
        throw std::runtime_error("malformed error object");
    }
    const nlohmann::json& number = error.at("code");
    if (number.is_number_float()) {
        const double value = number.get<double>();
        // Casting a double outside the int64 range is undefined, so the limits lie just inside it:
        // 1e19 throws, while -32600.0 becomes -32600. The negated form also rejects NaN, which
        // fails both comparisons.
        if (!(value >= -9.2e18 && value <= 9.2e18)) {
            throw std::runtime_error("malformed error object");
        }
        code = static_cast<int64_t>(value);
    } else {
        code = number.get<int64_t>();
    }
    message = error.at("message").get<std::string>();
    if (error.contains("data")) {
        data = error.at("data");
    }
}

}  // namespace velkor::orderservice_distributed::jsonrpc
