#pragma once

// Fixed-size keys and points built from byte vectors of at most their size.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace velkor::core::crypto::ec {

// The bytes zero-extended to N. Not reversed: copied to the start. Reversed: placed at the end
// and the whole array reversed, so the reversed input stands at the start. Throws
// "invalid data size" beyond N bytes.
template <size_t N>
std::array<uint8_t, N> FixedFromBytes(const std::vector<uint8_t>& bytes, bool reversed) {
    if (bytes.size() > N) {
        throw std::runtime_error("invalid data size");
    }
    std::array<uint8_t, N> out{};
    if (!reversed) {
        std::copy(bytes.begin(), bytes.end(), out.begin());
    } else {
        std::copy(bytes.begin(), bytes.end(), out.end() - static_cast<std::ptrdiff_t>(bytes.size()));
        std::reverse(out.begin(), out.end());
    }
    return out;
}

}  // namespace velkor::core::crypto::ec
