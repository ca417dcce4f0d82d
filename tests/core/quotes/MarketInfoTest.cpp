/*
 * Checks how MarketInfo reads optional numbers out of the JSON kept under "market_data" and
 * "market_chart", and how the two services' ParseReply turn their differing replies into that
 * form. Values that are absent or of the wrong type give an empty optional, not an exception.
 * Merge joins records that each carry only a part, which is how a quote and a chart end up in one
 * record.
 */
#include "core/quotes/MarketInfo.h"
#include "core/quotes/QuotesRequestNonkyc.h"
#include "core/quotes/QuotesRequestYahoo.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

using velkor::core::quotes::MarketInfo;
using velkor::core::quotes::QuotesRequestKind;
using velkor::core::quotes::QuotesRequestNonkyc;
using velkor::core::quotes::QuotesRequestYahoo;
using json = nlohmann::json;

namespace {

// Builds a record that has a quote part but no chart, so GetChart finds nothing in it until a
// chart is merged in.
MarketInfo WithData(const json& marketData) {
    return MarketInfo("BTC/USD", {{"market_data", marketData}});
}

}  // namespace

TEST(MarketInfoTest, GettersReadNumbersOnly) {
    // The volume's raw value is text, so its getter must come back empty while its neighbours
    // still answer. The market cap is a JSON integer and is read as a double.
    const MarketInfo info = WithData({{"regularMarketPrice", {{"raw", 42000.5}, {"fmt", "42,000.50"}}},
                                      {"marketCap", {{"raw", 820000000000LL}}},
                                      {"volume24Hr", {{"raw", "lots"}}},
                                      {"regularMarketChangePercent", {{"raw", 0.0235}, {"fmt", "+2.35%"}}}});
    EXPECT_TRUE(info.IsValid());
    EXPECT_EQ(info.GetPrice(), 42000.5);
    EXPECT_EQ(info.GetMarketCap(), 820000000000.0);
    EXPECT_FALSE(info.GetVolume24h());
    // The percentage is taken from the formatted text, "+2.35%", and not from the raw fraction
    // 0.0235.
    EXPECT_EQ(info.GetChangePercent(), 2.35);
    EXPECT_FALSE(info.GetChart());
    EXPECT_FALSE(MarketInfo().IsValid());
    EXPECT_FALSE(MarketInfo().GetPrice());
    // The data has to be a JSON object; an array makes the record invalid even with a symbol.
    EXPECT_FALSE(MarketInfo("X", json::array()).IsValid());
    // A value that is not finite is no price.
    EXPECT_FALSE(WithData({{"regularMarketPrice", {{"raw", std::numeric_limits<double>::infinity()}}}}).GetPrice());

    // The text may have one sign and a trailing percent sign around the number. A doubled sign or
    // a leading percent sign gives nothing, and so does a JSON number such as 1.5, because the
    // field has to be a string.
    const std::pair<json, std::optional<double>> changes[] = {
        {"1.23%", 1.23}, {"-0.5", -0.5}, {"+2.35%", 2.35}, {"N/A", std::nullopt},
        {"", std::nullopt}, {"--1%", std::nullopt}, {"%5", std::nullopt}, {1.5, std::nullopt},
    };
    for (const auto& [fmt, expected] : changes) {
        EXPECT_EQ(WithData({{"regularMarketChangePercent", {{"fmt", fmt}}}}).GetChangePercent(), expected)
            << fmt.dump();
    }
}

TEST(MarketInfoTest, ChartsOfBothServices) {
    const MarketInfo yahoo("BTC/USD",
                           {{"market_chart", {{"indicators", {{"quote", {{{"close", {1.5, nullptr, 2, "x", 3}}}}}}}}}});
    // Entries that are not numbers are left out and the rest move together: of 1.5, null, 2, "x"
    // and 3, three closes remain.
    EXPECT_EQ(yahoo.GetChart(), (std::vector<double>{1.5, 2, 3}));
    const MarketInfo bars("ORV/USD", {{"market_chart", {{"bars", {{{"close", 0.1}}, {{"open", 1}}, {{"close", 0.2}}}}}}});
    // The middle bar has an open but no close, so it adds no point to the chart.
    EXPECT_EQ(bars.GetChart(), (std::vector<double>{0.1, 0.2}));
    // A chart without any close is an empty optional, not an empty vector, so callers need to test
    // only one condition.
    EXPECT_FALSE(MarketInfo("X", {{"market_chart", {{"meta", {}}}}}).GetChart());
    EXPECT_FALSE(MarketInfo("X", {{"market_chart", {{"indicators", {{"quote", json::array()}}}}}}).GetChart());
    EXPECT_FALSE(MarketInfo("X", {{"market_chart", {{"bars", json::array()}}}}).GetChart());
}

TEST(MarketInfoTest, MergeKeepsQuoteAndChartSideBySide) {
    MarketInfo record = WithData({{"regularMarketPrice", {{"raw", 1}}}, {"marketCap", {{"raw", 5}}}});
    record.Merge(MarketInfo("BTC/USD", {{"market_chart", {{"bars", {{{"close", 1}}}}}}}));
    EXPECT_EQ(record.GetPrice(), 1);
    EXPECT_TRUE(record.GetChart());
    // Taken between the two merges: it must still show price 1 after the original has moved on to
    // 2, so a merge may not write into data shared with a copy.
    const MarketInfo copy = record;
    // A newer quote replaces what it carries and keeps what it lacks; copies are unaffected.
    record.Merge(WithData({{"regularMarketPrice", {{"raw", 2}}}}));
    EXPECT_EQ(record.GetPrice(), 2);
    EXPECT_EQ(record.GetMarketCap(), 5);
    EXPECT_TRUE(record.GetChart());
    EXPECT_EQ(copy.GetPrice(), 1);
}

TEST(MarketInfoTest, RepliesAreParsedOnlyInTheirShapes) {
    // No network manager is needed, since only ParseReply is called. The kind is passed to it with
    // each reply, so one object per service covers all the cases although both are made for
    // quotes.
    QuotesRequestYahoo yahoo(nullptr, QuotesRequestKind::Quote, "BTC/USD");
    QuotesRequestNonkyc nonkyc(nullptr, QuotesRequestKind::Quote, "ORV/USD");
    struct Case {
        bool yahooService;
        int kind;
        const char* reply;
        bool ok;
    };
    // Each row is one reply and whether it is accepted. The exchange's asset and ticker figures
    // must be strings, so 2.5 or 0.0125 as JSON numbers are refused. Text that is not a finite
    // number is refused too, and "1e300" times "1e300" overflows to infinity, which is no market
    // cap.
    const Case cases[] = {
        {true, QuotesRequestKind::Quote, R"({"quoteSummary":{"result":[{"price":{"regularMarketPrice":{"raw":1}}}],"error":null}})", true},
        {true, QuotesRequestKind::Quote, R"({"quoteSummary":{"result":[],"error":null}})", false},
        {true, QuotesRequestKind::Quote, R"({"quoteSummary":{"result":null,"error":{"code":"Not Found"}}})", false},
        {true, QuotesRequestKind::Quote, R"({"quoteSummary":{"result":[{"summaryDetail":{}}]}})", false},
        {true, QuotesRequestKind::Chart, R"({"chart":{"result":[{"meta":{},"indicators":{"quote":[{"close":[1]}]}}],"error":null}})", true},
        {true, QuotesRequestKind::Chart, R"({"chart":{"result":[]}})", false},
        {true, 7, R"({"chart":{"result":[{}]}})", false},
        {true, QuotesRequestKind::Quote, "[1,2]", false},
        {false, QuotesRequestKind::Asset, R"({"usdValue":"2.5","circulation":"4"})", true},
        {false, QuotesRequestKind::Asset, R"({"usdValue":2.5,"circulation":"4"})", false},
        {false, QuotesRequestKind::Asset, R"({"usdValue":"1e300","circulation":"1e300"})", false},
        {false, QuotesRequestKind::Quote, R"({"usd_volume_est":"64.2","last_price":"0.0125","change_percent":"2.35"})", true},
        {false, QuotesRequestKind::Quote, R"({"usd_volume_est":"64.2","last_price":0.0125,"change_percent":"2.35"})", false},
        {false, QuotesRequestKind::Quote, R"({"usd_volume_est":"64.2","last_price":"abc","change_percent":"2.35"})", false},
        {false, QuotesRequestKind::Quote, R"({"usd_volume_est":"64.2","last_price":"nan","change_percent":"2.35"})", false},
        {false, QuotesRequestKind::Chart, R"({"bars":[{"time":1,"close":0.0125}]})", true},
        {false, QuotesRequestKind::Chart, R"({"bars":[]})", false},
        {false, 9, R"({"bars":[{}]})", false},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that its validity tells about this reply alone: a
        // refused reply must leave it invalid.
        MarketInfo out;
        // Both branches are cast to the base class because a conditional expression finds no
        // common type for references to two sibling classes.
        auto& request = c.yahooService ? static_cast<velkor::core::quotes::QuotesRequest&>(yahoo)
                                       : static_cast<velkor::core::quotes::QuotesRequest&>(nonkyc);
        EXPECT_EQ(request.ParseReply(c.kind, json::parse(c.reply), out), c.ok) << c.reply;
        EXPECT_EQ(out.IsValid(), c.ok) << c.reply;
    }
    MarketInfo asset;
    ASSERT_TRUE(nonkyc.ParseReply(QuotesRequestKind::Asset, json::parse(R"({"usdValue":"2.5","circulation":"4"})"), asset));
    // The exchange sends no market cap; it is worked out as value times circulation, here 2.5 * 4.
    EXPECT_EQ(asset.GetMarketCap(), 10.0);
    // The reply's strings must be stored as numbers, since the getters refuse text.
    EXPECT_TRUE(asset.GetData()["market_data"]["marketCap"]["raw"].is_number());
    // The reply names no symbol, so this one comes from the request object.
    EXPECT_EQ(asset.GetSymbol(), "ORV/USD");
}
