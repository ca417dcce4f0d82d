#pragma once

#include "core/monero/rpcserver/RequestBase.h"

#include <QUrl>

#include <nlohmann/json.hpp>

namespace velkor::core::monero::rpcserver {

// A plain HTTP GET of a daemon path. The URL's host and port are placeholders that the observer
// replaces with the daemon node's. The reply is no JSON-RPC: its "status" decides.
class GetRequest : public RequestBase<nlohmann::json> {
public:
    static constexpr bool kHttpGet = true;

    const QUrl& GetUrl() const { return url_; }

    // A status of exactly "OK" settles the whole reply; another status text settles (2, that
    // text); a reply that is no object or has no text "status" settles (2, "json rpc error").
    void ParseResult(const nlohmann::json& reply) override;

protected:
    explicit GetRequest(const QString& path);

private:
    QUrl url_;
};

}  // namespace velkor::core::monero::rpcserver
