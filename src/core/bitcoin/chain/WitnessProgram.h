#pragma once

#include "core/bitcoin/chain/Bytes.h"

#include <cstdint>

namespace velkor::core::bitcoin::chain {

// A segregated-witness output's version (0 to 16) and program (2 to 40 bytes; 20 or 32 for
// version 0).
struct WitnessProgram {
    uint8_t version = 0;
    Bytes program;

    bool operator==(const WitnessProgram& other) const = default;
};

}  // namespace velkor::core::bitcoin::chain
