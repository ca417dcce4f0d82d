/*
 * Checks which trades are proposed for an own order and which proposals are accepted as valid. The
 * matcher takes one own order and a list of counter orders and hands its candidates to a listener,
 * here a recorder that counts the calls and keeps the latest batch. The validator is tested
 * separately, on candidates built by hand, since it must also refuse ones the matcher would not
 * produce.
 */
#include "OrderBookFixtures.h"

#include "core/coins/Coin.h"
#include "core/orderservice_distributed/MatchCandidateValidator.h"
#include "core/orderservice_distributed/Matcher.h"

#include <gtest/gtest.h>

#include <limits>

namespace velkor::test::matcher_test {

using namespace velkor::orderservice_distributed;
using velkor::core::orders::OrderOperation;
using velkor::core::orders::OrderPtr;

namespace {

struct CandidateRecorder : IMatchCandidateListener {
    void OnMatchCandidatesCreated(std::vector<MatchCandidate> candidates) override {
        ++calls;
        last = std::move(candidates);
    }
    int calls = 0;
    std::vector<MatchCandidate> last;
};

class MatcherTest : public ::testing::Test {
protected:
    // The matcher keeps working with this one recorder for the whole test; the tests reset it by
    // assignment, which leaves its address unchanged.
    MatcherTest() : matcher(tables.pairs) { matcher.SetListener(&recorder); }

    OrderPtr Buy(const std::string& id, const std::string& amount, const std::string& lot, const std::string& price,
                 const std::string& maker = "me") {
        return tables.Order(OrderOperation::Buy, id, amount, lot, price, maker, "04" + maker);
    }
    OrderPtr Sell(const std::string& id, const std::string& amount, const std::string& lot, const std::string& price,
                  const std::string& maker = "peer") {
        return tables.Order(OrderOperation::Sell, id, amount, lot, price, maker, "04" + maker);
    }

    velkor::test::OrderBookTables tables;
    Matcher matcher;
    CandidateRecorder recorder;
};

}  // namespace

TEST_F(MatcherTest, MatchAmountsAreWholeLotsOfBothSides) {
    // Each side's amount is cut to whole lots of the other side, and the smaller result is traded.
    // In the first row the own 2.5 holds two counter lots of 1, giving 2, and the counter's 3
    // holds six own lots of 0.5, giving 3, so 2 is matched. In the second, 0.9 is exactly nine
    // lots of 0.1 and must not lose one to rounding.
    const struct {
        const char* ownAmount;
        const char* ownLot;
        const char* counterAmount;
        const char* counterLot;
        const char* expected;  // empty: no candidate
    } cases[] = {
        {"2.5", "0.5", "3", "1", "2"},    // own 2 whole counter lots, counter 6 own lots
        {"0.9", "0.1", "0.9", "0.1", "0.9"},
        {"1", "0.5", "0.4", "0.1", ""},   // the counter has less than one own lot
        {"0.5", "0.5", "3", "1", ""},     // the own order has less than one counter lot
        {"10", "1", "0.5", "0.5", ""},
    };
    for (const auto& c : cases) {
        recorder = {};
        const OrderPtr own = Buy("own", c.ownAmount, c.ownLot, "0.006");
        matcher.Match(own, {Sell("counter", c.counterAmount, c.counterLot, "0.005")});
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(recorder.calls, 0) << c.ownAmount << " " << c.counterAmount;
            continue;
        }
        ASSERT_EQ(recorder.calls, 1) << c.ownAmount << " " << c.counterAmount;
        ASSERT_EQ(recorder.last.size(), 1u);
        const MatchCandidate& candidate = recorder.last.front();
        EXPECT_EQ(candidate.matchAmount, float100_t(c.expected));
        EXPECT_EQ(candidate.matchPrice, float100_t("0.005"));  // always the maker's price
        EXPECT_EQ(candidate.takerOrder, own);
        EXPECT_EQ(candidate.id.size(), 32u);
    }
}

TEST_F(MatcherTest, WalksTheCounterOrdersUntilTheOwnAmountIsUsedUp) {
    // The first three counter orders must be passed over without ending the walk: one is a buy,
    // one has the own maker, one asks 0.007 against a bid of 0.006. Then 2 of the 3 go to first
    // and the remaining 1 to second, whose price equals the bid and still crosses. Nothing is left
    // for unused.
    const OrderPtr own = Buy("own", "3", "0.5", "0.006");
    const OrderPtr sameSide = Buy("same", "1", "0.5", "0.004", "peer");
    const OrderPtr sameMaker = Sell("mine", "1", "0.5", "0.004", "me");
    const OrderPtr tooDear = Sell("dear", "1", "0.5", "0.007");
    const OrderPtr first = Sell("first", "2", "0.5", "0.005");
    const OrderPtr second = Sell("second", "5", "0.5", "0.006");
    const OrderPtr unused = Sell("unused", "5", "0.5", "0.006");
    matcher.Match(own, {sameSide, sameMaker, tooDear, first, second, unused});
    // Both candidates arrive in a single call, in the order of the list.
    ASSERT_EQ(recorder.calls, 1);
    ASSERT_EQ(recorder.last.size(), 2u);
    EXPECT_EQ(recorder.last[0].makerOrder, first);
    EXPECT_EQ(recorder.last[0].matchAmount, float100_t(2));
    EXPECT_EQ(recorder.last[1].makerOrder, second);
    EXPECT_EQ(recorder.last[1].matchAmount, float100_t(1));
    EXPECT_NE(recorder.last[0].id, recorder.last[1].id);

    // With no counter orders, no own order or no pair table, the listener is not called at all,
    // not even with an empty batch.
    recorder = {};
    matcher.Match(own, {});
    matcher.Match(nullptr, {first});
    Matcher withoutPairs(nullptr);
    withoutPairs.SetListener(&recorder);
    withoutPairs.Match(own, {first});
    EXPECT_EQ(recorder.calls, 0);
}

TEST_F(MatcherTest, ValidatorRefusesWhatMustNotTrade) {
    // The price is copied from the maker order, so a refusal below comes from the field the row
    // varies. NaN has its own branch because it is produced from numeric_limits and not parsed
    // from text.
    const auto candidate = [&](const OrderPtr& maker, const OrderPtr& taker, const char* amount,
                               std::string id = std::string(32, 'i')) {
        const float100_t value =
            std::string(amount) == "nan" ? std::numeric_limits<float100_t>::quiet_NaN() : float100_t(amount);
        return MatchCandidate{std::move(id), maker, taker, value, maker->GetPrice()};
    };
    const OrderPtr makerBuy = Buy("mb", "2", "0.5", "0.0105", "peer");
    const OrderPtr takerSell = Sell("ts", "2", "0.5", "0.0100", "me");
    // Shares XMR with the maker order but has another coin on the other side, so one matching
    // asset is not enough.
    const auto otherPair = std::make_shared<velkor::core::orders::LimitOrder>(
        OrderOperation::Sell, "op",
        velkor::core::orders::OrderAsset(tables.xmr, "XMR", float100_t(2), float100_t(2), float100_t("0.5")),
        velkor::core::orders::OrderAsset(tables.coins->mainnet_coins[2]->coin_uid, "X", float100_t(1), float100_t(1),
                                         float100_t(0)),
        float100_t("0.01"), velkor::core::orders::OrderMaker("me", "04me"), 1700000000000);
    // Rows break one rule at a time. The path and the dash ids are 32 characters long, so length
    // alone would let them through. 2.5 is five whole lots of 0.5 and fails only because 2 are
    // left. NaN matters because ordered comparisons with it are false, so a test such as amount >
    // left would not catch it.
    const struct {
        MatchCandidate candidate;
        bool valid;
        const char* what;
    } cases[] = {
        {candidate(makerBuy, takerSell, "1"), true, "maker buy above taker sell crosses"},
        {candidate(makerBuy, Sell("eq", "2", "0.5", "0.0105", "me"), "1"), true, "equal prices cross"},
        {candidate(makerBuy, Sell("hi", "2", "0.5", "0.011", "me"), "1"), false, "no cross"},
        {candidate(makerBuy, takerSell, "1", std::string(31, 'i')), false, "31-character id"},
        {candidate(makerBuy, takerSell, "1", std::string(33, 'i')), false, "33-character id"},
        {candidate(makerBuy, takerSell, "1", "../../../../../.local/share/x.ke"), false, "id naming a path"},
        {candidate(makerBuy, takerSell, "1", std::string(31, 'i') + "-"), false, "id with a dash"},
        {candidate(makerBuy, takerSell, "1", "Qm7Rk2Xp9TzL4vB8nW1cY6hJ3sD5fG0a"), true, "id as the book draws it"},
        {candidate(makerBuy, Buy("bb", "2", "0.5", "0.01", "me"), "1"), false, "same side"},
        {candidate(makerBuy, Sell("sm", "2", "0.5", "0.01", "peer"), "1"), false, "same maker"},
        {candidate(makerBuy, otherPair, "1"), false, "other pair"},
        {candidate(makerBuy, takerSell, "0"), false, "nothing"},
        {candidate(makerBuy, takerSell, "0.3"), false, "less than a lot"},
        {candidate(makerBuy, takerSell, "2.5"), false, "more than the maker has left"},
        {candidate(makerBuy, takerSell, "nan"), false, "not a number"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchCandidateValidator(c.candidate, tables.xmrBtc).Validate(), c.valid) << c.what;
    }
}
}  // namespace velkor::test::matcher_test
