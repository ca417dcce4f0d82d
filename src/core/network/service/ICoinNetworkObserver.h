#pragma once

#include "app/config/ServerSettings.h"
#include "core/network/service/NetworkMismatch.h"

#include <QtPlugin>

#include <optional>

namespace velkor::core::network {

// What every coin observer offers besides its service: the server settings it was built with, and
// whether its server serves another network.
class ICoinNetworkObserver {
public:
    virtual ~ICoinNetworkObserver() = default;
    virtual velkor::config::ServerSettings GetServerSettings() const = 0;
    // The networks expected and found when the current server answered that it serves another
    // network than the account's; empty while it serves the right one, before it has said, or when
    // the observer cannot ask. Any thread.
    virtual std::optional<NetworkMismatch> GetNetworkMismatch() const { return std::nullopt; }
};

}  // namespace velkor::core::network

Q_DECLARE_INTERFACE(velkor::core::network::ICoinNetworkObserver, "network::ICoinNetworkObserver")
