/*
 * Builds contract creation code by text substitution: the terms become hex strings, Fill puts them
 * into one of two fixed templates, and the joined text is decoded to bytes. Both contracts share
 * the four values from TermValues, and the token one adds its amount and token address. The fixed
 * bytes around a value do not adjust to its length, so each value must have its stated width.
 */
#include "protocol/ethereum/SwapContract.h"

#include "app/utils/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace velkor::protocol::ethereum {

namespace {

// Both templates are the bytes the peers speak: %1 hash lock, %2 lock time, %3 redeem address,
// %4 refund address; the token one also %5 amount and %6 token contract. Blanks between the
// pieces are removed after the placeholders are filled.
constexpr const char* kNativeTemplate =
    "61012861000f6000396101286000f3361561007957602036141561004f576020600060003760206021602060 "
    "00600060026048f17f "
    "%1 "
    "60215114166100ae575b7f696e76616c69645365637265740000000000000000000000000000000000000060 "
    "005260206000fd5b4263 "
    "%2 "
    "106100eb577f746f6f4561726c79000000000000000000000000000000000000000000000000600052602060 "
    "00fd5b7f72656465656d656400000000000000000000000000000000000000000000000060206000a173 "
    "%3 "
    "ff5b7f726566756e64656400000000000000000000000000000000000000000000000060006000a173 "
    "%4 "
    "ff ";

constexpr const char* kErc20Template =
    "61018c61000f60003961018c6000f3361561007957602036141561004f576020600060003760206021602060 "
    "00600060026048f17f "
    "%1 "
    "60215114166100ae575b7f696e76616c69645365637265740000000000000000000000000000000000000060 "
    "005260206000fd5b4263 "
    "%2 "
    "106100f1577f746f6f4561726c79000000000000000000000000000000000000000000000000600052602060 "
    "00fd5b7f72656465656d656400000000000000000000000000000000000000000000000060206000a173 "
    "%3 "
    "602052610134565b7f726566756e646564000000000000000000000000000000000000000000000000600060 "
    "00a173 "
    "%4 "
    "602052610134565b63a9059cbb6000527f "
    "%5 "
    "604052602060606044601c600073 "
    "%6 "
    "620186a05a03f150602051ff ";

// Drops one prefix at most: "0x12" becomes "12", and text without a prefix is returned unchanged.
std::string StripHexPrefix(const std::string& text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return text.substr(2);
    }
    return text;
}

// Pads to eight digits, so 1 gives "00000001"; the ninth byte of the buffer holds the terminating
// zero.
std::string LockTimeHex(uint32_t lockTime) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(lockTime));
    return buffer;
}

// 64 lower-case hex digits, most significant first.
std::string WordHex(const uint256_t& value) {
    // Digits are written from the right, four bits at a time, and the untouched zeros become the
    // padding. The value 255 sets only the last two digits, to "ff"; zero skips the loop.
    std::string digits(64, '0');
    uint256_t rest = value;
    for (size_t i = digits.size(); i-- > 0 && rest != 0;) {
        digits[i] = "0123456789abcdef"[static_cast<unsigned>(rest & 0xf)];
        rest >>= 4;
    }
    return digits;
}

using Values = std::vector<std::pair<std::string, std::string>>;

// Takes the text by value, so the template constant stays as it is.
SwapContract::Bytes Fill(std::string text, const Values& values) {
    for (const auto& [placeholder, value] : values) {
        // The search resumes after the inserted value, so that value is not scanned again for the
        // same placeholder.
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
            text.replace(at, placeholder.size(), value);
        }
    }
    // This also removes blanks inside the terms themselves. The unsigned char parameter keeps
    // isspace defined for bytes above 127.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return velkor::utils::FromHex(text);
}

// Only the addresses lose a prefix; the hash is inserted as given, so it must be bare hex digits.
Values TermValues(const SwapContract::Terms& terms) {
    return {{"%1", terms.secretHash},
            {"%2", LockTimeHex(terms.lockTime)},
            {"%3", StripHexPrefix(terms.redeemAddress)},
            {"%4", StripHexPrefix(terms.refundAddress)}};
}

}  // namespace

SwapContract::Bytes SwapContract::NativeCreationCode(const Terms& terms) {
    return Fill(kNativeTemplate, TermValues(terms));
}

SwapContract::Bytes SwapContract::Erc20CreationCode(const Terms& terms, const uint256_t& amount,
                                                    const std::string& tokenAddress) {
    Values values = TermValues(terms);
    // The amount fills a whole 32-byte word: 1000 becomes 61 zeros followed by "3e8".
    values.emplace_back("%5", WordHex(amount));
    values.emplace_back("%6", StripHexPrefix(velkor::utils::ToLower(tokenAddress)));
    return Fill(kErc20Template, values);
}

}  // namespace velkor::protocol::ethereum
