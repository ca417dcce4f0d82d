#pragma once

#include <nlohmann/json_fwd.hpp>

namespace velkor::orderservice_distributed::jsonrpc {

class IJsonSerializable {
public:
    virtual ~IJsonSerializable() = default;
    // Writes the record's keys into `out`.
    virtual void ToJson(nlohmann::json& out) const = 0;
    // Reads the keys present in `in`; throws the JSON library's type error for a wrong type.
    virtual void FromJson(const nlohmann::json& in) = 0;
};

}  // namespace velkor::orderservice_distributed::jsonrpc
