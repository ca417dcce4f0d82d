#pragma once

#include <string>

// Supplies a relay node's configuration.
class IWakuConfigProvider {
public:
    virtual ~IWakuConfigProvider() = default;
    // The node configuration as compact JSON text.
    virtual std::string GetNodeConfig() const = 0;
};
