#pragma once

// Multiples of one fixed point for constant-time multiplication by secret scalars.

#include "core/private/crypto/ec/Ed25519Point.h"

#include <array>
#include <cstdint>

namespace velkor::core::monero::crypto {

class FixedBaseTable {
public:
    // Builds the 32 rows of 8 entries: entry j of row i is (j+1) * 256^i * base. Takes a few
    // milliseconds; the tables of the program's fixed points are built once and shared.
    explicit FixedBaseTable(const GeExtended& base);

    // scalar * base for a scalar below 2^255 (32 bytes little-endian; secret). Constant time:
    // no branch and no memory address depends on the scalar.
    GeExtended Multiply(const uint8_t* scalar) const;

    // The table of the curve's base point B.
    static const FixedBaseTable& Base();

private:
    // Entry for a digit in -8..8 of row `row`, chosen by masks over the whole row.
    GePrecomputed Select(int row, int8_t digit) const;

    std::array<std::array<GePrecomputed, 8>, 32> rows_;
};

}  // namespace velkor::core::monero::crypto
