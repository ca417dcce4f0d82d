#pragma once

// Ticker replies of the ten exchanges in the shapes of their public API documentation, and a
// local server that stands in for all ten at once.

#include "common/LocalHttpsServer.h"
#include "core/indexservice/CoinsPair.h"
#include "core/indexservice/ExchangeProviders.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace velkor::test {

// The reply of exchange number `provider` (0 Bitfinex ... 9 Okx) for market `symbol` quoting
// `bid` and `ask`.
QByteArray TickerReply(int provider, const std::string& symbol, double bid, double ask);

// A local HTTPS server answering the ticker paths it is told to serve and 404 to the rest.
class ExchangeStandIn {
public:
    ExchangeStandIn();

    // Serves exchange `type`'s ticker of `pair` quoting `bid` and `ask`; the path.
    std::string Serve(core::indexservice::ExchangeProviderType type, core::indexservice::CoinsPair pair, double bid,
                      double ask, int status = 200);
    // Serves `reply` at the path of exchange `type`'s market of `pair`; the path.
    std::string Serve(core::indexservice::ExchangeProviderType type, core::indexservice::CoinsPair pair,
                      TestHttpReply reply);
    void ServePath(const std::string& path, TestHttpReply reply);
    // A provider of that number pointed at this server and trusting its authority.
    std::shared_ptr<core::indexservice::IExchangeProvider> Provider(core::indexservice::ExchangeProviderType type) const;

    LocalHttpsServer& Server() { return *server_; }
    const TestCertificates& Certificates() const { return certificates_; }

private:
    TestCertificates certificates_;
    std::mutex lock_;
    std::map<std::string, TestHttpReply> replies_;
    std::unique_ptr<LocalHttpsServer> server_;
};

}  // namespace velkor::test
