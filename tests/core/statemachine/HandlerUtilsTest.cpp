/*
 * Calls the coin swap helpers directly on values built inside each test, with no wallet, chain or
 * state machine behind them. The JSON tests address a value by section and key and separate three
 * behaviours: getters that fall back to a default, a 32-bit reader that throws on what it cannot
 * take whole, and setters that throw on a document of the wrong shape. The remaining tests cover
 * hex and selector encoding and lists of road points. No state is shared, so the tests can run in
 * any order.
 */
#include "core/ethereum/solidity/Address.h"
#include "core/ethereum/solidity/Integer.h"
#include "core/ethereum/solidity/Tuple.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velkor::test {
namespace {

using namespace core::statemachine::swaps::coinswap::v1;
using nlohmann::json;

TEST(HandlerUtilsTest, GettersGiveTheirDefaultForAbsentOrForeignValues) {
    const json doc = {{"s",
                       {{"big", 4294967296ULL},
                        {"yes", true},
                        {"text", "5"},
                        {"float", 1.9},
                        {"negative", -2},
                        {"huge", 1e300},
                        {"int", 42}}},
                      {"flat", 3}};
    // A boolean does not count as a number, so true gives 0 and not 1.
    EXPECT_EQ(GetJsonInt64(doc, "s", "yes"), 0);
    // Fractions are cut toward zero: 1.9 gives 1, not 2.
    EXPECT_EQ(GetJsonInt64(doc, "s", "float"), 1);
    EXPECT_EQ(GetJsonInt64(doc, "s", "negative"), -2);
    // Out of range is no number at all rather than an undefined conversion.
    EXPECT_EQ(GetJsonInt64(doc, "s", "huge"), 0);
    EXPECT_EQ(GetJsonUInt64(doc, "s", "huge"), 0u);
    // Neither side is converted: the number 42 is not turned into text.
    EXPECT_EQ(GetJsonString(doc, "s", "int"), "");
    EXPECT_EQ(GetJsonString(doc, "s", "text"), "5");
    EXPECT_EQ(GetJsonValue(doc, "s", "missing"), json());
    // "flat" holds a number where a section is expected; looking inside it must give the default
    // and not throw.
    EXPECT_EQ(GetJsonInt64(doc, "flat", "x"), 0);
    EXPECT_EQ(GetJsonInt64(json::array(), "s", "int"), 0);
    EXPECT_TRUE(JsonHasKey(doc, "s", "int"));
    EXPECT_FALSE(JsonHasKey(doc, "flat", "int"));
    EXPECT_TRUE(JsonEqualsString(json("a"), "a"));
    EXPECT_FALSE(JsonEqualsString(json(1), "1"));
}

// A lock time is read one way by every reader: whole and within 32 bits, or not at all. A value cut
// to its low 32 bits by one reader and read whole by another would be two lock times.
TEST(HandlerUtilsTest, AThirtyTwoBitNumberIsReadWholeOrRefused) {
    // "wide" is 2^32 + 1765000000, so its low 32 bits equal "lock": a reader that cut it would
    // return a plausible time instead of failing.
    const json doc = {{"s",
                       {{"lock", 1765000000},
                        {"top", 4294967295ULL},
                        {"stored-float", 1765000000.0},
                        {"null", nullptr},
                        {"wide", (int64_t(1) << 32) + 1765000000},
                        {"negative", -1},
                        {"fraction", 1765000000.5},
                        {"text", "1765000000"},
                        {"yes", true},
                        {"huge", 1e300}}}};
    EXPECT_EQ(GetJsonUInt32(doc, "s", "lock"), 1765000000u);
    EXPECT_EQ(GetJsonUInt32(doc, "s", "top"), 4294967295u);
    // A float is accepted when it has no fraction, while 1765000000.5 below is refused.
    EXPECT_EQ(GetJsonUInt32(doc, "s", "stored-float"), 1765000000u);
    // Null and absent both read as 0, so a caller cannot tell them from a stored 0.
    EXPECT_EQ(GetJsonUInt32(doc, "s", "null"), 0u);
    EXPECT_EQ(GetJsonUInt32(doc, "s", "absent"), 0u);
    EXPECT_EQ(GetJsonUInt32(doc, "absent", "lock"), 0u);
    for (const char* key : {"wide", "negative", "fraction", "text", "yes", "huge"}) {
        EXPECT_THROW(GetJsonUInt32(doc, "s", key), std::runtime_error) << key;
        EXPECT_THROW(JsonToUInt32(doc["s"][key]), std::runtime_error) << key;
    }
    // The default for null belongs to the lookup by section and key; converting a bare null value
    // throws.
    EXPECT_THROW(JsonToUInt32(json()), std::runtime_error);
}

TEST(HandlerUtilsTest, SettersCreateTheSectionAndRefuseForeignDocuments) {
    json doc;
    // The document starts as null and becomes an object with the first write; the second write
    // joins the same section and keeps "time".
    SetJsonInt64(doc, "alice", "time", -5);
    SetJsonUInt(doc, "alice", "lock", 4194346);
    SetJsonString(doc, "bob", "key", "ab");
    EXPECT_EQ(doc, json::parse(R"({"alice":{"lock":4194346,"time":-5},"bob":{"key":"ab"}})"));
    json array = json::array();
    EXPECT_THROW(SetJsonInt(array, "s", "k", 1), json::type_error);
    json flat = {{"s", 1}};
    // The number already stored under "s" is not silently replaced by a section.
    EXPECT_THROW(SetJsonValue(flat, "s", "k", json(1)), json::type_error);
}

TEST(HandlerUtilsTest, LockTimesAndSelectorsAreWrittenAsContractsReadThem) {
    // The flag chooses the byte order: true puts the high byte first, false the low byte.
    EXPECT_EQ(UInt32ToHex(1, 4, true), "00000001");
    EXPECT_EQ(UInt32ToHex(1, 4, false), "01000000");
    EXPECT_EQ(UInt32ToHex(0x1234, -1, true), "1234");
    // A length of -1 takes as few whole bytes as the value needs, so the three digits of 0x123 are
    // padded to four.
    EXPECT_EQ(UInt32ToHex(0x123, -1, true), "0123");
    // 4194346 is 0x40002a, three bytes, filled up to the four asked for.
    EXPECT_EQ(UInt32ToHex(4194346, 4, true), "0040002a");
    const core::ethereum::solidity::Address to(std::string("0x") + std::string(40, '1'), false);
    const core::ethereum::solidity::Integer amount(boost::multiprecision::uint256_t(5));
    // The ERC-20 transfer(address,uint256) selector.
    EXPECT_EQ(MakeFunctionSelector("transfer", to, amount), 0xa9059cbbu);
    EXPECT_EQ(MakeAddressIntegerTuple(to, amount).GetType(), "tuple");
}

TEST(HandlerUtilsTest, RoadPointListsKeepTheirOrder) {
    using State = core::swaps::SwapRoadPoint::State;
    // "fund" and "finish" carry the same state, so only the name can tell them apart in a search.
    RoadPoints points = {{"start", State(1)}, {"deploy", State(2)}, {"fund", State(3)}, {"finish", State(3)}};
    EXPECT_EQ(FindRoadPointIndex(points, "fund"), 2);
    EXPECT_EQ(FindRoadPointIndex(points, "refund"), -1);
    // A name that is not in the list is passed over, and the points left keep their order.
    RemoveRoadPoints(points, {"deploy", "absent"});
    EXPECT_EQ(GetRoadPointNames(points), (std::vector<std::string>{"start", "fund", "finish"}));
}

}  // namespace
}  // namespace velkor::test
