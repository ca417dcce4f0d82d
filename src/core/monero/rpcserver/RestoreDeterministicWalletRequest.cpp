/*
 * Builds the call that restores a wallet from seed words. All seven arguments are always written,
 * so an empty seed_offset goes out as an empty string and a restore_height of 0 as 0.
 */
#include "core/monero/rpcserver/RestoreDeterministicWalletRequest.h"

namespace velkor::core::monero::rpcserver {

// The password, seed and offset stand in clear in the request text for as long as the object
// lives. RedactSecrets masks these three by key, so renaming a key here must be matched there.
RestoreDeterministicWalletRequest::RestoreDeterministicWalletRequest(const std::string& filename,
                                                                     const std::string& password,
                                                                     const std::string& language,
                                                                     const std::string& seed,
                                                                     uint64_t restore_height,
                                                                     const std::string& seed_offset,
                                                                     bool autosave_current)
    : PostRequest("restore_deterministic_wallet",
                  nlohmann::json{{"filename", filename},
                                 {"password", password},
                                 {"language", language},
                                 {"seed", seed},
                                 {"restore_height", restore_height},
                                 {"seed_offset", seed_offset},
                                 {"autosave_current", autosave_current}}) {}

}  // namespace velkor::core::monero::rpcserver
