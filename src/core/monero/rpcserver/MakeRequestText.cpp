#include "core/monero/rpcserver/MakeRequestText.h"

#include <nlohmann/json.hpp>

namespace velkor::core::monero::rpcserver {

namespace {

// The method names are the program's own constants; the id is a UUID; only the params carry
// outside text, and those go through the JSON writer.
std::string Head(const QUuid& id, const std::string& method) {
    return R"({"jsonrpc":"2.0","id":")" + id.toString(QUuid::WithBraces).toStdString() + R"(","method":")" + method +
           "\"";
}

}  // namespace

std::string MakeRequestText(const QUuid& id, const std::string& method) {
    return Head(id, method) + "}";
}

std::string MakeRequestText(const QUuid& id, const std::string& method, const nlohmann::json& params) {
    return Head(id, method) + R"(,"params":)" + params.dump() + "}";
}

}  // namespace velkor::core::monero::rpcserver
