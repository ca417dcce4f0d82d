#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::updater {

// What one update manifest says, as read from a gateway. A gateway is no authority: the manifest
// counts only when its signature verifies over SignedText() with the update-signing key.
class UpdateManifest {
public:
    std::string min_supported_version;
    std::string current_version;
    std::optional<std::string> update_url;
    // The publisher numbers its manifests in the order it issues them; a manifest older than one
    // already taken is a replay (a gateway serving an old signed manifest to turn "Update
    // Required" off again). Manifests issued before the number existed have none.
    std::optional<uint64_t> sequence;
    std::string signature;  // r then s, 128 hex digits, over SignedText()

    // A JSON object with "min_supported_version" and "current_version" as strings, "signature" as
    // a string and, when present, "update_url" as an https address (IsUpdateUrl) and "sequence" as
    // a whole number from 0 to 2^64-1; other members are ignored. Nullopt, with the reason in
    // `why`, for anything else.
    static std::optional<UpdateManifest> Parse(const std::string& body, std::string& why);

    // The bytes the publisher signs: the compact JSON array of the tag "quorvex-update-manifest",
    // the minimum version, the newest version, the update address (null when absent) and, when
    // the manifest has one, the sequence, as in
    // ["quorvex-update-manifest","3.0.1","3.1.0","https://quorvex.example/download",7]. The tag
    // keeps a notice's signature from ever passing as a manifest's; the sequence inside the
    // signed bytes keeps a gateway from giving an old manifest a new number, or removing it.
    std::string SignedText() const;

    // True for an absolute https address with a host that a strict reading accepts: the address
    // is offered to the user as the place to download the program from.
    static bool IsUpdateUrl(const std::string& text);
};

}  // namespace velkor::updater
