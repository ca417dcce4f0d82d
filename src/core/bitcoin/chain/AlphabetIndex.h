#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velkor::core::bitcoin::chain {

// The value of each ASCII character in an encoding alphabet, -1 for characters outside it.
class AlphabetIndex {
public:
    constexpr explicit AlphabetIndex(const char* alphabet) {
        table_.fill(-1);
        for (int i = 0; alphabet[i] != '\0'; ++i) {
            table_[static_cast<size_t>(alphabet[i])] = static_cast<int8_t>(i);
        }
    }

    constexpr int Of(char c) const {
        const auto index = static_cast<unsigned char>(c);
        return index < table_.size() ? table_[index] : -1;
    }

private:
    std::array<int8_t, 128> table_{};
};

}  // namespace velkor::core::bitcoin::chain
