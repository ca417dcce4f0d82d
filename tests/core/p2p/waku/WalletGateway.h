#pragma once

// A wallet's relay gateway built the way the Wallet builds it: the wallet's "config.json" is
// installed from the built-in copy, a test changes there only what a user may change (the relay
// bootstrap nodes), and the gateway is made from what that file then says.

#include "core/p2p/IP2PGateway.h"
#include "core/p2p/waku/WakuGateway.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The gateway of wallet `walletId`; `bootstrapNodes`, when given, replace the shipped bootstrap
// records in the wallet's configuration file. Fails the calling test when the file cannot be
// written or read back.
std::unique_ptr<IP2PGateway> MakeWalletGateway(const std::string& walletId,
                                               const std::optional<std::vector<std::string>>& bootstrapNodes);

// The Waku gateway behind a gateway that MakeWalletGateway made.
WakuGateway& AsWaku(IP2PGateway& gateway);

// The node id once the gateway's node runs; empty when it did not run within the limit.
std::string WaitForNodeId(const WakuGateway& gateway, std::chrono::milliseconds limit);
