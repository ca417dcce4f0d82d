#pragma once

#include <QUuid>
#include <QVariant>

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::utils {

// Last known per-account values (balance, network fee, nonces) per wallet, kept in memory for the
// whole run so that a page can answer at once while fresh data is fetched. Thread-safe; values
// are stored and handed out as detached copies.
class ValueCache {
public:
    // A copy of the value, or an invalid QVariant when nothing is stored under the key.
    static QVariant Get(const std::string& walletId, const std::string& key);
    // Stores a copy of `value`, replacing an earlier one.
    static void Set(const std::string& walletId, const QVariant& value, const std::string& key);
    // The key without one trailing "::" ("Account::BTC::Balance::" -> "Account::BTC::Balance").
    static std::string NormalizeKey(const std::string& key);
};

// A UUID of 16 random bytes (all 128 bits random, no version bits). Throws std::runtime_error
// when the system's random generator fails.
QUuid NewRandomUuid();

// The UUID of SHA-256(bytes) folded to 16 bytes (byte i xor byte i+16), fields little-endian.
QUuid FoldToUuid(const std::vector<uint8_t>& bytes);

}  // namespace velkor::utils
