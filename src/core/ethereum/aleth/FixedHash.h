#pragma once

// A fixed-size byte value (an address, a hash, a public key) ordered as the big-endian number
// it holds.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dev {

template <size_t N>
class FixedHash {
public:
    FixedHash() { bytes_.fill(0); }
    // Takes the bytes when there are exactly N of them; otherwise the value stays all zero.
    explicit FixedHash(const std::vector<uint8_t>& data) {
        bytes_.fill(0);
        if (data.size() == N) {
            std::copy(data.begin(), data.end(), bytes_.begin());
        }
    }
    explicit FixedHash(const std::array<uint8_t, N>& data) : bytes_(data) {}

    bool IsZero() const {
        return std::all_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b == 0; });
    }
    std::vector<uint8_t> AsBytes() const { return {bytes_.begin(), bytes_.end()}; }
    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }
    static constexpr size_t size() { return N; }
    uint8_t& operator[](size_t i) { return bytes_[i]; }
    uint8_t operator[](size_t i) const { return bytes_[i]; }

    auto operator<=>(const FixedHash&) const = default;

private:
    std::array<uint8_t, N> bytes_;
};

}  // namespace dev
