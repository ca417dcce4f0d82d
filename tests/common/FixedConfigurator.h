#pragma once

#include "app/config/IConfigurator.h"

#include <nlohmann/json.hpp>

namespace velkor::test {

// A configurator that answers a configuration document given by the test, and an empty
// blockchain-settings document.
class FixedConfigurator : public velkor::config::IConfigurator {
public:
    explicit FixedConfigurator(nlohmann::json config) : config_(std::move(config)) {}
    bool GetConfig(nlohmann::json& out) override {
        out = config_;
        return true;
    }
    bool GetBlockchainSettings(nlohmann::json& out) override {
        out = nlohmann::json::object();
        return true;
    }

private:
    nlohmann::json config_;
};

}  // namespace velkor::test
