#pragma once

#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/Script.h"

#include <vector>

namespace velkor::core::bitcoin::chain {

// One transaction input: the output it spends, its input script, sequence and witness stack
// (first item first).
struct Input {
    static constexpr uint32_t kFinalSequence = 0xFFFFFFFF;

    OutPoint previous;
    Script script;
    uint32_t sequence = kFinalSequence;
    std::vector<Bytes> witness;

    bool operator==(const Input& other) const = default;
};

}  // namespace velkor::core::bitcoin::chain
