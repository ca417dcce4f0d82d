#pragma once

// The explorer stand-in that shows one wallet another view of the test's geth node: its account
// lists are always empty. The node and its chain stay real; only what this one wallet sees of them
// differs. (A wallet's view of the node itself is changed by the JSON-RPC stand-in
// chains/EthRpcForwarder.h.)

#include "common/LocalHttpsServer.h"

#include <memory>

namespace velkor::test {

// An Etherscan-style explorer that knows no transaction: every account list (txlist,
// txlistinternal, tokentx) is answered with status "0", "No transactions found" and an empty
// result, as the real API answers an empty list; its supply call answers, so the wallet takes it
// for reachable. Started; its base URL is the wallet's explorer URL.
std::unique_ptr<LocalHttpsServer> StartEmptyExplorer();

}  // namespace velkor::test
