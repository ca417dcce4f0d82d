/*
 * Makes the signed inputs of the updater tests and the server that hands them out. Notices and
 * manifests are both signed through SignForUpdate, with the secret whose public half
 * ManifestServer::Settings gives to the updater, so they verify there unless a test alters them.
 * ManifestServer looks up its reply at each request, under a mutex shared with Set, so a test can
 * change an answer between two reads.
 */
#include "UpdateTestSupport.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/Secp256k1SharedContext.h"
#include "protocol/private/dev_request.pb.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace velkor::test {

namespace {

// A key that exists only for these tests.
const std::string kTestSigningSecret = "1f62a0c2ed7eb91feff8e24620546ae9cabdfe4c1a59d9f36c8df010541aebca";

}  // namespace

std::string TestSigningPublicKey() {
    const auto* context = core::crypto::SharedSecp256k1Context();
    const auto secret = utils::FromHex(kTestSigningSecret);
    secp256k1_pubkey key;
    if (secp256k1_ec_pubkey_create(context, &key, secret.data()) != 1) {
        throw std::runtime_error("bad test key");
    }
    // Uncompressed form: the byte 04, then x and y with 32 bytes each, which gives 130 hex digits.
    std::vector<uint8_t> out(65);
    size_t size = out.size();
    secp256k1_ec_pubkey_serialize(context, out.data(), &size, &key, SECP256K1_EC_UNCOMPRESSED);
    return utils::ToHex(out);
}

std::string SignForUpdate(const std::string& text) {
    const auto* context = core::crypto::SharedSecp256k1Context();
    const auto secret = utils::FromHex(kTestSigningSecret);
    const core::crypto::Digest digest = core::crypto::Sha256(text);
    secp256k1_ecdsa_signature signature;
    // With no nonce function given, libsecp256k1 derives the nonce from key and digest, so the
    // same text gives the same signature. It also returns the low s, which is why HighS yields the
    // high one.
    if (secp256k1_ecdsa_sign(context, &signature, digest.data(), secret.data(), nullptr, nullptr) != 1) {
        throw std::runtime_error("signing failed");
    }
    std::vector<uint8_t> compact(64);
    secp256k1_ecdsa_signature_serialize_compact(context, compact.data(), &signature);
    return utils::ToHex(compact);
}

std::string UpdateNotice(int type, int64_t nanos, const std::string* signedText, const std::string* signature) {
    DevRequest request;
    request.set_type(static_cast<RequestType>(type));
    request.set_timestamp(nanos);
    // Type 0 at 17 ns signs "017", without a separator. A given signature wins, and the text is
    // then not used.
    const std::string text = signedText ? *signedText : std::to_string(type) + std::to_string(nanos);
    request.set_signature(signature ? *signature : SignForUpdate(text));
    return request.SerializeAsString();
}

int64_t NanosFromNow(double offsetSeconds) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Only the offset passes through a double; the current time stays an integer and loses no
    // nanoseconds.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() +
           static_cast<int64_t>(offsetSeconds * 1e9);
}

QByteArray SignedManifest(const std::string& minimum, const std::string& newest, const char* url,
                          std::optional<uint64_t> sequence) {
    // Must match UpdateManifest::SignedText byte for byte. "3.0.0", "3.0.1", no address and
    // sequence 5 give ["quorvex-update-manifest","3.0.0","3.0.1",null,5]: a missing address is
    // written as null, a missing sequence adds no element.
    const std::string signedText = "[\"quorvex-update-manifest\",\"" + minimum + "\",\"" + newest + "\"," +
                                   (url != nullptr ? "\"" + std::string(url) + "\"" : std::string("null")) +
                                   (sequence ? "," + std::to_string(*sequence) : std::string()) + "]";
    nlohmann::json manifest = {
        {"min_supported_version", minimum}, {"current_version", newest}, {"signature", SignForUpdate(signedText)}};
    if (url != nullptr) {
        manifest["update_url"] = url;
    }
    if (sequence) {
        manifest["sequence"] = *sequence;
    }
    return QByteArray::fromStdString(manifest.dump());
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool WaitForReads(const updater::Updater& updater, size_t reads, int timeoutMs) {
    return WaitFor([&] { return updater.ReadsDone() >= reads; }, timeoutMs);
}

ManifestServer::ManifestServer() : certificates_(TestCertificates::Make()) {
    // The handler uses mutex_ and replies_, which are declared before server_ and so outlive it.
    server_ = std::make_unique<LocalHttpsServer>(certificates_, [this](const TestHttpRequest& request) {
        std::lock_guard lock(mutex_);
        const auto found = replies_.find(request.path.toStdString());
        return found == replies_.end() ? TestHttpReply::Of(404, "not found") : found->second;
    });
    // Stops at the first failure, so the server starts only once the CA file that Settings points
    // to is written.
    started_ = dir_.isValid() && certificates_.WriteCaFile(dir_.filePath("ca.pem")) && server_->Start();
}

void ManifestServer::Set(const std::string& path, TestHttpReply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::string ManifestServer::Gateway(const std::string& prefix) const {
    return server_->BaseUrl().toStdString() + prefix;
}

updater::UpdaterSettings ManifestServer::Settings(const std::vector<std::string>& prefixes) const {
    updater::UpdaterSettings settings = updater::UpdaterSettings::Defaults();
    settings.ipns_name = "testname";
    // Drops the default gateways, so that only this server is asked.
    settings.gateways.clear();
    for (const std::string& prefix : prefixes) {
        settings.gateways.push_back(Gateway(prefix));
    }
    settings.ca_file = dir_.filePath("ca.pem").toStdString();
    settings.signing_public_key = TestSigningPublicKey();
    return settings;
}

}  // namespace velkor::test
