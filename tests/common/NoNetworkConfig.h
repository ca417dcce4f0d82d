#pragma once

// A configuration without a network type: a Wallet built on it takes the testnet coins and
// builds no network service (no relay, no order service, no chain observers).

#include "app/config/IConfigurator.h"

#include <nlohmann/json.hpp>

namespace velkor::test {

class NoNetworkConfig : public velkor::config::IConfigurator {
public:
    bool GetConfig(nlohmann::json& out) override {
        out = {{"common", nlohmann::json::object()}};
        return true;
    }
    bool GetBlockchainSettings(nlohmann::json& out) override {
        out = nlohmann::json::object();
        return true;
    }
};

}  // namespace velkor::test
