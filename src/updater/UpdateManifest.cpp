/*
 * Reads an update manifest from JSON and rebuilds the exact text its signature covers. Parse
 * checks only form and types and gives either a complete manifest or none, with the reason. It
 * does not verify the signature: the caller has to do that over SignedText() before relying on any
 * field.
 */
#include "updater/UpdateManifest.h"

#include <QUrl>

#include <nlohmann/json.hpp>

namespace velkor::updater {

namespace {

const char kSignedTag[] = "quorvex-update-manifest";

// The member's text when it exists as a string.
std::optional<std::string> Text(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

}  // namespace

std::optional<UpdateManifest> UpdateManifest::Parse(const std::string& body, std::string& why) {
    // With exceptions switched off, malformed JSON yields a discarded value, which is no object
    // and so fails the next check.
    const nlohmann::json manifest = nlohmann::json::parse(body, nullptr, false);
    if (!manifest.is_object()) {
        why = "the manifest is no JSON object";
        return std::nullopt;
    }
    UpdateManifest result;
    const std::optional<std::string> minimum = Text(manifest, "min_supported_version");
    const std::optional<std::string> newest = Text(manifest, "current_version");
    if (!minimum || !newest) {
        why = "the manifest lacks a version or has one of another type";
        return std::nullopt;
    }
    const std::optional<std::string> signature = Text(manifest, "signature");
    if (!signature) {
        why = "the manifest is not signed";
        return std::nullopt;
    }
    // Absent is fine, but a member that is present and wrong, even null, rejects the whole
    // manifest.
    if (manifest.contains("update_url")) {
        result.update_url = Text(manifest, "update_url");
        if (!result.update_url || !IsUpdateUrl(*result.update_url)) {
            why = "the manifest's update address is no https address";
            return std::nullopt;
        }
    }
    if (const auto found = manifest.find("sequence"); found != manifest.end()) {
        // Accepts 7 but neither -1 nor 7.0; a number above 2^64-1 is parsed as floating point and
        // fails here too.
        if (!found->is_number_unsigned()) {
            why = "the manifest's sequence is no whole number";
            return std::nullopt;
        }
        result.sequence = found->get<uint64_t>();
    }
    result.min_supported_version = *minimum;
    result.current_version = *newest;
    result.signature = *signature;
    return result;
}

std::string UpdateManifest::SignedText() const {
    // A missing address keeps its place as null, so a sequence cannot be mistaken for it:
    // ["quorvex-update-manifest","3.0.1","3.1.0",null,7]. Without a sequence the array ends after
    // four elements. Any change of order or spacing would make existing signatures fail.
    nlohmann::json text = {kSignedTag, min_supported_version, current_version,
                           update_url ? nlohmann::json(*update_url) : nlohmann::json(nullptr)};
    if (sequence) {
        text.push_back(*sequence);
    }
    return text.dump();
}

bool UpdateManifest::IsUpdateUrl(const std::string& text) {
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    // The host needs its own test: "https:/download" has the right scheme but names no host.
    return url.isValid() && !url.isRelative() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

}  // namespace velkor::updater
