/*
 * Converts hashes between internal byte order and reversed display hex.
 */
#include "core/bitcoin/chain/OutPoint.h"

#include "app/utils/TextUtils.h"

#include <algorithm>

namespace velkor::core::bitcoin::chain {

std::string HashToHex(const Hash32& hash) { return velkor::utils::ToHex(Bytes(hash.begin(), hash.end()), true); }

std::optional<Hash32> HashFromHex(const std::string& text) {
    // 64 digits decode to exactly 32 bytes, so the reversed copy below fills the hash without
    // running past it.
    if (text.size() != 64 || !velkor::utils::IsPlainHex(text)) {
        return std::nullopt;
    }
    const Bytes bytes = velkor::utils::FromHex(text);
    Hash32 hash{};
    std::reverse_copy(bytes.begin(), bytes.end(), hash.begin());
    return hash;
}

}  // namespace velkor::core::bitcoin::chain
