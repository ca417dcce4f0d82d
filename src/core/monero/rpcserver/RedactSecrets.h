#pragma once

#include <string>

namespace velkor::core::monero::rpcserver {

// The body for a log line: every member that carries a password, seed words or a private key
// ("password", "seed", "seed_offset", "viewkey", "spendkey", "key", "mnemonic"), at any depth,
// has its value replaced by "<redacted>". A body that is not JSON is not logged at all.
std::string RedactSecrets(const std::string& body);

}  // namespace velkor::core::monero::rpcserver
