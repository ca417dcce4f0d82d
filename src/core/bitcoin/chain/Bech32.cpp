/*
 * Encodes and decodes Bech32 text and regroups bits between bytes and 5-bit values. Both
 * directions run PolyMod over the expanded human-readable part and the values; the two variants
 * differ only in the constant the result must equal. The encoder solves for the six checksum
 * values, while the decoder includes the received ones and learns the variant from the result.
 * ConvertBits is not called by either, so a caller with 8-bit data regroups it before encoding and
 * after decoding.
 */
#include "core/bitcoin/chain/Bech32.h"

#include "core/bitcoin/chain/AlphabetIndex.h"

#include <array>

namespace velkor::core::bitcoin::chain {

namespace {

constexpr const char* kCharset = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
constexpr size_t kMaxLength = 90;
constexpr uint32_t kBech32Constant = 1;
constexpr uint32_t kBech32mConstant = 0x2bc830a3;

// Computes a 30-bit remainder over 5-bit symbols. `top` holds the five bits about to be shifted
// out, and each set bit XORs in its generator. Starting from 1 instead of 0 makes leading zero
// values affect the result.
uint32_t PolyMod(const Bytes& values) {
    constexpr std::array<uint32_t, 5> kGenerator = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3};
    uint32_t checksum = 1;
    for (uint8_t value : values) {
        const uint32_t top = checksum >> 25;
        checksum = ((checksum & 0x1ffffff) << 5) ^ value;
        for (size_t i = 0; i < kGenerator.size(); ++i) {
            if ((top >> i) & 1) {
                checksum ^= kGenerator[i];
            }
        }
    }
    return checksum;
}

// Lists the high three bits of each character, a zero, then the low five bits, so that each entry
// fits a 5-bit symbol. "bc" becomes 3 3 0 2 3.
Bytes ExpandHrp(const std::string& hrp) {
    Bytes expanded;
    expanded.reserve(hrp.size() * 2 + 1);
    for (char c : hrp) {
        expanded.push_back(static_cast<uint8_t>(static_cast<unsigned char>(c) >> 5));
    }
    expanded.push_back(0);
    for (char c : hrp) {
        expanded.push_back(static_cast<uint8_t>(static_cast<unsigned char>(c) & 31));
    }
    return expanded;
}

uint32_t ConstantOf(Bech32Encoding encoding) {
    return encoding == Bech32Encoding::Bech32 ? kBech32Constant : kBech32mConstant;
}

constexpr AlphabetIndex kCharsetIndex(kCharset);

}  // namespace

std::string EncodeBech32(Bech32Encoding encoding, const std::string& hrp, const Bytes& values) {
    // Counts one separator and six checksum characters, so a two-character part leaves room for 81
    // values.
    if (hrp.empty() || hrp.size() + 1 + values.size() + 6 > kMaxLength) {
        return {};
    }
    for (char c : hrp) {
        if (c < 33 || c > 126 || (c >= 'A' && c <= 'Z')) {
            return {};
        }
    }
    Bytes enc = ExpandHrp(hrp);
    for (uint8_t value : values) {
        if (value >= 32) {
            return {};
        }
        enc.push_back(value);
    }
    // The zeros hold the checksum's place. XORing the remainder with the constant then gives the
    // six values that make PolyMod of the finished string equal that constant.
    enc.insert(enc.end(), 6, 0);
    const uint32_t mod = PolyMod(enc) ^ ConstantOf(encoding);
    std::string text = hrp + '1';
    for (uint8_t value : values) {
        text.push_back(kCharset[value]);
    }
    for (int i = 0; i < 6; ++i) {
        // Takes the 30 bits from the top, five at a time: a shift of 25 for the first character
        // and 0 for the last.
        text.push_back(kCharset[(mod >> (5 * (5 - i))) & 31]);
    }
    return text;
}

std::optional<Bech32Data> DecodeBech32(const std::string& text) {
    if (text.size() > kMaxLength) {
        return std::nullopt;
    }
    bool lower = false;
    bool upper = false;
    for (char c : text) {
        if (c < 33 || c > 126) {
            return std::nullopt;
        }
        lower = lower || (c >= 'a' && c <= 'z');
        upper = upper || (c >= 'A' && c <= 'Z');
    }
    if (lower && upper) {
        return std::nullopt;
    }
    // The last '1' is the separator: the human-readable part may contain that digit, the data
    // alphabet does not.
    const size_t separator = text.rfind('1');
    // Requires six characters after the separator, without which the resize that strips the
    // checksum would underflow.
    if (separator == std::string::npos || separator == 0 || separator + 7 > text.size()) {
        return std::nullopt;
    }
    Bech32Data data;
    for (size_t i = 0; i < separator; ++i) {
        const char c = text[i];
        // The checksum is defined over the lower-case form, so the part is lowered before
        // ExpandHrp sees it.
        data.hrp.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    for (size_t i = separator + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        const int value = kCharsetIndex.Of(c);
        if (value < 0) {
            return std::nullopt;
        }
        data.values.push_back(static_cast<uint8_t>(value));
    }
    Bytes check = ExpandHrp(data.hrp);
    check.insert(check.end(), data.values.begin(), data.values.end());
    const uint32_t mod = PolyMod(check);
    if (mod == kBech32Constant) {
        data.encoding = Bech32Encoding::Bech32;
    } else if (mod == kBech32mConstant) {
        data.encoding = Bech32Encoding::Bech32m;
    } else {
        return std::nullopt;
    }
    data.values.resize(data.values.size() - 6);
    return data;
}

// Uses the accumulator as a queue of bits, adding `from` at a time and emitting `to` from its top.
// From 8 to 5 bits, 0xFF emits 31 and leaves 111, which padding turns into 11100, or 28.
std::optional<Bytes> ConvertBits(const Bytes& in, int from, int to, bool pad) {
    uint32_t accumulator = 0;
    int bits = 0;
    const uint32_t maxValue = (1u << to) - 1;
    Bytes out;
    out.reserve(in.size() * static_cast<size_t>(from) / static_cast<size_t>(to) + 1);
    for (uint8_t value : in) {
        if ((value >> from) != 0) {
            return std::nullopt;
        }
        // The mask drops bits already emitted. Fewer than `to` bits wait between rounds, so at
        // most 12 are pending in either regrouping between 5 and 8.
        accumulator = ((accumulator << from) | value) & 0xFFFFFF;
        bits += from;
        while (bits >= to) {
            bits -= to;
            out.push_back(static_cast<uint8_t>((accumulator >> bits) & maxValue));
        }
    }
    // Without padding, `from` or more leftover bits would mean a surplus input value, and non-zero
    // ones would be data silently lost, so both are refused.
    if (pad) {
        if (bits > 0) {
            out.push_back(static_cast<uint8_t>((accumulator << (to - bits)) & maxValue));
        }
    } else if (bits >= from || ((accumulator << (to - bits)) & maxValue) != 0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace velkor::core::bitcoin::chain
