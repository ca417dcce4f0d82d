#pragma once

#include "updater/IIpfsClient.h"

#include <atomic>
#include <string>
#include <vector>

namespace velkor::updater {

// Fetches a path from a list of gateways, one after another, until one answers 200.
class SimpleIpfsClient : public IIpfsClient {
public:
    SimpleIpfsClient(std::vector<std::string> gateways, std::string caFile);

    // The body of the first gateway answering 200 within 10 s (redirects followed); empty when
    // every gateway fails or the transfer handle cannot be made.
    std::string Get(const std::string& path) override;
    // Breaks off a running Get within about a second and makes every later one return empty at
    // once; callable from any thread. Its owner calls it before it waits for its reader to end.
    void Stop();

    // Bodies longer than this count as a failed answer: a gateway cannot fill the memory.
    static constexpr size_t kMaxBodySize = 1 << 20;

private:
    std::vector<std::string> gateways_;
    std::string caFile_;
    std::atomic<bool> stopped_{false};
};

}  // namespace velkor::updater
