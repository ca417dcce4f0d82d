#pragma once

// What updater tests share: a manifest server on loopback whose answers a test sets per path, an
// updater pointed at it and at a test signing key, and signed update notices delivered through a
// relay stand-in.

#include "common/LocalHttpsServer.h"
#include "common/TestCertificates.h"
#include "support/LoopbackNetwork.h"
#include "updater/Updater.h"
#include "updater/UpdaterSettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace velkor::test {

// The public half of kTestSigningSecret, uncompressed, as the updater's setting takes it.
std::string TestSigningPublicKey();
// r then s, as 128 hex digits, of an ECDSA signature over SHA-256 of `text` with the test key.
std::string SignForUpdate(const std::string& text);
// A serialised update notice of `type` issued at `nanos` since 1970, signed over `signedText` (by
// default the type's and the timestamp's digits) unless `signature` is given.
std::string UpdateNotice(int type, int64_t nanos, const std::string* signedText = nullptr,
                         const std::string* signature = nullptr);
// Nanoseconds since 1970 of now plus `offsetSeconds`.
int64_t NanosFromNow(double offsetSeconds);
// A manifest body signed with the test key, as the publisher makes it; no `url`: no "update_url";
// no `sequence`: none, as manifests were issued before sequences. The values must hold nothing
// JSON escapes: the signed text is written out here by hand.
QByteArray SignedManifest(const std::string& minimum, const std::string& newest, const char* url = nullptr,
                          std::optional<uint64_t> sequence = std::nullopt);
// Waits, without an event loop, up to `timeoutMs` until `condition` holds; answers whether it does.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs);
// Waits up to `timeoutMs` until `updater` has ended `reads` manifest reads; answers whether it has.
bool WaitForReads(const updater::Updater& updater, size_t reads, int timeoutMs = 30000);

class ManifestServer {
public:
    ManifestServer();
    // Answer for the request path ("/a/ipns/<name>"); unknown paths get 404.
    // TestHttpReply::Hang() makes a gateway that takes the request and never answers.
    void Set(const std::string& path, TestHttpReply reply);
    // "https://127.0.0.1:<port>" + prefix.
    std::string Gateway(const std::string& prefix) const;
    // Settings with these gateway prefixes, the test CA, the test key and the name "testname".
    updater::UpdaterSettings Settings(const std::vector<std::string>& prefixes) const;
    int Count(const std::string& path) const { return server_->CountPath(QByteArray::fromStdString(path)); }
    static std::string Path(const std::string& prefix) { return prefix + "/ipns/testname"; }
    bool Started() const { return started_; }

private:
    TestCertificates certificates_;
    QTemporaryDir dir_;
    mutable std::mutex mutex_;
    std::map<std::string, TestHttpReply> replies_;
    std::unique_ptr<LocalHttpsServer> server_;
    bool started_ = false;
};

}  // namespace velkor::test
