#pragma once

// The answer of one HTTP GET (HttpRequester::Get or Send): the transport outcome, the HTTP
// status and body, and the reply's headers.

#include <QString>

#include <map>
#include <memory>
#include <string>

namespace velkor::core::network {

// Header names compare without regard to letter case; equal names keep their insertion order.
struct HeaderNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

using Headers = std::multimap<std::string, std::string, HeaderNameLess>;

// The transport outcome of a request. An HTTP error status (404, 500) is Completed: the status
// field tells it.
enum class HttpError : int {
    Completed = 0,
    OtherFailure = 1,
    ConnectionFailed = 2,
    TooManyRedirects = 6,
    Cancelled = 7,
    TlsHandshakeFailed = 8,
    TimedOut = 13,
    ProxyFailure = 14,
};

struct HttpResponse {
    std::string version;   // always empty
    int status = -1;       // HTTP status; 0 when no HTTP answer came
    std::string reason;    // HTTP reason phrase
    Headers headers;       // always empty: the reply's headers are in HttpResult
    std::string body;      // the whole body; empty after a time-out
    std::string location;  // the final URL, after redirects
};

struct HttpResult {
    HttpResult() = default;
    HttpResult(HttpResult&&) = default;
    HttpResult& operator=(HttpResult&&) = default;
    virtual ~HttpResult() = default;

    std::unique_ptr<HttpResponse> response = std::make_unique<HttpResponse>();
    HttpError error = HttpError::Completed;
    Headers headers;  // every raw header pair of the reply, in the reply's order
};

}  // namespace velkor::core::network
