/*
 * Gives each request its random id and supplies the helpers with which derived messages take the
 * error or the result out of a JSON-RPC reply. Neither helper touches finished_; settling the
 * message is left to the derived class.
 */
#include "core/INetworkMessage.h"

#include "app/utils/ValueCache.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace velkor::core {

namespace {

// A JSON number as a 32-bit code, a fraction truncated; values beyond the range are clamped
// rather than converted with undefined behaviour.
int32_t CodeOf(const nlohmann::json& number) {
    double value = 0;
    // is_number_integer is also true for unsigned values, so these are separated out: one above
    // the int64_t range would change its value if read as signed.
    if (number.is_number_integer() && !number.is_number_unsigned()) {
        value = static_cast<double>(number.get<int64_t>());
    } else if (number.is_number_unsigned()) {
        value = static_cast<double>(number.get<uint64_t>());
    } else {
        value = number.get<double>();
    }
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it. Otherwise -32700.9 gives -32700 and 3000000000 gives 2147483647.
    if (std::isnan(value)) {
        return 0;
    }
    value = std::trunc(value);
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

}  // namespace

INetworkMessage::INetworkMessage() : id_(velkor::utils::NewRandomUuid()) {}

INetworkMessage::~INetworkMessage() = default;

std::optional<Error> INetworkMessage::ReadError(const nlohmann::json& reply) {
    if (reply.is_object() && reply.contains("error")) {
        const auto& error = reply.at("error");
        // An error sent as plain text, for example, still counts as an error, but its text is
        // dropped.
        if (!error.is_object()) {
            return Error{2, {}};
        }
        Error result{2, {}};
        if (error.contains("code") && error.at("code").is_number()) {
            result.code = CodeOf(error.at("code"));
        }
        if (error.contains("message") && error.at("message").is_string()) {
            result.message = error.at("message").get<std::string>();
        }
        return result;
    }
    if (reply.is_null() || reply.is_discarded()) {
        return Error{2, "malformed json rpc answer"};
    }
    return std::nullopt;
}

// The pointer refers into `reply` and is valid only as long as that value lives unchanged. A
// result that is JSON null gives a non-null pointer to a null value, unlike a missing one.
const nlohmann::json* INetworkMessage::FindResult(const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return nullptr;
    }
    const auto found = reply.find("result");
    return found == reply.end() ? nullptr : &*found;
}

}  // namespace velkor::core
