#pragma once

#include "core/p2p/waku/IWakuConfigProvider.h"

#include <cstdint>
#include <string>
#include <vector>

// The relay node configuration of a wallet: listens on port 60000, keeps peers alive every 15 s,
// runs relay, store and peer discovery from the given bootstrap records (discovery resting while
// the node is connected to as many bootstrap nodes as the gateway needs peers), and keeps its
// message store in the given database. The library's own records follow the program's relay
// log level once logging is set up.
class WakuConfigProvider : public IWakuConfigProvider {
public:
    WakuConfigProvider(std::vector<std::string> bootstrapNodes, std::string databaseUrl);

    std::string GetNodeConfig() const override;

private:
    std::string host_ = "0.0.0.0";
    int32_t port_ = 60000;
    int32_t keepAliveInterval_ = 15;
    bool relay_ = true;
    bool store_ = true;
    bool discV5_ = true;
    std::vector<std::string> bootstrapNodes_;
    std::string logLevel_;
    std::string databaseUrl_;
};
