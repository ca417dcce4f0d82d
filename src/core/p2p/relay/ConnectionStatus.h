#pragma once

#include <string>

// A change of the connection to one peer, as the node library reports it.
struct ConnectionStatus {
    std::string peerId;
    bool connected = false;
};
