#include "core/bitcoin/chain/ScriptNumber.h"

namespace velkor::core::bitcoin::chain {

Bytes EncodeScriptNumber(int64_t value) {
    Bytes bytes;
    if (value == 0) {
        return bytes;
    }
    const bool negative = value < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    while (magnitude > 0) {
        bytes.push_back(static_cast<uint8_t>(magnitude & 0xFF));
        magnitude >>= 8;
    }
    if (bytes.back() & 0x80) {
        bytes.push_back(negative ? 0x80 : 0x00);
    } else if (negative) {
        bytes.back() |= 0x80;
    }
    return bytes;
}

std::optional<int64_t> DecodeScriptNumber(const Bytes& item, size_t maxSize, bool requireMinimal) {
    // Eight bytes would not fit the magnitude; no script check reads more than five.
    if (item.size() > maxSize || item.size() > 8) {
        return std::nullopt;
    }
    if (item.empty()) {
        return 0;
    }
    // Minimal: the last byte carries more than the sign, unless the byte before it needs its
    // top bit for the magnitude.
    if (requireMinimal && (item.back() & 0x7F) == 0 &&
        (item.size() == 1 || (item[item.size() - 2] & 0x80) == 0)) {
        return std::nullopt;
    }
    uint64_t magnitude = 0;
    for (size_t i = 0; i < item.size(); ++i) {
        const uint8_t byte = i + 1 == item.size() ? item[i] & 0x7F : item[i];
        magnitude |= static_cast<uint64_t>(byte) << (8 * i);
    }
    const int64_t value = static_cast<int64_t>(magnitude);
    return (item.back() & 0x80) ? -value : value;
}

bool StackItemIsTrue(const Bytes& item) {
    for (size_t i = 0; i < item.size(); ++i) {
        if (item[i] != 0) {
            return !(i + 1 == item.size() && item[i] == 0x80);
        }
    }
    return false;
}

}  // namespace velkor::core::bitcoin::chain
