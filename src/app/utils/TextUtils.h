#pragma once

// Byte/hex conversions and small text helpers shared by the whole program. None of them keeps
// state; all may run on any thread at once.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::utils {

using Bytes = std::vector<uint8_t>;

// Two lower-case hex digits per byte, no prefix, no separator; last byte first when `reverse`.
std::string ToHex(const Bytes& bytes, bool reverse = false);

// Bytes of hex text; an optional "0x"/"0X" prefix is skipped and an odd leading digit forms a
// byte on its own. Never fails: a character that is no hex digit counts as 255, so check
// untrusted text with IsHex first.
Bytes FromHex(const std::string& text);

// The hex text with its byte order reversed; a "0x"/"0X" prefix becomes "0x", and with an odd
// digit count the first digit after the prefix is dropped.
std::string ReverseHexBytes(const std::string& hex);

// True when the text (after an optional "0x"/"0X" prefix, skipped only in texts of three or more
// characters) is non-empty and made of hex digits only.
bool IsHex(const std::string& text);

// True when every character is a hex digit, with no prefix allowed (the empty text is true): the
// check for fixed-length hex fields such as hashes and raw transactions.
bool IsPlainHex(const std::string& text);

// ASCII A-Z lowered; every other byte kept as it is.
std::string ToLower(const std::string& text);

// Parts of `text` between every occurrence of `separator` (case-sensitive, empty parts kept),
// as UTF-8.
std::vector<std::string> SplitString(const QString& text, const QString& separator);

// The UTF-8 elements joined by `separator`; no separator is written while the text built so far
// is still empty, so leading empty elements vanish.
QString JoinStrings(const std::vector<std::string>& parts, const QString& separator);

// Trailing "0" characters removed, then a trailing "."; a text of zeros only becomes "0".
// Meant for fixed-point text: a text without a point loses its trailing zeros too.
std::string TrimTrailingZeros(const std::string& text);

// For a decimal text (trimmed as TrimTrailingZeros does): first, the number of zeros directly in
// front of the last "." or "," (0 when they reach the start of the text or there is no
// separator); second, the number of characters after that separator.
std::pair<uint32_t, uint32_t> CountDecimalDigits(const std::string& text);

// The decimal number at the start of `text` as the C library reads it (white space skipped, one
// optional sign, the longest valid prefix), whatever the process locale; empty when there is
// none or it is not finite. For numbers that arrive as text from outside.
std::optional<double> ReadLeadingDouble(const std::string& text);

}  // namespace velkor::utils
