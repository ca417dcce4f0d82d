#pragma once

#include "core/bitcoin/chain/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::core::bitcoin::chain {

// The output an input spends: the transaction's hash in internal byte order and the output's index.
struct OutPoint {
    Hash32 hash{};
    uint32_t index = 0;

    bool operator==(const OutPoint& other) const = default;
};

// 64 lower-case hex digits in display order (the bytes reversed), as explorers and servers show ids.
std::string HashToHex(const Hash32& hash);
// The hash of display-order hex text; no value unless the text is exactly 64 hex digits.
std::optional<Hash32> HashFromHex(const std::string& text);

}  // namespace velkor::core::bitcoin::chain
