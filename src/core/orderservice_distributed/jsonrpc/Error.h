#pragma once

#include "core/orderservice_distributed/jsonrpc/IJsonSerializable.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace velkor::orderservice_distributed::jsonrpc {

// A JSON-RPC error record: {"error": {"code", "message", "data"?}}.
struct Error : IJsonSerializable {
    // Writes "error" into `out`; "data" only when it is not null.
    void ToJson(nlohmann::json& out) const override;
    // Reads only when `in` contains "error"; an error object without "code" or "message" throws
    // std::runtime_error("malformed error object").
    void FromJson(const nlohmann::json& in) override;

    int64_t code = 0;
    std::string message;
    nlohmann::json data;
};

}  // namespace velkor::orderservice_distributed::jsonrpc
