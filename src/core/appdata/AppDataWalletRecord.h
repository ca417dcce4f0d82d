#pragma once

#include "core/appdata/AppData.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace velkor::core::appdata {

// What one opened wallet keeps in memory: the exact password bytes that opened it and its
// decrypted document. Both are secret.
struct AppData::WalletRecord {
    std::optional<std::string> password;
    std::optional<nlohmann::json> document;
};

}  // namespace velkor::core::appdata
