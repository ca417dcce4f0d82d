#pragma once

#include "core/monero/rpcserver/PostRequest.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero::rpcserver {

// "generate_from_keys": makes a wallet file from an address and its keys: "info". Carries
// secrets. The form without a spend key makes a view-only wallet.
class GenerateFromKeysRequest : public PostRequest<nlohmann::json> {
public:
    GenerateFromKeysRequest(const std::string& filename, const std::string& password, const std::string& address,
                            const std::string& viewkey, const std::string& spendkey, uint64_t restore_height,
                            bool autosave_current);
    GenerateFromKeysRequest(const std::string& filename, const std::string& password, const std::string& address,
                            const std::string& viewkey, uint64_t restore_height, bool autosave_current);
};

}  // namespace velkor::core::monero::rpcserver
