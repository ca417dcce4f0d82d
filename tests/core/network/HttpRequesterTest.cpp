#include "common/LocalHttpsServer.h"
#include "core/network/HttpRequester.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>


using velkor::core::network::HttpError;
using velkor::core::network::HttpRequester;
using velkor::core::network::HttpResult;
using velkor::test::LocalHttpsServer;
using velkor::test::TestCertificates;
using velkor::test::TestHttpReply;
using velkor::test::TestHttpRequest;

class HttpRequesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        certificates_ = TestCertificates::Make();
        server_ = std::make_unique<LocalHttpsServer>(certificates_, [](const TestHttpRequest& request) {
            if (request.path == "/hang") {
                return TestHttpReply::Hang();
            }
            TestHttpReply reply = TestHttpReply::Of(request.path == "/missing" ? 404 : 200, "body of " + request.path);
            reply.headers = {{"X-Tag", "one"}, {"x-tag", "two"}};
            return reply;
        });
        ASSERT_TRUE(server_->Start());
    }

    TestCertificates certificates_;
    std::unique_ptr<LocalHttpsServer> server_;
};

TEST_F(HttpRequesterTest, HeadersStatusAndBody) {
    HttpRequester requester(server_->BaseUrl().toStdString(), 0);
    requester.SetCaCertificates({certificates_.ca});
    const HttpResult plain = requester.Get("/a?x=1", {}, 5000);
    EXPECT_EQ(plain.error, HttpError::Completed);
    EXPECT_EQ(plain.response->status, 200);
    EXPECT_EQ(plain.response->body, "body of /a?x=1");
    // Header names are found whatever their case; the network layer joins repeated headers into
    // one pair, both values kept in order.
    const auto tag = plain.headers.find("X-TAG");
    ASSERT_NE(tag, plain.headers.end());
    EXPECT_EQ(tag->second, "one, two");

    // An HTTP error status is not a transport failure.
    const HttpResult missing = requester.Get("/missing", {{"Accept", "text/plain"}}, 5000);
    EXPECT_EQ(missing.error, HttpError::Completed);
    EXPECT_EQ(missing.response->status, 404);
    EXPECT_EQ(missing.response->body, "body of /missing");

    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0].headers.value("user-agent").startsWith("Mozilla/5.0 (X11; Linux x86_64)"));
    EXPECT_EQ(requests[0].headers.value("content-type"), "application/json");
    // A given header replaces both defaults.
    EXPECT_EQ(requests[1].headers.value("accept"), "text/plain");
    EXPECT_FALSE(requests[1].headers.contains("content-type"));
    EXPECT_FALSE(requests[1].headers.value("user-agent").contains("Chrome"));
}

TEST_F(HttpRequesterTest, TransportFailures) {
    // Time-out: the hung request is abandoned after its limit, without a body.
    HttpRequester requester(server_->BaseUrl().toStdString(), 0);
    requester.SetCaCertificates({certificates_.ca});
    QElapsedTimer clock;
    clock.start();
    const HttpResult hung = requester.Get("/hang", {}, 1000);
    EXPECT_EQ(hung.error, HttpError::TimedOut);
    EXPECT_TRUE(hung.response->body.empty());
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_LT(clock.elapsed(), 4000);

    // A server whose certificate nobody vouches for.
    HttpRequester untrusted(server_->BaseUrl().toStdString(), 0);
    EXPECT_EQ(untrusted.Get("/a", {}, 5000).error, HttpError::TlsHandshakeFailed);

    // A port nothing listens on (taken and released again).
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    HttpRequester refused("https://127.0.0.1", port);
    const HttpResult result = refused.Get("/a", {}, 5000);
    EXPECT_EQ(result.error, HttpError::ConnectionFailed);
    EXPECT_EQ(result.response->status, 0);

    // The owner of a shared manager gives every request in flight up by aborting the manager's
    // replies, with nothing polling for it.
    QNetworkAccessManager manager;
    HttpRequester shared(server_->BaseUrl().toStdString(), 0, &manager);
    shared.SetCaCertificates({certificates_.ca});
    QTimer::singleShot(300, &manager, [&manager] {
        for (QNetworkReply* reply : manager.findChildren<QNetworkReply*>()) {
            reply->abort();
        }
    });
    clock.restart();
    EXPECT_EQ(shared.Get("/hang", {}, 0).error, HttpError::Cancelled);
    EXPECT_LT(clock.elapsed(), 2000);
}
