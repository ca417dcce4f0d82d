#pragma once

#include "app/config/ServerSettings.h"

#include <QtPlugin>

namespace velkor::core::network {

// What every coin observer offers besides its service: the server settings it was built with.
class ICoinNetworkObserver {
public:
    virtual ~ICoinNetworkObserver() = default;
    virtual velkor::config::ServerSettings GetServerSettings() const = 0;
};

}  // namespace velkor::core::network

Q_DECLARE_INTERFACE(velkor::core::network::ICoinNetworkObserver, "network::ICoinNetworkObserver")
