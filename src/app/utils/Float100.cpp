#include "app/utils/Float100.h"

#include <cctype>
#include <stdexcept>

namespace velkor::utils {

std::string ToString(const float100_t& value) { return value.str(); }

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal reader accepts a second sign and gives a wrong number for it ("--5" reads as
// -4294967291, "+-5" as 4294967291), and reads "." or "e5" as zero. Numeric text must be one
// optional sign, digits with at most one point, and an optional exponent with digits; the words
// for values that are not finite are left to the reader.
bool IsWellFormedNumber(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::string word = text.substr(i);
    for (char& c : word) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (word == "nan" || word == "inf" || word == "infinity") {
        return true;
    }
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        size_t exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return i == text.size();
}
}  // namespace

float100_t ParseFloat100(const std::string& text) {
    if (!IsWellFormedNumber(text)) {
        throw std::runtime_error("invalid decimal text: " + text);
    }
    try {
        return float100_t(text);
    } catch (const std::exception&) {
        throw std::runtime_error("invalid decimal text: " + text);
    }
}

}  // namespace velkor::utils
