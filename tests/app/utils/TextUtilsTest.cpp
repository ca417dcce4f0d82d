/*
 * These tests fix the edge cases of the text helpers: hex conversion and checks, byte reversal,
 * lower case, splitting and joining, and decimal text. Most are tables or single calls with
 * literal results, and some feed one helper's output into another to show that the two agree.
 * Helpers that look alike treat odd lengths, prefixes and empty input differently, so one cannot
 * simply replace another.
 */
#include "app/utils/TextUtils.h"

#include <gtest/gtest.h>

namespace velkor::utils {
namespace {

TEST(TextUtils, HexRoundTripsInBothByteOrders) {
    const Bytes bytes{0x0a, 0xff};
    EXPECT_EQ(ToHex(bytes), "0aff");
    // The flag reverses whole bytes, not digits: 0a ff becomes "ff0a", not "ffa0".
    EXPECT_EQ(ToHex(bytes, true), "ff0a");
    EXPECT_EQ(ToHex({}), "");

    Bytes all(256);
    for (int i = 0; i < 256; ++i) {
        all[size_t(i)] = uint8_t(i);
    }
    const std::string hex = ToHex(all);
    ASSERT_EQ(hex.size(), 512u);
    EXPECT_EQ(FromHex(hex), all);
    EXPECT_EQ(FromHex("0X" + ToLower(hex)), all);
}

TEST(TextUtils, FromHexPrefixOddLengthAndForeignCharacters) {
    EXPECT_EQ(FromHex("0x0aff"), (Bytes{0x0a, 0xff}));
    EXPECT_EQ(FromHex("0XAbCd"), (Bytes{0xab, 0xcd}));
    // An odd length is read as if a zero stood in front: "abc" is 0a bc.
    EXPECT_EQ(FromHex("abc"), (Bytes{0x0a, 0xbc}));
    EXPECT_EQ(FromHex(""), Bytes{});
    EXPECT_EQ(FromHex("0x"), Bytes{});
    EXPECT_EQ(FromHex("0"), Bytes{0x00});
    // A non-hex character counts as 255: 'g' 'g' gives (255 * 16 + 255) mod 256.
    EXPECT_EQ(FromHex("gg"), Bytes{uint8_t((255 * 16 + 255) % 256)});
    // Here 16 + 255 = 271, which wraps to 15, so bad input gives a byte rather than an error.
    // Callers that must reject it need IsHex or IsPlainHex first.
    EXPECT_EQ(FromHex("1z"), Bytes{uint8_t((1 * 16 + 255) % 256)});
}

TEST(TextUtils, IsHexTable) {
    // IsHex allows a prefix but wants at least one digit after it, and refuses empty text.
    // IsPlainHex refuses the prefix but accepts empty text.
    const struct {
        const char* text;
        bool hex;
        bool plain;
    } cases[] = {
        {"", false, true},       {"0x", false, false},     {"0X", false, false},    {"0x0", true, false},
        {"0X0aF", true, false},  {"deadBEEF", true, true}, {"12 34", false, false}, {"0xg1", false, false},
        {"xyz", false, false},   {"0", true, true},        {"00", true, true},      {"0x0x", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsHex(c.text), c.hex) << c.text;
        EXPECT_EQ(IsPlainHex(c.text), c.plain) << c.text;
    }
}

TEST(TextUtils, ReverseHexBytes) {
    EXPECT_EQ(ReverseHexBytes("0x1234"), "0x3412");
    EXPECT_EQ(ReverseHexBytes("0X1234"), "0x3412");
    // Pairs are taken from the end and a lone first digit is dropped, whereas FromHex would keep
    // it as 0a. For the same reason "0x1" leaves only the prefix.
    EXPECT_EQ(ReverseHexBytes("abc"), "bc");
    EXPECT_EQ(ReverseHexBytes("a1b2c3"), "c3b2a1");
    EXPECT_EQ(ReverseHexBytes(""), "");
    EXPECT_EQ(ReverseHexBytes("0x"), "0x");
    EXPECT_EQ(ReverseHexBytes("0x1"), "0x");
    // Reversing the hex of bytes equals the hex of the reversed bytes.
    const Bytes bytes{0x01, 0x23, 0x45, 0x67, 0x89};
    EXPECT_EQ(ReverseHexBytes(ToHex(bytes)), ToHex(bytes, true));
}

TEST(TextUtils, ToLowerChangesAsciiLettersOnly) {
    EXPECT_EQ(ToLower("AbC-XYZ_09"), "abc-xyz_09");
    const std::string utf8 = "\xC3\x84X";  // "ÄX": the non-ASCII bytes stay as they are
    EXPECT_EQ(ToLower(utf8), "\xC3\x84x");
}

TEST(TextUtils, SplitAndJoinKeepEmptyPartsAsTheDatabaseExpects) {
    const QString sep = QStringLiteral("#");
    // A leading empty part leaves no separator behind, so this list does not survive a join and
    // split; an empty part in the middle does.
    EXPECT_EQ(JoinStrings({"", "x"}, sep), QStringLiteral("x"));
    EXPECT_EQ(JoinStrings({"a", "", "b"}, sep), QStringLiteral("a##b"));
    EXPECT_EQ(JoinStrings({}, sep), QString());
    EXPECT_EQ(SplitString(QStringLiteral("a##b"), sep), (std::vector<std::string>{"a", "", "b"}));
    // Empty text splits into one empty part, not into none, so an empty list does not come back
    // empty either.
    EXPECT_EQ(SplitString(QString(), sep), (std::vector<std::string>{""}));
    // Case-sensitive separator, multi-character separator, UTF-8 parts.
    EXPECT_EQ(SplitString(QStringLiteral("aXbxc"), QStringLiteral("x")),
              (std::vector<std::string>{"aXb", "c"}));
    const std::vector<std::string> parts{"\xC3\xA9t\xC3\xA9", "b", "c"};
    const QString joined = JoinStrings(parts, QStringLiteral("::"));
    EXPECT_EQ(joined, QString::fromUtf8("\xC3\xA9t\xC3\xA9::b::c"));
    EXPECT_EQ(SplitString(joined, QStringLiteral("::")), parts);
}

TEST(TextUtils, TrimTrailingZeros) {
    // Zeros are cut even without a decimal point, so "100" becomes "1". A point left bare goes
    // too, and text of nothing but zeros keeps one.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"1.2300", "1.23"}, {"2.000", "2"},    {"0.000", "0"},  {"000", "0"}, {"", ""},
        {"100", "1"},       {"10.50", "10.5"}, {"0.10", "0.1"}, {"7", "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimTrailingZeros(c.in), c.out) << c.in;
    }
}

TEST(TextUtils, CountDecimalDigits) {
    // In these rows the first count is of zeros after a nonzero digit in the whole part, and it
    // stays 0 when no fraction is left: "1200.50" gives 2, "10.0" gives 0. The second ignores
    // trailing zeros. A comma is the decimal mark when no point follows, so "3,140" has the
    // decimals 14.
    const struct {
        const char* text;
        uint32_t zeros;
        uint32_t decimals;
    } cases[] = {
        {"1200.50", 2, 1}, {"0.001", 0, 3}, {"100", 0, 0},      {"3,140", 0, 2},
        {"000.5", 0, 1},   {"10.0", 0, 0},  {"1,000.25", 3, 2}, {"", 0, 0},
    };
    for (const auto& c : cases) {
        const auto counts = CountDecimalDigits(c.text);
        EXPECT_EQ(counts.first, c.zeros) << c.text;
        EXPECT_EQ(counts.second, c.decimals) << c.text;
    }
}

}  // namespace
}  // namespace velkor::utils
