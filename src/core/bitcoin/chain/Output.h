#pragma once

#include "core/bitcoin/chain/Script.h"

#include <cstdint>

namespace velkor::core::bitcoin::chain {

// One transaction output: a value in smallest units and its locking script.
struct Output {
    uint64_t value = 0;
    Script script;

    bool operator==(const Output& other) const = default;
};

}  // namespace velkor::core::bitcoin::chain
