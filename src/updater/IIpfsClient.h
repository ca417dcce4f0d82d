#pragma once

#include <string>

namespace velkor::updater {

// Reads content by its IPFS path from HTTP gateways.
class IIpfsClient {
public:
    // The body of the first gateway that answers 200; empty when none does.
    virtual std::string Get(const std::string& path) = 0;

protected:
    ~IIpfsClient() = default;
};

}  // namespace velkor::updater
