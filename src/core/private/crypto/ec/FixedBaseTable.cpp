/*
 * Multiplies one fixed point by a scalar using precomputed multiples. The constructor fills the
 * rows, and Multiply recodes the scalar into signed radix-16 digits and adds one entry per digit,
 * which Select reads without revealing the digit. One row serves two neighbouring digits, so the
 * odd ones are summed first, scaled by 16, and then joined by the even ones.
 */
#include "core/private/crypto/ec/FixedBaseTable.h"

namespace velkor::core::monero::crypto {

namespace {

// 1 when b == c, else 0, without a branch.
unsigned Equal(uint8_t b, uint8_t c) {
    const uint32_t x = static_cast<uint32_t>(b ^ c);
    // Equal bytes give x = 0, and 0 - 1 wraps to 0xFFFFFFFF, whose top bit is 1. Otherwise x is 1
    // to 255 and the top bit of x - 1 is 0.
    return (x - 1) >> 31;
}

// 1 when b < 0, else 0.
unsigned Negative(int8_t b) {
    return static_cast<uint64_t>(static_cast<int64_t>(b)) >> 63;
}

}  // namespace

FixedBaseTable::FixedBaseTable(const GeExtended& base) {
    GeExtended rowBase = base;
    for (int i = 0; i < 32; ++i) {
        GeExtended multiple = rowBase;
        const GeCached rowCached = GeToCached(rowBase);
        for (int j = 0; j < 8; ++j) {
            rows_[i][j] = GeToPrecomputed(multiple);
            multiple = GeToExtended(GeAdd(multiple, rowCached));
        }
        // Eight doublings multiply by 256, one byte of the scalar per row.
        for (int k = 0; k < 8; ++k) {
            rowBase = GeToExtended(GeDouble(rowBase));
        }
    }
}

GePrecomputed FixedBaseTable::Select(int row, int8_t digit) const {
    const unsigned negative = Negative(digit);
    // Absolute value without a branch: for -3 the mask is all ones, so -3 - (-3 * 2) = 3; for a
    // positive digit the mask is 0.
    const uint8_t magnitude = static_cast<uint8_t>(digit - ((-static_cast<int>(negative) & digit) * 2));
    GePrecomputed t = GePrecomputedIdentity();
    // Digit 0 matches no entry, so the identity stays in t.
    for (int j = 0; j < 8; ++j) {
        GeCmov(t, rows_[row][j], Equal(magnitude, static_cast<uint8_t>(j + 1)));
    }
    // Negating a point swaps y+x with y-x and flips the sign of xy2d. It is computed for positive
    // digits too, so the work stays the same.
    const GePrecomputed minus{t.yminusx, t.yplusx, FeNeg(t.xy2d)};
    GeCmov(t, minus, negative);
    return t;
}

GeExtended FixedBaseTable::Multiply(const uint8_t* a) const {
    // 64 radix-16 digits, recoded to -8..7 (the last one takes the final carry).
    int8_t e[64];
    for (int i = 0; i < 32; ++i) {
        e[2 * i] = static_cast<int8_t>(a[i] & 15);
        e[2 * i + 1] = static_cast<int8_t>((a[i] >> 4) & 15);
    }
    int8_t carry = 0;
    for (int i = 0; i < 63; ++i) {
        e[i] = static_cast<int8_t>(e[i] + carry);
        // Example: digit 15 gives carry (15 + 8) >> 4 = 1 and becomes 15 - 16 = -1, while 7 gives
        // carry 0 and stays.
        carry = static_cast<int8_t>((e[i] + 8) >> 4);
        e[i] = static_cast<int8_t>(e[i] - carry * 16);
    }
    // A scalar below 2^255 has a top digit of at most 7, so with the carry it is at most 8, the
    // last entry of a row.
    e[63] = static_cast<int8_t>(e[63] + carry);

    GeExtended h = GeIdentity();
    for (int i = 1; i < 64; i += 2) {
        h = GeToExtended(GeMixedAdd(h, Select(i / 2, e[i])));
    }
    // Four doublings scale the odd-digit sum by 16. Digit 2k+1 weighs 16 * 256^k, but row k holds
    // only multiples of 256^k.
    GeProjective s = GeToProjective(GeDouble(h));
    s = GeToProjective(GeDouble(s));
    s = GeToProjective(GeDouble(s));
    h = GeToExtended(GeDouble(s));
    for (int i = 0; i < 64; i += 2) {
        h = GeToExtended(GeMixedAdd(h, Select(i / 2, e[i])));
    }
    for (int8_t& digit : e) {
        *const_cast<volatile int8_t*>(&digit) = 0;
    }
    return h;
}

const FixedBaseTable& FixedBaseTable::Base() {
    static const FixedBaseTable table(GeBasePoint());
    return table;
}

}  // namespace velkor::core::monero::crypto
