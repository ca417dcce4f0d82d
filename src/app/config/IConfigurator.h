#pragma once

#include <nlohmann/json_fwd.hpp>

namespace velkor::config {

// Source of one wallet's configuration documents.
class IConfigurator {
public:
    virtual ~IConfigurator() = default;

    // The wallet's "config.json" document in `out`; false when it cannot be read or parsed.
    virtual bool GetConfig(nlohmann::json& out) = 0;
    // The wallet's "blockchain-settings.json" document in `out`; false when it cannot be read or
    // parsed.
    virtual bool GetBlockchainSettings(nlohmann::json& out) = 0;
};

}  // namespace velkor::config
