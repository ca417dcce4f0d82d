#include "core/p2p/waku/WakuConfigProvider.h"

#include "app/utils/Log.h"
#include "core/p2p/waku/WakuGateway.h"

#include <nlohmann/json.hpp>

namespace {

// The relay library's own records become relay log lines; the library makes only those of the
// relay channel's level and above once the program's logging is set up (its informational records
// alone were over a hundred in a minute of a wallet whose relay could not connect). Without a
// set-up (tests, tools) it keeps its informational records.
std::string LibraryLogLevel() {
    using velkor::log::IsEnabled;
    using velkor::log::PeerToPeer;
    using velkor::log::Severity;
    if (velkor::log::GetSeverity(PeerToPeer) == 0 || IsEnabled(PeerToPeer, Severity::Info)) {
        return IsEnabled(PeerToPeer, Severity::Debug) ? "debug" : "info";
    }
    return IsEnabled(PeerToPeer, Severity::Warning) ? "warn" : "error";
}

}  // namespace

WakuConfigProvider::WakuConfigProvider(std::vector<std::string> bootstrapNodes, std::string databaseUrl)
    : bootstrapNodes_(std::move(bootstrapNodes)), logLevel_(LibraryLogLevel()), databaseUrl_(std::move(databaseUrl)) {}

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
