#include "core/p2p/waku/WakuConfigProvider.h"

#include "core/p2p/waku/WakuGateway.h"

#include <nlohmann/json.hpp>

WakuConfigProvider::WakuConfigProvider(std::vector<std::string> bootstrapNodes, std::string databaseUrl)
    : bootstrapNodes_(std::move(bootstrapNodes)), databaseUrl_(std::move(databaseUrl)) {}

std::string WakuConfigProvider::GetNodeConfig() const {
    const nlohmann::json config = {
        {"host", host_},
        {"port", port_},
        {"keepAliveInterval", keepAliveInterval_},
        {"relay", relay_},
        {"store", store_},
        {"discV5", discV5_},
        {"discV5BootstrapNodes", nlohmann::json(bootstrapNodes_)},
        // Discovery rests while as many bootstrap nodes as the gateway needs peers are connected.
        {"discV5RestPeers", WakuGateway::kConnectionThreshold},
        {"logLevel", logLevel_},
        {"databaseURL", databaseUrl_},
    };
    return config.dump();
}
