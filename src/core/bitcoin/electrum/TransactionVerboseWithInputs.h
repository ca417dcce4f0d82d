#pragma once

#include "core/bitcoin/electrum/TransactionVerbose.h"

#include <cstdint>
#include <vector>

namespace velkor::core::bitcoin::electrum {

// A verbose transaction with, for each of its inputs in input order, the index of the output the
// input spends and the verbose transaction that holds that output: what the history needs to tell
// who paid whom.
struct TransactionVerboseWithInputs {
    struct SpentInput {
        int64_t index = 0;
        TransactionVerbose transaction;
    };
    std::vector<SpentInput> inputs;
    TransactionVerbose transaction;
};

}  // namespace velkor::core::bitcoin::electrum
