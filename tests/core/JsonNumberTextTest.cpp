/*
 * Checks the JSON parser that turns fractional numbers into strings of their original text.
 * Accepted texts are compared with what the nlohmann library reads from a second text, in which
 * such numbers are already quoted. Rejected texts must come back as a discarded value, not as an
 * exception.
 */
#include "core/JsonNumberText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace velkor::core {
namespace {

nlohmann::json Parse(const std::string& text, int maxDepth = 8) {
    return ParseKeepingNumberText(text.data(), text.data() + text.size(), maxDepth);
}

TEST(JsonNumberText, FractionalNumbersKeepTheirTextAndEverythingElseParsesAsUsual) {
    const struct {
        const char* text;
        const char* expected;  // as the library alone reads it
    } cases[] = {
        // Fractions and exponents exactly as written, whatever their double would print as.
        {"0.1", R"("0.1")"},
        {"1.00000000", R"("1.00000000")"},
        {"90000000.00000002", R"("90000000.00000002")"},
        {"-2.5E+3", R"("-2.5E+3")"},
        {"1e-05", R"("1e-05")"},
        // Integers stay numbers, texts stay texts.
        {"1", "1"},
        {"-7", "-7"},
        {"18446744073709551615", "18446744073709551615"},
        {R"("0.1")", R"("0.1")"},
        {R"({"vout":[{"value":1.5,"n":0},{"value":2,"n":1}],"ok":true,"none":null})",
         R"({"vout":[{"value":"1.5","n":0},{"value":2,"n":1}],"ok":true,"none":null})"},
    };
    for (const auto& c : cases) {
        const nlohmann::json value = Parse(c.text);
        const nlohmann::json expected = nlohmann::json::parse(c.expected);
        EXPECT_EQ(value, expected) << c.text;
        // The type is compared as well, because nlohmann's == takes numbers of different types as
        // equal, 1 and 1.0 for example.
        EXPECT_EQ(value.type(), expected.type()) << c.text;
    }
}

TEST(JsonNumberText, AnythingButExactlyOneValueWithinTheDepthIsDiscarded) {
    // The last text nests its arrays past the default depth of 8, while the eight levels further
    // down still parse.
    for (const char* text : {"", "{", "0.1 0.2", "[1,]", "{\"a\":1} x", "01", "1.", ".5", "NaN", "[[[[[[[[[1]]]]]]]]]"}) {
        EXPECT_TRUE(Parse(text).is_discarded()) << text;
    }
    EXPECT_EQ(Parse("[[[[[[[[1.5]]]]]]]]"), nlohmann::json::parse("[[[[[[[[\"1.5\"]]]]]]]]"));
    // With a depth of 1, the second array is already too deep.
    EXPECT_TRUE(Parse("[[1.5]]", 1).is_discarded());
}

}  // namespace
}  // namespace velkor::core
