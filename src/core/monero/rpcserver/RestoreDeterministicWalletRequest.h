/*
 * Declares a request whose answer is handed over as the raw JSON object, with no record type to
 * read it.
 */
#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "restore_deterministic_wallet": Makes a wallet file from seed words: "info". Carries secrets.
class RestoreDeterministicWalletRequest : public PostRequest<nlohmann::json> {
public:
    // Four of the arguments before seed_offset are strings too, so the compiler accepts swapped
    // ones; keep to the order filename, password, language, seed.
    RestoreDeterministicWalletRequest(const std::string& filename,
                                      const std::string& password,
                                      const std::string& language,
                                      const std::string& seed,
                                      uint64_t restore_height,
                                      const std::string& seed_offset,
                                      bool autosave_current);
};

}  // namespace velkor::core::monero::rpcserver
