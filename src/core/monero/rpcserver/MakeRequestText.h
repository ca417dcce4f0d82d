#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QUuid>

#include <string>

namespace velkor::core::monero::rpcserver {

// The JSON-RPC 2.0 text of a request: {"jsonrpc":"2.0","id":"{braced id}","method":"<method>"}
// and, with params, "params":<params written compactly, members in key order>. Throws the JSON
// library's type error for a params string that is not valid UTF-8.
std::string MakeRequestText(const QUuid& id, const std::string& method);
std::string MakeRequestText(const QUuid& id, const std::string& method, const nlohmann::json& params);

}  // namespace velkor::core::monero::rpcserver
