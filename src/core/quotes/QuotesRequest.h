#pragma once

// One HTTP request of the quotes manager: it knows its URL and how to turn the service's JSON
// reply into a MarketInfo. Made, sent and parsed on the quotes manager's thread.

#include "core/quotes/MarketInfo.h"

#include <QByteArray>
#include <QUrl>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

class QNetworkReply;
class QNetworkRequest;

namespace velkor::core::quotes {

class QuotesManager;

// What a request asks for, and which part of the record it fills.
enum QuotesRequestKind : int {
    Asset = 1,  // market capitalisation
    Quote = 2,  // "market_data"
    Chart = 3,  // "market_chart"
};

class QuotesRequest {
public:
    QuotesRequest(QuotesManager* manager, int kind, std::string symbol);
    virtual ~QuotesRequest() = default;

    // Starts the GET on the manager's network manager; the reply is the network manager's until
    // the quotes manager deletes it.
    QNetworkReply* Send();
    // Reads the reply's body once and parses it into `out`; the result is IsOk().
    void HandleReply(QNetworkReply* reply, MarketInfo& out);

    // Sets the URL and the kind attribute of the request.
    virtual void SetRequestParams(QNetworkRequest& request) = 0;
    // Fills `out` from a parsed reply of `kind`; false when the reply is not of the expected shape.
    virtual bool ParseReply(int kind, const nlohmann::json& reply, MarketInfo& out) = 0;

    int GetKind() const { return kind_; }
    const std::string& GetSymbol() const { return symbol_; }
    bool IsOk() const { return ok_; }
    // The reply's body as read by HandleReply.
    const QByteArray& GetBody() const { return body_; }

protected:
    // Puts `url` and the kind on the request, and logs the URL.
    void SetUrl(QNetworkRequest& request, const QUrl& url) const;

    QuotesManager* manager_;
    int kind_;
    std::string symbol_;
    bool ok_ = false;
    QByteArray body_;
};

using QuotesRequestPtr = std::shared_ptr<QuotesRequest>;

}  // namespace velkor::core::quotes
