#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velkor::core::database {

// The secret input of the per-row keys of the encrypted store tables: HMAC-SHA256 keyed with the
// wallet's BIP-39 seed (secret) over a fixed label, as 64 lower-case hexadecimal digits. The
// result is secret: callers keep it only in the database settings, wipe their copies and never
// store or log it. Throws std::runtime_error for an empty seed or a library failure.
std::string MakeDatabaseSecret(const uint8_t* seed, size_t size);

// True when `text` has the form MakeDatabaseSecret gives: exactly 64 lower-case hexadecimal
// digits. Runs in time independent of which digits the text holds.
bool IsDatabaseSecret(const std::string& text);

}  // namespace velkor::core::database
