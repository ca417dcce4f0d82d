/*
 * Holds the URL of a plain GET and settles its reply through exactly one SetError or SetResult.
 */
#include "core/monero/rpcserver/GetRequest.h"

#include <nlohmann/json.hpp>

namespace velkor::core::monero::rpcserver {

GetRequest::GetRequest(const QString& path) {
    url_.setScheme(QStringLiteral("https"));
    url_.setHost(QStringLiteral("127.0.0.1"));
    url_.setPort(0);
    url_.setPath(path);
}

// Checks the type first because get_ref throws on anything but a string. A status "BUSY" settles
// (2, "BUSY").
void GetRequest::ParseResult(const nlohmann::json& reply) {
    if (!reply.is_object() || !reply.contains("status") || !reply.at("status").is_string()) {
        SetError(Error{2, "json rpc error"});
        return;
    }
    const auto& status = reply.at("status").get_ref<const std::string&>();
    if (status != "OK") {
        SetError(Error{2, status});
        return;
    }
    SetResult(reply);
}

}  // namespace velkor::core::monero::rpcserver
