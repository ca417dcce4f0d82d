#include "ChainTestData.h"

#include "core/bitcoin/chain/ScriptNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace velkor::core::bitcoin::chain {
namespace {

using test::Hex;

TEST(ScriptNumberTest, EncodingIsMinimalAndReadsBack) {
    struct Case {
        int64_t value;
        const char* hex;
    };
    for (const Case& c : {Case{0, ""}, Case{1, "01"}, Case{-1, "81"}, Case{127, "7f"}, Case{128, "8000"},
                          Case{-128, "8080"}, Case{255, "ff00"}, Case{256, "0001"}, Case{-32768, "008080"},
                          // Lock times: up to 2^31 - 1 four bytes; from 2^31 (19 January 2038) a
                          // fifth byte keeps them positive.
                          Case{1'700'000'000, "00f15365"}, Case{0x7fffffff, "ffffff7f"},
                          Case{0x80000000, "0000008000"}, Case{0x80000000 + 12345, "3930008000"},
                          Case{0xffffffff, "ffffffff00"}, Case{-0x80000000LL, "0000008080"}}) {
        EXPECT_EQ(Hex(EncodeScriptNumber(c.value)), c.hex) << c.value;
        EXPECT_EQ(DecodeScriptNumber(Hex(std::string(c.hex)), 5, true), c.value) << c.value;
    }
}

TEST(ScriptNumberTest, DecodingRefusesWhatTheInterpreterRefuses) {
    struct Case {
        const char* hex;
        size_t maxSize;
        bool requireMinimal;
        std::optional<int64_t> value;
    };
    for (const Case& c : {
             // Four bytes are all a lock time from 2^31 on ever had: the interpreter reads a
             // negative number (or a negative zero), which no lock-time check accepts.
             Case{"39300080", 5, false, -12345}, Case{"00000080", 5, false, 0}, Case{"00000080", 5, true, std::nullopt},
             // Too long for the check that reads it.
             Case{"0000008000", 4, true, std::nullopt}, Case{"000000000001", 5, false, std::nullopt},
             // Not minimal: a superfluous zero or sign byte, a negative zero.
             Case{"00", 5, true, std::nullopt}, Case{"80", 5, true, std::nullopt}, Case{"0100", 5, true, std::nullopt},
             Case{"7f80", 5, true, std::nullopt}, Case{"00f1536500", 5, true, std::nullopt},
             // The same items without the minimal rule read as their value.
             Case{"0100", 5, false, 1}, Case{"7f80", 5, false, -127}, Case{"00f1536500", 5, false, 1'700'000'000},
             // A zero or sign byte the magnitude needs is minimal.
             Case{"ff00", 4, true, 255}, Case{"ff80", 4, true, -255}}) {
        EXPECT_EQ(DecodeScriptNumber(Hex(std::string(c.hex)), c.maxSize, c.requireMinimal), c.value) << c.hex;
    }
}

// The truth of a branch selector as a block's check takes it, not as nodes relay it: a miner may
// mine a spend whose selector is any true item, and one that judged only 0x01 true would miss it.
TEST(ScriptNumberTest, AStackItemIsTrueWhenAnyByteIsNotZeroSaveANegativeZero) {
    for (const auto& [hex, truth] : std::initializer_list<std::pair<const char*, bool>>{
             {"01", true}, {"02", true}, {"ff", true}, {"81", true}, {"0001", true}, {"8000", true},
             {"000000000000000001", true}, {"0180", true}, {"", false}, {"00", false}, {"0000", false},
             {"80", false}, {"0080", false}, {"00000080", false}}) {
        EXPECT_EQ(StackItemIsTrue(Hex(std::string(hex))), truth) << hex;
    }
}

}  // namespace
}  // namespace velkor::core::bitcoin::chain
