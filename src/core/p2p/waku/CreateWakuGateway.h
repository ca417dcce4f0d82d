#pragma once

#include "core/p2p/IP2PGateway.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The wallet's relay gateway: its node keeps the message store "p2pnet.db" and the identity
// "session.bin" in the wallet folder and finds peers through the bootstrap records. Nothing is
// started. An empty shared key means the built-in one.
std::unique_ptr<IP2PGateway> CreateWakuGateway(const std::optional<std::vector<std::string>>& bootstrapNodes,
                                               const std::string& walletFolder,
                                               const std::string& sharedKey = {});
