/*
 * Converts between bytes, hex digits and UTF-8 strings, and trims, measures and parses decimal
 * text. The hex code shares one digit decoder whose result 255 marks a bad character: the two
 * checkers look for that mark, while the conversion to bytes lets it run into the arithmetic.
 * Digit counting trims its text first, so trailing zeros never count as decimals.
 */
#include "app/utils/TextUtils.h"

#include <QStringList>

#include <cctype>
#include <charconv>
#include <cmath>

namespace velkor::utils {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// 255 is free to mean "no digit" because real digits give only 0 to 15; 'b' gives 'b' - 'a' + 10 =
// 11.
uint8_t HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return uint8_t(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return uint8_t(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return uint8_t(c - 'A' + 10);
    }
    return 255;
}

bool HasHexPrefix(const std::string& text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

std::string ToHex(const Bytes& bytes, bool reverse) {
    std::string out;
    out.reserve(bytes.size() * 2);
    auto append = [&out](uint8_t b) {
        out.push_back(kHexDigits[b >> 4]);
        out.push_back(kHexDigits[b & 0x0f]);
    };
    if (reverse) {
        // Only the bytes change order, not the two digits within one: 0x12 0x34 gives "3412".
        for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
            append(*it);
        }
    } else {
        for (uint8_t b : bytes) {
            append(b);
        }
    }
    return out;
}

Bytes FromHex(const std::string& text) {
    size_t pos = HasHexPrefix(text) ? 2 : 0;
    Bytes out;
    out.reserve((text.size() - pos + 1) / 2);
    // Taking the odd digit first leaves whole pairs for the loop: "0xabc" gives 0x0a, then 0xbc.
    if ((text.size() - pos) % 2 == 1) {
        out.push_back(HexValue(text[pos]));
        ++pos;
    }
    for (; pos + 1 < text.size(); pos += 2) {
        // The cast keeps the low eight bits, so a bad digit still yields some byte: "1g" gives 1 *
        // 16 + 255 = 271, stored as 15.
        out.push_back(uint8_t(HexValue(text[pos]) * 16 + HexValue(text[pos + 1])));
    }
    return out;
}

std::string ReverseHexBytes(const std::string& hex) {
    std::string out;
    size_t begin = 0;
    if (HasHexPrefix(hex)) {
        out = "0x";
        begin = 2;
    }
    out.reserve(hex.size());
    // Pairs are taken from the end, and the test stops before the unsigned index could pass the
    // prefix: "0x12345" gives "0x4523".
    for (size_t end = hex.size(); end >= begin + 2; end -= 2) {
        out.append(hex, end - 2, 2);
    }
    return out;
}

bool IsPlainHex(const std::string& text) {
    for (char c : text) {
        if (HexValue(c) == 255) {
            return false;
        }
    }
    return true;
}

bool IsHex(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    // A bare "0x" keeps its prefix here, so its x is tested as a digit and fails.
    const size_t begin = (text.size() >= 3 && HasHexPrefix(text)) ? 2 : 0;
    for (size_t i = begin; i < text.size(); ++i) {
        if (HexValue(text[i]) == 255) {
            return false;
        }
    }
    return true;
}

std::string ToLower(const std::string& text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return out;
}

std::vector<std::string> SplitString(const QString& text, const QString& separator) {
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    std::vector<std::string> out;
    out.reserve(size_t(parts.size()));
    for (const QString& part : parts) {
        out.push_back(part.toStdString());
    }
    return out;
}

QString JoinStrings(const std::vector<std::string>& parts, const QString& separator) {
    QString out;
    for (const std::string& part : parts) {
        if (!out.isEmpty()) {
            out += separator;
        }
        out += QString::fromStdString(part);
    }
    return out;
}

std::string TrimTrailingZeros(const std::string& text) {
    if (text.empty()) {
        return text;
    }
    std::string out(text);
    while (!out.empty() && out.back() == '0') {
        out.pop_back();
    }
    // The point goes only after the zeros behind it: "1.500" becomes "1.5" and "2.00" becomes "2".
    if (!out.empty() && out.back() == '.') {
        out.pop_back();
    }
    if (out.empty()) {
        // Only zeros (or zeros and a point) were there.
        return "0";
    }
    return out;
}

std::pair<uint32_t, uint32_t> CountDecimalDigits(const std::string& text) {
    const std::string trimmed = TrimTrailingZeros(text);
    const size_t sep = trimmed.find_last_of(".,");
    if (sep == std::string::npos) {
        return {0, 0};
    }
    const auto decimals = uint32_t(trimmed.size() - sep - 1);
    size_t i = sep;
    // Walks back over zeros before the separator: "100.5" gives {2, 1}, while "0.05" reaches the
    // start and gives {0, 2}.
    while (i > 0 && trimmed[i - 1] == '0') {
        --i;
    }
    const uint32_t zeros = (i == 0) ? 0 : uint32_t(sep - i);
    return {zeros, decimals};
}

std::optional<double> ReadLeadingDouble(const std::string& text) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin))) {
        ++begin;
    }
    // A leading plus is taken as the C library takes it, but not a second sign after it.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') {
            return std::nullopt;
        }
    }
    double number = 0;
    const auto [next, error] = std::from_chars(begin, end, number, std::chars_format::general);
    // An out-of-range number such as "1e999" sets the error, and "inf" parses but is not finite;
    // text after the number is ignored, so "12abc" gives 12.
    if (error != std::errc() || next == begin || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

}  // namespace velkor::utils
