#pragma once

// An unsigned Ethereum transaction as the builders fill it; quantities hold kUnset until set.

#include "core/ethereum/aleth/Common.h"

namespace dev::eth {

struct TransactionDraft {
    bool creation = false;
    Address from;
    Address to;
    uint256_t value = 0;
    bytes data;
    uint256_t nonce = kUnset;
    uint256_t gas = kUnset;
    uint256_t gasPrice = kUnset;
};

}  // namespace dev::eth
