#pragma once

#include "core/appdata/AppData.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace velkor::core::appdata {

// What one opened wallet keeps in memory: the exact password bytes that opened it, the file key
// stretched from them (so a save seals without stretching again) and its decrypted document.
// All three are secret.
struct AppData::WalletRecord {
    std::optional<std::string> password;
    WalletFileCipher::SessionKeyPtr key;
    std::optional<nlohmann::json> document;
    // The password a file was just created with and the key stretched from it: the first Load
    // of that file with that password takes the key instead of stretching it again, and drops
    // both. Secret.
    std::optional<std::string> created_password;
    WalletFileCipher::SessionKeyPtr created_key;
};

}  // namespace velkor::core::appdata
