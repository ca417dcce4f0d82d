#include "UpdateTestSupport.h"

#include "updater/IUpdaterListener.h"
#include "updater/Updater.h"

#include <gtest/gtest.h>

#include <atomic>

using velkor::test::LoopbackGateway;
using velkor::test::LoopbackNetwork;
using velkor::test::ManifestServer;
using velkor::test::NanosFromNow;
using velkor::test::TestHttpReply;
using velkor::test::UpdateNotice;
using velkor::updater::Updater;

namespace {

struct CountingListener : velkor::updater::IUpdaterListener {
    std::atomic<int> calls{0};
    void OnUpdateRequired() override { ++calls; }
};

QByteArray Manifest(const char* minimum, const char* current, const char* url = nullptr) {
    QByteArray body = QByteArray("{\"min_supported_version\":\"") + minimum + "\",\"current_version\":\"" + current + "\"";
    if (url != nullptr) {
        body += QByteArray(",\"update_url\":\"") + url + "\"";
    }
    return body + "}";
}

// One gateway "/a" and a relay stand-in on which the test delivers notices itself.
struct Fixture {
    ManifestServer server;
    LoopbackNetwork network;
    LoopbackGateway gateway{network, "wallet"};

    std::unique_ptr<Updater> Make(const std::vector<std::string>& prefixes = {"/a"}) {
        return std::make_unique<Updater>(&gateway, server.Settings(prefixes));
    }
    // A fresh, correctly signed CHECK_FOR_UPDATE notice; the read it starts is done on return.
    void Notice() { gateway.Receive(P2PMessage{UpdateNotice(0, NanosFromNow(-10)), "publisher"}); }
};

}  // namespace

TEST(UpdaterVersion, ReadsTheLeadingNumbersOfEachComponent) {
    struct Case {
        const char* text;
        int32_t major, minor, patch;
    };
    // A component that does not convert stops the reading: it and the later ones stay 0.
    const Case cases[] = {
        {"3.0.0", 3, 0, 0},    {"3.0.0-rc1", 3, 0, 0}, {"3.0.0.7", 3, 0, 0}, {"10.2.33", 10, 2, 33},
        {"3.1\n", 3, 1, 0},   {"v3.0.0", 0, 0, 0},    {"3.x.5", 3, 0, 0},   {"", 0, 0, 0},
        {"99999999999.1.1", 0, 0, 0}, {" 4.-1.+2", 4, -1, 2},
    };
    for (const Case& c : cases) {
        const Updater::Version v(c.text);
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
        EXPECT_EQ(v.patch, c.patch) << c.text;
    }
}

TEST(UpdaterVersion, ComparesNumericallyComponentByComponent) {
    using V = Updater::Version;
    EXPECT_LT(V("3.9.9"), V("10.0.0"));
    EXPECT_LT(V("3.0.0"), V("3.0.1"));
    EXPECT_LT(V("2.99.99"), V("3.0.0"));
    EXPECT_EQ(V("3.0.0-rc1"), Updater::OwnVersion());
    EXPECT_GT(V("3.0.10"), V("3.0.9"));
}

TEST(Updater, SetsTheFlagsAndTheAddressFromTheFirstManifest) {
    struct Case {
        QByteArray body;
        bool supported;
        bool available;
        std::string url;  // empty: the built-in address stays
    };
    const Case cases[] = {
        {Manifest("3.0.0", "3.0.0"), true, false, ""},
        {Manifest("2.9.9", "3.0.1", "https://dl.test/new"), true, true, "https://dl.test/new"},
        {Manifest("3.0.1", "3.0.1"), false, true, ""},
        {Manifest("1.0.0", "10.0.0"), true, true, ""},
        {Manifest("3.0.0-rc1", "3.0.0.7"), true, false, ""},
    };
    const std::string builtIn = velkor::updater::UpdaterSettings::Defaults().update_url;
    for (const Case& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.server.Started());
        f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(200, c.body));
        const auto updater = f.Make();
        EXPECT_EQ(updater->IsVersionSupported(), c.supported) << c.body.toStdString();
        EXPECT_EQ(updater->IsUpdateAvailable(), c.available) << c.body.toStdString();
        EXPECT_EQ(updater->GetUpdateUrl(), c.url.empty() ? builtIn : c.url) << c.body.toStdString();
    }
}

TEST(Updater, TriesTheGatewaysInOrderUntilOneAnswers200) {
    Fixture f;
    ASSERT_TRUE(f.server.Started());
    const QByteArray body = Manifest("2.0.0", "4.0.0", "https://dl.test/b");
    f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(404, "gone"));
    f.server.Set(ManifestServer::Path("/b"), TestHttpReply::Of(200, body));
    f.server.Set(ManifestServer::Path("/c"), TestHttpReply::Of(200, Manifest("9.0.0", "9.0.0")));
    const auto updater = f.Make({"/a", "/b", "/c"});
    EXPECT_TRUE(updater->IsUpdateAvailable());
    EXPECT_EQ(updater->GetUpdateUrl(), "https://dl.test/b");
    EXPECT_EQ(f.server.Count(ManifestServer::Path("/a")), 1);
    EXPECT_EQ(f.server.Count(ManifestServer::Path("/b")), 1);
    EXPECT_EQ(f.server.Count(ManifestServer::Path("/c")), 0);

    // A redirect that ends in 200 counts as an answer.
    Fixture g;
    ASSERT_TRUE(g.server.Started());
    TestHttpReply moved = TestHttpReply::Of(302, "");
    moved.headers.append({"Location", QByteArray::fromStdString(ManifestServer::Path("/b"))});
    g.server.Set(ManifestServer::Path("/r"), moved);
    g.server.Set(ManifestServer::Path("/b"), TestHttpReply::Of(200, body));
    EXPECT_EQ(g.Make({"/r"})->GetUpdateUrl(), "https://dl.test/b");
}

TEST(Updater, AFailedOrMalformedReadChangesNothing) {
    const QByteArray bad[] = {
        "",  // every gateway answers 500 (an empty body is no content)
        "not json",
        "{\"min_supported_version\":\"4.0.0\"}",
        "{\"min_supported_version\":4,\"current_version\":\"5.0.0\"}",
        "{\"min_supported_version\":\"4.0.0\",\"current_version\":\"5.0.0\",\"update_url\":7}",
        "[\"4.0.0\",\"5.0.0\"]",
        "{\"min_supported_version\":\"4.0.0\",\"current_version\":\"5.0.0\" /* note */}",
    };
    for (const QByteArray& body : bad) {
        Fixture f;
        ASSERT_TRUE(f.server.Started());
        f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(200, Manifest("2.0.0", "3.5.0", "https://dl.test/1")));
        const auto updater = f.Make({"/a"});
        ASSERT_TRUE(updater->IsUpdateAvailable());
        f.server.Set(ManifestServer::Path("/a"), body.isEmpty() ? TestHttpReply::Of(500, "down") : TestHttpReply::Of(200, body));
        f.Notice();
        EXPECT_EQ(f.server.Count(ManifestServer::Path("/a")), 2) << body.toStdString();
        EXPECT_TRUE(updater->IsVersionSupported()) << body.toStdString();
        EXPECT_TRUE(updater->IsUpdateAvailable()) << body.toStdString();
        EXPECT_EQ(updater->GetUpdateUrl(), "https://dl.test/1") << body.toStdString();
    }
}

TEST(Updater, ANoticeAfterWhichTheVersionIsUnsupportedTellsEachListenerOnce) {
    Fixture f;
    ASSERT_TRUE(f.server.Started());
    f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(200, Manifest("3.0.0", "3.0.0")));
    const auto updater = f.Make();
    CountingListener first;
    CountingListener second;
    CountingListener removed;
    updater->AddListener(&first);
    updater->AddListener(&first);
    updater->AddListener(nullptr);
    updater->AddListener(&second);
    updater->AddListener(&removed);
    updater->RemoveListener(&removed);

    f.Notice();  // still supported: nobody is told
    EXPECT_EQ(first.calls, 0);

    f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(200, Manifest("3.0.1", "3.0.1")));
    f.Notice();
    EXPECT_FALSE(updater->IsVersionSupported());
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(removed.calls, 0);

    // Unsupported stays unsupported when the next read finds nothing, and is told again.
    f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(404, ""));
    f.Notice();
    EXPECT_EQ(first.calls, 2);
}
