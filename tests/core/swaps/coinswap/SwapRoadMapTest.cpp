/*
 * Tests the tree of road points a swap shows and the road through it. Points live in one flat
 * table keyed by name, and a point refers to its children by name, so the tests look at who shares
 * that table as much as at its contents. Fixed trees are built with MakeRoadPoint, changed through
 * SetCurrentRoad and SetPointStates, and then compared by road names, by equality or by JSON text.
 * The helpers in the unnamed namespace supply the usual five-point tree and its expected JSON.
 */
#include "core/swaps/coinswap/SwapRoadMap.h"

#include <gtest/gtest.h>
#include <QVariant>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace velkor::test::swap_road_map_test {

using namespace velkor::core::swaps;
using State = SwapRoadPoint::State;
using json = nlohmann::json;

namespace {

// The tree a BTC-like/BTC-like swap starts with: leaves first, the start point last.
SwapRoadMap MakeHtlcRoadMap() {
    const SwapRoadPoint finish = MakeRoadPoint(State::Next, "finish", "Finished");
    const SwapRoadPoint redeem = MakeRoadPoint(State::Next, "redeem", "Redeeming", {finish});
    const SwapRoadPoint refund = MakeRoadPoint(State::Next, "refund", "Refunding", {finish});
    // "finish" comes in here by three ways, through redeem, through refund and directly, yet it
    // takes one entry in the merged table.
    const SwapRoadPoint fund = MakeRoadPoint(State::Next, "fund", "Funding", {redeem, refund, finish});
    return SwapRoadMap(MakeRoadPoint(State::Current, "start", "Started", {fund, finish}));
}

// Takes the names from the points found for the road, not from the list given to SetCurrentRoad.
// The two can differ when an entry's own name is not its key.
std::vector<std::string> RoadNames(const SwapRoadMap& map) {
    std::vector<std::string> names;
    for (const SwapRoadPoint& point : map.GetRoad()) {
        names.push_back(point.GetName());
    }
    return names;
}

// Object keys come out sorted, as nlohmann's json does by default, so equal maps give equal text
// and can be compared as strings.
std::string Dump(const SwapRoadMap& map) {
    json out;
    map.ToJson(out);
    return out.dump();
}

// Object keys are in alphabetical order, but child_points keeps the order in which the children
// were passed: redeem, refund, finish under "fund".
const char* const kHtlcTreeJson =
    R"({"data":{"current_road":[],"start_point":{"name":"start","points":{)"
    R"("finish":{"child_points":[],"name":"finish","state":"Next","text":"Finished"},)"
    R"("fund":{"child_points":["redeem","refund","finish"],"name":"fund","state":"Next","text":"Funding"},)"
    R"("redeem":{"child_points":["finish"],"name":"redeem","state":"Next","text":"Redeeming"},)"
    R"("refund":{"child_points":["finish"],"name":"refund","state":"Next","text":"Refunding"},)"
    R"("start":{"child_points":["fund","finish"],"name":"start","state":"Current","text":"Started"}}}}})";

}  // namespace

TEST(SwapRoadPoint, ChildTablesMergeAndFirstWriterWins) {
    const SwapRoadPoint finishA = MakeRoadPoint(State::Next, "finish", "Done A");
    const SwapRoadPoint finishB = MakeRoadPoint(State::Previous, "finish", "Done B");
    const SwapRoadPoint a = MakeRoadPoint(State::Next, "a", "A", {finishA});
    const SwapRoadPoint b = MakeRoadPoint(State::Next, "b", "B", {finishB});
    const SwapRoadPoint root = MakeRoadPoint(State::Current, "root", "Root", {a, b});

    // The entries are finish, a, b and root: the second "finish" adds none.
    ASSERT_EQ(root.GetPoints()->size(), 4u);
    EXPECT_EQ(root.GetPoints()->at("root").child_points, (std::vector<std::string>{"a", "b"}));
    const auto finish = root.FindPoint("finish");
    ASSERT_TRUE(finish);
    // a stands before b in root's child list, so finishA's data is merged first and finishB's is
    // dropped whole, text and state alike.
    EXPECT_EQ(finish->GetText(), "Done A");
    EXPECT_EQ(finish->GetState(), State::Next);
    // The found point is a handle on the same table, not a copy of its entry.
    EXPECT_EQ(finish->GetPoints(), root.GetPoints());
    EXPECT_FALSE(root.FindPoint("Finish"));

    // A hand-made handle whose name is not in its table has no state or text and changes nothing.
    SwapRoadPoint orphan("ghost", root.GetPoints());
    EXPECT_EQ(orphan.GetState(), State::None);
    EXPECT_EQ(orphan.GetText(), "");
    orphan.AddChildPoints({a});
    EXPECT_FALSE(orphan.SetState(State::Current));
    EXPECT_EQ(root.GetPoints()->size(), 4u);
}

TEST(SwapRoadMap, SetCurrentRoad) {
    SwapRoadMap empty;
    // An empty road needs no start point, while a road with a name in it does.
    EXPECT_TRUE(empty.SetCurrentRoad({}));
    EXPECT_FALSE(empty.SetCurrentRoad({"start"}));

    SwapRoadMap map = MakeHtlcRoadMap();
    EXPECT_TRUE(map.GetRoad().empty());
    // "finish" is in the table: the child relation plays no part.
    ASSERT_TRUE(map.SetCurrentRoad({"start", "finish"}));
    EXPECT_EQ(RoadNames(map), (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(map.GetRoad()[1].GetText(), "Finished");

    // A road must begin with the start point and name only points of the table, matched by case.
    // "fund" fails the first rule, "nowhere" the second, and the last two differ only in case. A
    // refusal leaves the earlier road in place, not an empty or half-set one.
    for (const auto& names : std::vector<std::vector<std::string>>{
             {"fund"}, {"start", "fund", "nowhere"}, {"Start"}, {"start", "Fund"}}) {
        EXPECT_FALSE(map.SetCurrentRoad(names)) << names.back();
        EXPECT_EQ(map.GetCurrentRoad(), (std::vector<std::string>{"start", "finish"}));
        EXPECT_EQ(RoadNames(map), (std::vector<std::string>{"start", "finish"}));
    }
    ASSERT_TRUE(map.SetCurrentRoad({}));
    EXPECT_TRUE(map.GetRoad().empty());
}

TEST(SwapRoadMap, SetPointStatesStopsAtFirstUnknownName) {
    SwapRoadMap map = MakeHtlcRoadMap();
    EXPECT_FALSE(map.SetPointStates(
        {{"fund", State::Previous}, {"nowhere", State::Current}, {"redeem", State::Current}}));
    // There is no rollback: "fund" was set before the unknown name was met and stays so, while
    // "redeem" after it was not reached.
    EXPECT_EQ(map.FindPoint("fund")->GetState(), State::Previous);
    EXPECT_EQ(map.FindPoint("redeem")->GetState(), State::Next);
    EXPECT_TRUE(map.SetPointStates({{"start", State::Previous}, {"fund", State::Current}}));
    EXPECT_EQ(map.FindPoint("start")->GetState(), State::Previous);
    EXPECT_FALSE(SwapRoadMap().SetPointStates({{"start", State::Current}}));
    EXPECT_TRUE(SwapRoadMap().SetPointStates({}));
}

TEST(SwapRoadMap, CopiesShareTheTableClonesDoNot) {
    SwapRoadMap source = MakeHtlcRoadMap();
    ASSERT_TRUE(source.SetCurrentRoad({"start", "fund"}));
    const SwapRoadMap copy(source);
    SwapRoadMap assigned;
    assigned = source;
    const SwapRoadMap clone = source.Clone();
    EXPECT_EQ(RoadNames(copy), RoadNames(source));
    EXPECT_EQ(RoadNames(clone), RoadNames(source));
    EXPECT_EQ(clone, source);

    // The change goes through source alone. copy and assigned see it because they hold the same
    // table, even though copy is const; the clone has a table of its own and keeps Next.
    ASSERT_TRUE(source.SetPointStates({{"fund", State::Current}}));
    EXPECT_EQ(copy.FindPoint("fund")->GetState(), State::Current);
    // Index 1 is "fund". The road was set before the state changed, so road points show the
    // table's present state and not one saved with the road.
    EXPECT_EQ(assigned.GetRoad()[1].GetState(), State::Current);
    EXPECT_EQ(clone.FindPoint("fund")->GetState(), State::Next);
    EXPECT_EQ(clone.GetRoad()[1].GetState(), State::Next);
    EXPECT_NE(clone, source);

    SwapRoadMap moved(std::move(source));
    EXPECT_EQ(RoadNames(moved), (std::vector<std::string>{"start", "fund"}));
    EXPECT_EQ(source, SwapRoadMap());  // NOLINT(bugprone-use-after-move): the source is left empty
}

TEST(SwapRoadMap, JsonFormAndRoundTrip) {
    EXPECT_EQ(Dump(SwapRoadMap()), R"({"data":null})");
    SwapRoadMap map = MakeHtlcRoadMap();
    EXPECT_EQ(Dump(map), kHtlcTreeJson);

    ASSERT_TRUE(map.SetCurrentRoad({"start", "fund", "refund"}));
    ASSERT_TRUE(map.SetPointStates(
        {{"start", State::Previous}, {"fund", State::Previous}, {"refund", State::Current}}));
    json written;
    map.ToJson(written);
    SwapRoadMap back;
    // Goes through text, not just the json value, so the form that would be stored is what gets
    // read back.
    back.FromJson(json::parse(written.dump()));
    EXPECT_EQ(back, map);
    EXPECT_EQ(RoadNames(back), (std::vector<std::string>{"start", "fund", "refund"}));
    EXPECT_EQ(back.FindPoint("refund")->GetState(), State::Current);
    EXPECT_EQ(Dump(back), written.dump());
    // The maps are equal in content, so this compares the tables' identity: reading builds a new
    // table, and later state changes in one map do not reach the other.
    EXPECT_NE(back.GetStartPoint()->GetPoints(), map.GetStartPoint()->GetPoints());

    // The road map also travels in variants under its qualified name.
    const QVariant variant = QVariant::fromValue(map.Clone());
    EXPECT_STREQ(variant.metaType().name(), "velkor::core::swaps::SwapRoadMap");
    EXPECT_EQ(variant.value<SwapRoadMap>(), map);
}

TEST(SwapRoadMap, ReadingLenientAndStrictParts) {
    const SwapRoadMap htlc = MakeHtlcRoadMap();
    struct Case {
        const char* what;
        const char* text;
        bool keeps;      // the road map is left as it was
        bool has_start;  // otherwise: whether a start point was read
        // Expected names of the current road after reading; looked at only when keeps is false.
        std::vector<std::string> road;
    };
    // Input that is no object or has no "data" leaves the map alone. Once "data" is present the
    // old content goes, even for null or a string. A road that cannot be set is dropped without an
    // error, and the start point read beside it stays.
    const std::vector<Case> cases = {
        {"not an object", "[1]", true, true, {}},
        {"no data", R"({"other":1})", true, true, {}},
        {"data null", R"({"data":null})", false, false, {}},
        {"data not an object", R"({"data":"x"})", false, false, {}},
        {"road without start point", R"({"data":{"current_road":["start"]}})", false, false, {}},
        {"refused road",
         R"({"data":{"current_road":["fund"],"start_point":{"name":"start","points":{"start":{}}}}})",
         false,
         true,
         {}},
        {"start point not an object", R"({"data":{"start_point":7}})", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a copy that shares htlc's table, so reading has to replace the
        // start point and not write into the table it finds.
        SwapRoadMap map = htlc;
        map.FromJson(json::parse(c.text));
        if (c.keeps) {
            EXPECT_EQ(map, htlc);
            continue;
        }
        EXPECT_EQ(map.GetStartPoint().has_value(), c.has_start);
        EXPECT_EQ(map.GetCurrentRoad(), c.road);
    }

    SwapRoadMap lenient;
    lenient.FromJson(json::parse(
        R"({"data":{"current_road":["s","t"],"start_point":{"name":"s","points":{"s":{"state":"current","name":"s"},"t":5,"u":{"state":2}}}}})"));
    ASSERT_TRUE(lenient.GetStartPoint());
    EXPECT_EQ(lenient.FindPoint("s")->GetState(), State::None);  // state texts are case-sensitive
    EXPECT_EQ(lenient.FindPoint("u")->GetState(), State::None);  // a number is not a state text
    EXPECT_EQ(lenient.GetStartPoint()->GetPoints()->at("t"), SwapRoadPoint::PointData{});
    // A found point takes its entry's name, here the empty name of the entry read from 5.
    EXPECT_EQ(lenient.GetCurrentRoad(), (std::vector<std::string>{"s", "t"}));
    // "t" is accepted in the road because the lookup goes by table key.
    EXPECT_EQ(RoadNames(lenient), (std::vector<std::string>{"s", ""}));

    // Unlike a bad state or a start point or entry that is no object, a wrong type in points,
    // name, text, child_points or current_road throws.
    const std::vector<const char*> typeErrors = {
        R"({"data":{"start_point":{"points":[]}}})",
        R"({"data":{"start_point":{"name":1}}})",
        R"({"data":{"start_point":{"points":{"a":{"text":false}}}}})",
        R"({"data":{"start_point":{"points":{"a":{"child_points":"finish"}}}}})",
        R"({"data":{"start_point":{"points":{"a":{"child_points":[1]}}}}})",
        R"({"data":{"current_road":"start","start_point":{"name":"start"}}})",
    };
    for (const char* text : typeErrors) {
        SwapRoadMap map = htlc;
        EXPECT_THROW(map.FromJson(json::parse(text)), json::type_error) << text;
        // Nothing may be taken over before all is read: in the last case the start point is well
        // formed and only current_road fails, yet the map must stay as it was.
        EXPECT_EQ(map, htlc) << text;
    }
}
}  // namespace velkor::test::swap_road_map_test
