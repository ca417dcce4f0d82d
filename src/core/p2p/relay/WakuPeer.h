#pragma once

// One peer of a relay node as the node library lists it.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

struct WakuPeer {
    std::string peerID;
    std::vector<std::string> protocols;
    std::vector<std::string> addrs;
    bool connected = false;
    std::vector<std::string> pubsubTopics;
    // A node of the configuration's bootstrap list.
    bool bootstrap = false;

    // Reads one element of the peers list; the first five members are required (throws
    // otherwise), the bootstrap mark is false when absent.
    static WakuPeer FromJson(const nlohmann::json& json);
};
