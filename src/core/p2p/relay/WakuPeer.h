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

    // Reads one element of the peers list; all five members are required (throws otherwise).
    static WakuPeer FromJson(const nlohmann::json& json);
};
