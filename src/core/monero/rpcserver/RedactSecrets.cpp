/*
 * Parses a body, masks the secret members in the parsed copy and writes that copy out again, so
 * the caller's text stays unchanged.
 */
#include "core/monero/rpcserver/RedactSecrets.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace velkor::core::monero::rpcserver {

namespace {

// Names are compared exactly, including case; a request that carries a secret under a new name
// needs that name added here.
constexpr std::array<std::string_view, 7> kSecretKeys = {"password", "seed",  "seed_offset", "viewkey",
                                                         "spendkey", "key",   "mnemonic"};

void Redact(nlohmann::json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool secret = false;
            for (std::string_view name : kSecretKeys) {
                secret = secret || it.key() == name;
            }
            // A match replaces the whole value, even an object or array, so nothing below it is
            // visited.
            if (secret) {
                *it = "<redacted>";
            } else {
                Redact(*it);
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) {
            Redact(element);
        }
    }
}

}  // namespace

std::string RedactSecrets(const std::string& body) {
    // The false makes a parse failure return a discarded value instead of throwing; a bad body of
    // 12 bytes then yields "<not json, 12 bytes>".
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        return "<not json, " + std::to_string(body.size()) + " bytes>";
    }
    Redact(parsed);
    return parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velkor::core::monero::rpcserver
