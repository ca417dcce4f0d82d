#include "UpdateTestSupport.h"

#include "core/appdata/AppData.h"
#include "updater/IUpdaterListener.h"
#include "updater/UpdateManifest.h"
#include "updater/Updater.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using velkor::test::LoopbackGateway;
using velkor::test::LoopbackNetwork;
using velkor::test::ManifestServer;
using velkor::test::NanosFromNow;
using velkor::test::SignedManifest;
using velkor::test::SignForUpdate;
using velkor::test::TestHttpReply;
using velkor::test::UpdateNotice;
using velkor::test::WaitFor;
using velkor::test::WaitForReads;
using velkor::updater::UpdateManifest;
using velkor::updater::Updater;

namespace {

// Atomic, because the updater may call from another thread than the one on which the test reads
// the count.
struct CountingListener : velkor::updater::IUpdaterListener {
    std::atomic<int> calls{0};
    void OnUpdateRequired() override { ++calls; }
};

// A manifest as a gateway could serve it without the publisher: no signature.
QByteArray Unsigned(const char* minimum, const char* current, const char* url = nullptr) {
    QByteArray body = QByteArray("{\"min_supported_version\":\"") + minimum + "\",\"current_version\":\"" + current + "\"";
    if (url != nullptr) {
        body += QByteArray(",\"update_url\":\"") + url + "\"";
    }
    return body + "}";
}

// One gateway "/a" and a relay stand-in on which the test delivers notices itself.
struct Fixture {
    // An updater made here keeps the gateway's address, so a test must let go of the updater
    // before its Fixture. Declaring it after the Fixture does that.
    ManifestServer server;
    LoopbackNetwork network;
    LoopbackGateway gateway{network, "wallet"};

    ~Fixture() { network.Stop(); }
    // An updater whose first read has ended.
    std::unique_ptr<Updater> Make(const std::vector<std::string>& prefixes = {"/a"}) {
        auto updater = std::make_unique<Updater>(&gateway, server.Settings(prefixes));
        // Waiting here lets a test read the flags at once and keeps the first read from being
        // mistaken for one started by a later notice.
        EXPECT_TRUE(WaitForReads(*updater, 1));
        return updater;
    }
    // An updater whose first read is under way: gateway "/a" answers `body` only `delayMs` later.
    std::unique_ptr<Updater> MakeSlow(const QByteArray& body, int delayMs) {
        TestHttpReply slow = TestHttpReply::Of(200, body);
        slow.delay_ms = delayMs;
        server.Set(ManifestServer::Path("/a"), slow);
        auto updater = std::make_unique<Updater>(&gateway, server.Settings({"/a"}));
        // Waits until the server has counted the request, so the read is really under way, and not
        // merely planned, when the test goes on.
        EXPECT_TRUE(WaitFor([&] { return server.Count(ManifestServer::Path("/a")) == 1; }, 10000));
        return updater;
    }
    // A fresh, correctly signed CHECK_FOR_UPDATE notice; returns once the read it starts has ended.
    void Notice(const Updater& updater) {
        // Taken before the delivery: a quick read could otherwise end first, and the wait would
        // then ask for one read too many. No other read may be running, or its end would satisfy
        // the wait instead.
        const size_t before = updater.ReadsDone();
        gateway.Receive(P2PMessage{UpdateNotice(0, NanosFromNow(-10)), "publisher"});
        EXPECT_TRUE(WaitForReads(updater, before + 1));
    }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
    // Text after a component's digits is ignored, so "0-rc1" reads as 0, and a fourth component is
    // not looked at. 99999999999 does not fit in 32 bits and counts as not converting, so the 1.1
    // behind it is not read either.
    for (const Case& c : cases) {
        const Updater::Version v(c.text);
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
        EXPECT_EQ(v.patch, c.patch) << c.text;
    }
}

TEST(UpdaterVersion, ComparesNumericallyComponentByComponent) {
    using V = Updater::Version;
    // Compared as text, "10.0.0" would come before "3.9.9".
    EXPECT_LT(V("3.9.9"), V("10.0.0"));
    EXPECT_LT(V("3.0.0"), V("3.0.1"));
    EXPECT_LT(V("2.99.99"), V("3.0.0"));
    // The suffix is dropped, so this also pins the running version to 3.0.0, around which the
    // manifests in the tests below are built.
    EXPECT_EQ(V("3.0.0-rc1"), Updater::OwnVersion());
    EXPECT_GT(V("3.0.10"), V("3.0.9"));
}

TEST(Updater, SetsTheFlagsAndTheAddressFromTheFirstSignedManifest) {
    struct Case {
        QByteArray body;
        bool supported;
        bool available;
        std::string url;  // empty: the built-in address stays
    };
    // Supported means that 3.0.0 is not below the minimum, available that the newest is above
    // 3.0.0. With 2.9.9 and 3.0.1 both hold; with 3.0.1 twice the version is unsupported and an
    // update is available. In the last case both texts read as 3.0.0, so there is nothing to
    // update to.
    const Case cases[] = {
        {SignedManifest("3.0.0", "3.0.0"), true, false, ""},
        {SignedManifest("2.9.9", "3.0.1", "https://dl.test/new"), true, true, "https://dl.test/new"},
        {SignedManifest("3.0.1", "3.0.1"), false, true, ""},
        {SignedManifest("1.0.0", "10.0.0"), true, true, ""},
        {SignedManifest("3.0.0-rc1", "3.0.0.7"), true, false, ""},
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
    const QByteArray body = SignedManifest("2.0.0", "4.0.0", "https://dl.test/b");
    f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(404, "gone"));
    f.server.Set(ManifestServer::Path("/b"), TestHttpReply::Of(200, body));
    // Would make the version unsupported and carries no address, so taking it instead of the one
    // from "/b" would show.
    f.server.Set(ManifestServer::Path("/c"), TestHttpReply::Of(200, SignedManifest("9.0.0", "9.0.0")));
    const auto updater = f.Make({"/a", "/b", "/c"});
    EXPECT_TRUE(updater->IsUpdateAvailable());
    EXPECT_EQ(updater->GetUpdateUrl(), "https://dl.test/b");
    EXPECT_EQ(f.server.Count(ManifestServer::Path("/a")), 1);
    EXPECT_EQ(f.server.Count(ManifestServer::Path("/b")), 1);
    // The reading stops at the first 200, so the third gateway is never asked.
    EXPECT_EQ(f.server.Count(ManifestServer::Path("/c")), 0);

    // A redirect that ends in 200 counts as an answer.
    Fixture g;
    ASSERT_TRUE(g.server.Started());
    TestHttpReply moved = TestHttpReply::Of(302, "");
    // The target is a bare path, so it has to be resolved against the address of the gateway that
    // redirected.
    moved.headers.append({"Location", QByteArray::fromStdString(ManifestServer::Path("/b"))});
    g.server.Set(ManifestServer::Path("/r"), moved);
    g.server.Set(ManifestServer::Path("/b"), TestHttpReply::Of(200, body));
    EXPECT_EQ(g.Make({"/r"})->GetUpdateUrl(), "https://dl.test/b");
}

TEST(Updater, TheSignedTextIsTheTaggedArrayOfTheValues) {
    // The publisher's signing tool makes exactly these bytes.
    UpdateManifest manifest;
    manifest.min_supported_version = "3.0.1";
    manifest.current_version = "3.1.0";
    EXPECT_EQ(manifest.SignedText(), R"(["quorvex-update-manifest","3.0.1","3.1.0",null])");
    manifest.update_url = "https://quorvex.example/download?a=1&b=2";
    // The quote in the version must come out escaped in the signed text, while the slashes, "&"
    // and "=" of the address stay as they are.
    manifest.current_version = "3.1.0\"";
    EXPECT_EQ(manifest.SignedText(),
              R"(["quorvex-update-manifest","3.0.1","3.1.0\"","https://quorvex.example/download?a=1&b=2"])");
    // The largest 64-bit value: it must be written as a whole number with all its digits, which a
    // detour through a double would lose.
    manifest.sequence = 18446744073709551615u;
    // A missing address still keeps its place as null, so the sequence stays the fifth element. In
    // the checks above, without a sequence, the array ends after the address.
    manifest.update_url.reset();
    EXPECT_EQ(manifest.SignedText(), R"(["quorvex-update-manifest","3.0.1","3.1.0\"",null,18446744073709551615])");
}

// Each case first takes a good manifest, then serves a bad one and sends a notice, and expects
// flags and address to stay as the good one set them. The altered bodies keep a signature that was
// right before the change, so they show that every signed value is covered.
TEST(Updater, AnUnreadableOrUnauthenticatedManifestChangesNothing) {
    const std::string url = "https://dl.test/x";
    const QByteArray signedBody = SignedManifest("4.0.0", "5.0.0", url.c_str());
    nlohmann::json forged = nlohmann::json::parse(signedBody.toStdString());
    // Works on a copy, so each case differs from the signed manifest in one key only and the
    // signature stays the old one.
    const auto with = [&forged](const char* key, const nlohmann::json& value) {
        nlohmann::json copy = forged;
        copy[key] = value;
        return QByteArray::fromStdString(copy.dump());
    };
    // Signed with null in place of the address, so adding one later must break the signature.
    nlohmann::json urlAdded = nlohmann::json::parse(SignedManifest("4.0.0", "5.0.0").toStdString());
    urlAdded["update_url"] = url;
    nlohmann::json numbered = nlohmann::json::parse(SignedManifest("4.0.0", "5.0.0", url.c_str(), 9).toStdString());
    const auto numberedWith = [&numbered](const char* key, const nlohmann::json& value) {
        nlohmann::json copy = numbered;
        copy[key] = value;
        return QByteArray::fromStdString(copy.dump());
    };
    nlohmann::json numberRemoved = numbered;
    numberRemoved.erase("sequence");
    // A genuine signature by the same key, but over a notice's text. Notices and manifests share
    // the key, so one must not pass for the other.
    const std::string noticeSignature = SignForUpdate("0" + std::to_string(NanosFromNow(-1)));
    // The right values signed with the right key; only the leading tag is missing.
    const std::string untagged = SignForUpdate(R"(["4.0.0","5.0.0","https://dl.test/x"])");

    struct Case {
        const char* name;
        QByteArray body;  // empty: every gateway answers 500
    };
    // The signed bodies ask for at least 4.0.0, so taking one would make the version unsupported.
    // The last three are correctly signed and are refused for their address alone.
    // 18446744073709551616.0 is one more than a 64-bit sequence can hold.
    const Case cases[] = {
        {"no answer", ""},
        {"not json", "not json"},
        {"one version", "{\"min_supported_version\":\"4.0.0\"}"},
        {"a version as a number", "{\"min_supported_version\":4,\"current_version\":\"5.0.0\"}"},
        {"the address as a number", with("update_url", 7)},
        {"an array", "[\"4.0.0\",\"5.0.0\"]"},
        {"a comment", Unsigned("4.0.0", "5.0.0") + " /* note */"},
        {"unsigned", Unsigned("4.0.0", "5.0.0", "https://dl.test/x")},
        {"the minimum changed after signing", with("min_supported_version", "4.0.1")},
        {"the newest changed after signing", with("current_version", "5.0.1")},
        {"the address changed after signing", with("update_url", "https://dl.test/y")},
        {"the address added after signing", QByteArray::fromStdString(urlAdded.dump())},
        {"a sequence added after signing", with("sequence", 9)},
        {"the sequence changed after signing", numberedWith("sequence", 10)},
        {"the sequence removed after signing", QByteArray::fromStdString(numberRemoved.dump())},
        {"a sequence as text", numberedWith("sequence", "9")},
        {"a negative sequence", numberedWith("sequence", -9)},
        {"a fractional sequence", numberedWith("sequence", 9.5)},
        {"a sequence past 64 bits", numberedWith("sequence", 18446744073709551616.0)},
        {"a notice's signature", with("signature", noticeSignature)},
        {"signed without the tag", with("signature", untagged)},
        {"an empty signature", with("signature", "")},
        {"a signature as a number", with("signature", 1)},
        {"signed, plain http address", SignedManifest("4.0.0", "5.0.0", "http://dl.test/x")},
        {"signed, script address", SignedManifest("4.0.0", "5.0.0", "javascript:alert(1)")},
        {"signed, file address", SignedManifest("4.0.0", "5.0.0", "file:///tmp/quorvex")},
    };
    for (const Case& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.server.Started());
        // The starting point differs from an updater that has read nothing: an update is available
        // and the address is not the built-in one. A bad manifest that reset the state would
        // therefore be noticed too.
        f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(200, SignedManifest("2.0.0", "3.5.0", "https://dl.test/1")));
        const auto updater = f.Make({"/a"});
        ASSERT_TRUE(updater->IsUpdateAvailable());
        f.server.Set(ManifestServer::Path("/a"), c.body.isEmpty() ? TestHttpReply::Of(500, "down") : TestHttpReply::Of(200, c.body));
        f.Notice(*updater);
        // The second request proves that the bad reply was really fetched, so the unchanged values
        // are not due to a notice that started no read.
        EXPECT_EQ(f.server.Count(ManifestServer::Path("/a")), 2) << c.name;
        EXPECT_TRUE(updater->IsVersionSupported()) << c.name;
        EXPECT_TRUE(updater->IsUpdateAvailable()) << c.name;
        EXPECT_EQ(updater->GetUpdateUrl(), "https://dl.test/1") << c.name;
    }

    // The same manifest as signed is taken.
    Fixture f;
    // The counter-check: unaltered, the manifest from which the cases were derived makes the
    // version unsupported and sets its address.
    ASSERT_TRUE(f.server.Started());
    f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(200, signedBody));
    const auto updater = f.Make({"/a"});
    EXPECT_FALSE(updater->IsVersionSupported());
    EXPECT_EQ(updater->GetUpdateUrl(), url);
}

// A signed manifest stays signed: whoever serves the manifest could serve an old one after a newer
// one and turn "Update Required" off again. Only a manifest at least as new as every one taken
// counts, also after a restart; one without a sequence counts until one with a sequence was taken.
TEST(Updater, AnOlderSignedManifestAfterANewerOneChangesNothingAlsoAfterARestart) {
    const std::string builtIn = velkor::updater::UpdaterSettings::Defaults().update_url;
    Fixture f;
    ASSERT_TRUE(f.server.Started());
    const auto serve = [&f](const QByteArray& body) { f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(200, body)); };
    serve(SignedManifest("2.0.0", "3.0.0"));
    auto updater = f.Make();
    EXPECT_TRUE(updater->IsVersionSupported());
    // A manifest without a sequence is taken but leaves no number behind, so others without one
    // still count after it.
    EXPECT_EQ(velkor::core::appdata::AppData::GetUpdateManifestSequence(), std::nullopt);

    struct Step {
        const char* what;
        QByteArray body;
        bool supported;
        bool available;
        std::string url;
    };
    // The steps run in this order on one updater, and each depends on the highest sequence taken
    // so far: 5 is taken, 4 and the one without a number are refused, 5 again changes nothing, 6
    // is taken, and 5 is then too old.
    const Step steps[] = {
        {"a numbered one after one without", SignedManifest("3.0.1", "3.0.1", "https://dl.test/5", 5), false, true,
         "https://dl.test/5"},
        {"an older one", SignedManifest("2.0.0", "3.0.0", "https://dl.test/4", 4), false, true, "https://dl.test/5"},
        {"one without a sequence", SignedManifest("2.0.0", "3.0.0", "https://dl.test/0"), false, true,
         "https://dl.test/5"},
        {"the same one again", SignedManifest("3.0.1", "3.0.1", "https://dl.test/5", 5), false, true,
         "https://dl.test/5"},
        // A newer manifest counts whatever it says, a lower minimum too.
        {"a newer one", SignedManifest("2.0.0", "3.1.0", "https://dl.test/6", 6), true, true, "https://dl.test/6"},
        {"the older one once more", SignedManifest("3.0.1", "3.0.1", "https://dl.test/5", 5), true, true,
         "https://dl.test/6"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        serve(step.body);
        f.Notice(*updater);
        EXPECT_EQ(updater->IsVersionSupported(), step.supported);
        EXPECT_EQ(updater->IsUpdateAvailable(), step.available);
        EXPECT_EQ(updater->GetUpdateUrl(), step.url);
    }
    // The refused manifests must not have lowered the stored number.
    EXPECT_EQ(velkor::core::appdata::AppData::GetUpdateManifestSequence(), 6u);

    // The next run remembers the newest sequence: neither an older manifest nor one without a
    // sequence counts, from the first read on.
    updater.reset();
    serve(SignedManifest("3.0.1", "4.0.0", "https://dl.test/old", 5));
    updater = f.Make();
    // Only the sequence outlives the restart. Flags and address begin anew, so with sequence 5
    // refused against the stored 6 the updater stands as if it had read nothing.
    EXPECT_TRUE(updater->IsVersionSupported());
    EXPECT_FALSE(updater->IsUpdateAvailable());
    EXPECT_EQ(updater->GetUpdateUrl(), builtIn);
    serve(SignedManifest("3.0.1", "4.0.0", "https://dl.test/old"));
    f.Notice(*updater);
    EXPECT_TRUE(updater->IsVersionSupported());
    EXPECT_EQ(updater->GetUpdateUrl(), builtIn);
    // The same versions that were refused above now count, because 7 is above the stored 6.
    serve(SignedManifest("3.0.1", "4.0.0", "https://dl.test/7", 7));
    f.Notice(*updater);
    EXPECT_FALSE(updater->IsVersionSupported());
    EXPECT_EQ(updater->GetUpdateUrl(), "https://dl.test/7");
    EXPECT_EQ(velkor::core::appdata::AppData::GetUpdateManifestSequence(), 7u);
}

TEST(Updater, OnlyAnHttpsAddressIsTakenAsTheUpdateAddress) {
    struct Case {
        const char* address;
        bool taken;
    };
    const Case cases[] = {
        {"https://dl.test/get?v=3.1&os=linux", true},
        {"https://127.0.0.1:8443/x", true},
        {"HTTPS://Dl.Test/x", true},
        {"http://dl.test/x", false},
        {"ftp://dl.test/x", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https:dl.test", false},
        {"//dl.test/x", false},
        {"dl.test/x", false},
        {"https://dl test/x", false},
        {"https://dl.test/\"onclick=\"x", false},
        {"https://dl.test/<b>", false},
        {"", false},
    };
    const std::string builtIn = velkor::updater::UpdaterSettings::Defaults().update_url;
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateManifest::IsUpdateUrl(c.address), c.taken) << c.address;
        // As the configured address: refused ones give way to the built-in address.
        Fixture f;
        ASSERT_TRUE(f.server.Started());
        // No reply is set for "/a", so the read gets a 404 and the address can come only from the
        // settings. That is why this test need not wait for the read.
        velkor::updater::UpdaterSettings settings = f.server.Settings({"/a"});
        settings.update_url = c.address;
        Updater updater(&f.gateway, settings);
        EXPECT_EQ(updater.GetUpdateUrl(), c.taken ? std::string(c.address) : builtIn) << c.address;
    }
    // The built-in address replaces refused ones, so it has to pass the same check.
    EXPECT_TRUE(UpdateManifest::IsUpdateUrl(builtIn));
}

TEST(Updater, AGatewayThatNeverAnswersHoldsNeitherTheBuilderNorTheRelayNorTheClose) {
    Fixture f;
    ASSERT_TRUE(f.server.Started());
    for (const char* prefix : {"/h1", "/h2", "/h3"}) {
        f.server.Set(ManifestServer::Path(prefix), TestHttpReply::Hang());
    }
    auto start = std::chrono::steady_clock::now();
    // The constructor must return while the first read is still going on; were it to read the
    // manifest itself, it would hang on the first gateway.
    auto updater = std::make_unique<Updater>(&f.gateway, f.server.Settings({"/h1", "/h2", "/h3"}));
    EXPECT_LT(SecondsSince(start), 1.0);
    // Makes sure that the read is already held by the first gateway, so that the notice and the
    // close below meet a read in progress.
    ASSERT_TRUE(WaitFor([&] { return f.server.Count(ManifestServer::Path("/h1")) == 1; }, 10000));

    // The relay hands over a notice and goes on with its next message at once.
    start = std::chrono::steady_clock::now();
    f.gateway.Receive(P2PMessage{UpdateNotice(0, NanosFromNow(-10)), "publisher"});
    EXPECT_LT(SecondsSince(start), 1.0);

    // The read is still waiting on the first gateway: closing breaks it off.
    EXPECT_EQ(updater->ReadsDone(), 0u);
    // Until a manifest has been taken, the version counts as supported.
    EXPECT_TRUE(updater->IsVersionSupported());
    start = std::chrono::steady_clock::now();
    updater.reset();
    // The gateway never answers, so the close can be this quick only if it cancels the request
    // instead of waiting for it.
    EXPECT_LT(SecondsSince(start), 4.0);
    // A read that was broken off must not go on to the next gateway.
    EXPECT_EQ(f.server.Count(ManifestServer::Path("/h2")), 0);
}

TEST(Updater, ANoticeDuringARunningReadIsReadAfterIt) {
    Fixture f;
    ASSERT_TRUE(f.server.Started());
    // The delay leaves time to change the reply and deliver the notice while the first read still
    // waits for its answer.
    const auto updater = f.MakeSlow(SignedManifest("3.0.0", "3.0.0"), 1500);
    f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(200, SignedManifest("3.0.1", "3.0.1")));
    f.gateway.Receive(P2PMessage{UpdateNotice(0, NanosFromNow(-10)), "publisher"});
    // Two ended reads mean that the notice was neither lost nor counted as served by the read that
    // was already running.
    ASSERT_TRUE(WaitForReads(*updater, 2));
    EXPECT_EQ(f.server.Count(ManifestServer::Path("/a")), 2);
    // Only the second reply asks for 3.0.1, so the flag shows that the later read's result is the
    // one that stands.
    EXPECT_FALSE(updater->IsVersionSupported());
}

TEST(Updater, ANoticeAfterWhichTheVersionIsUnsupportedTellsEachListenerOnce) {
    Fixture f;
    ASSERT_TRUE(f.server.Started());
    f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(200, SignedManifest("3.0.0", "3.0.0")));
    const auto updater = f.Make();
    CountingListener first;
    CountingListener second;
    CountingListener removed;
    updater->AddListener(&first);
    // Added twice, yet the counts below expect one call per notice; the null pointer that follows
    // must be ignored.
    updater->AddListener(&first);
    updater->AddListener(nullptr);
    updater->AddListener(&second);
    updater->AddListener(&removed);
    updater->RemoveListener(&removed);

    f.Notice(*updater);  // still supported: nobody is told
    EXPECT_EQ(first.calls, 0);

    f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(200, SignedManifest("3.0.1", "3.0.1")));
    f.Notice(*updater);
    EXPECT_FALSE(updater->IsVersionSupported());
    // The count is checked as soon as Notice returns, so the updater must tell its listeners
    // before it reports the read as ended.
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(removed.calls, 0);

    // Unsupported stays unsupported when the next read finds nothing, and is told again.
    f.server.Set(ManifestServer::Path("/a"), TestHttpReply::Of(404, ""));
    // The 404 leaves the flag from the read before. Listeners are told because the version is
    // unsupported after the notice, not because the flag has changed.
    f.Notice(*updater);
    EXPECT_EQ(first.calls, 2);
}

TEST(Updater, TheFirstReadCallbackRunsOnceWhetherGivenBeforeOrAfterTheRead) {
    Fixture f;
    ASSERT_TRUE(f.server.Started());
    // The delay leaves time to hand over the callback before the first read ends; without it, this
    // could turn into the second case, where the callback is run at once.
    const auto slow = f.MakeSlow(SignedManifest("3.0.1", "3.0.1"), 500);
    Updater& updater = *slow;
    std::atomic<int> before{0};
    std::atomic<bool> sawUnsupported{false};
    updater.OnFirstRead([&] {
        ++before;
        // Asks the updater from inside the callback, so the updater must be able to answer while
        // it runs the callback.
        sawUnsupported = !updater.IsVersionSupported();
    });
    ASSERT_TRUE(WaitForReads(updater, 1));
    f.Notice(updater);  // later reads call nothing
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(sawUnsupported);  // the flags were set when it ran

    // A plain int is enough here, since the callback is expected to run on this thread before
    // OnFirstRead returns.
    int after = 0;
    updater.OnFirstRead([&] { ++after; });
    EXPECT_EQ(after, 1);  // the read had ended: called at once
}
