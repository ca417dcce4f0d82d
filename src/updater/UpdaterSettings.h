#pragma once

#include <string>
#include <vector>

namespace velkor::updater {

// Where the update manifest is read and whose notices are trusted: the configuration's "updater"
// entry, each field falling back to the publisher's built-in value.
struct UpdaterSettings {
    std::string ipns_name;              // base36 IPNS key name of the manifest
    std::vector<std::string> gateways;  // base addresses tried in order, the path appended directly
    std::string update_url;             // update address until a manifest names one
    std::string signing_public_key;     // uncompressed SEC1 secp256k1 point as 130 hex digits
    std::string ca_file;                // PEM certificate authorities trusted instead of the system's when set

    static UpdaterSettings Defaults() {
        UpdaterSettings settings;
        settings.ipns_name = "k51qzi5uqu5dh3vq7f2gk0xw6m8n4rpy1tj9sc5ahebz3ldiu7o6k2q0vwn8e4";
        settings.gateways = {
            "198.51.100.17:9080",
            "198.51.100.17:8080",
            "198.51.100.42:9080",
            "198.51.100.93:9080",
            "198.51.100.42:8080",
            "https://ipfs-gw1.quorvex.example",
            "https://ipfs-gw2.quorvex.example",
            "https://ipfs-gw3.quorvex.example",
            "https://ipfs-gw4.quorvex.example",
            "https://ipfs-gw5.quorvex.example",
        };
        settings.update_url = "https://quorvex.example/download";
        settings.signing_public_key =
            "04164e9b941bd68bf14b23916f0775664ed5231b85a39a6b10c40d3a8b5affa590e8b7db0b7ff4bbf93cb5a8f6ea56377f2d64a664ebd117fb3938a399ba163128";
        return settings;
    }

    bool operator==(const UpdaterSettings&) const = default;
};

}  // namespace velkor::updater
