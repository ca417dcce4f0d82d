#pragma once

// What the Monero pairs' kill tests share: how a run's maker gets his Monero.

#include "BtcOrvSwapNode.h"
#include "SwapKillRun.h"
#include "XmrSwapChains.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::test {

// The coins a kill test's chain holds from its start: two unlocked coinbases at the first address
// of the first test phrase, the same start as the swap cases' chain, mined once per build folder.
// The first run's maker holds that phrase and takes them, so the run mines none of the 62 blocks
// that pay a maker of a random phrase and unlock his coins, each of which costs the daemon its
// proof of work.
inline std::vector<std::pair<std::string, int>> KillChainPrepaid() {
    return {{kAbandonArtAddress, 2}};
}

// A wallet's own part of its configuration: the Monero server, and the first run's maker's phrase.
inline nlohmann::json MoneroSide(const XmrSwapChains& chains, const SwapRun& run, bool maker) {
    nlohmann::json side{{"monero", chains.ServerEntry()}};
    if (maker && run.index == 0) {
        side["phrase"] = SwapWalletPhrase(0);
    }
    return side;
}

// Two unlocked coinbases to the maker: those of the chain's start for the first run's maker, mined
// with the blocks after them for a later one (at the address his wallet named). What they paid
// him, in atomic units.
inline uint64_t PayMaker(XmrSwapChains& chains, const SwapRun& run, const nlohmann::json& ready) {
    if (run.index == 0) {
        if (const std::optional<uint64_t> paid = chains.ClaimPrepaid(kAbandonArtAddress, 2)) {
            return *paid;
        }
    }
    return chains.Pay(ready.at("xmr-address").get<std::string>(), 2);
}

}  // namespace velkor::test
