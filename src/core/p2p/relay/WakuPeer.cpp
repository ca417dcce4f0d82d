/*
 * Copies a peer's JSON object into a WakuPeer, member by member.
 */
#include "core/p2p/relay/WakuPeer.h"

#include <nlohmann/json.hpp>

WakuPeer WakuPeer::FromJson(const nlohmann::json& json) {
    WakuPeer peer;
    peer.peerID = json.at("peerID").get<std::string>();
    peer.protocols = json.at("protocols").get<std::vector<std::string>>();
    peer.addrs = json.at("addrs").get<std::vector<std::string>>();
    peer.connected = json.at("connected").get<bool>();
    peer.pubsubTopics = json.at("pubsubTopics").get<std::vector<std::string>>();
    // Only absence gives false; a bootstrap member that is present but not a boolean, null
    // included, still throws.
    peer.bootstrap = json.value("bootstrap", false);
    return peer;
}
