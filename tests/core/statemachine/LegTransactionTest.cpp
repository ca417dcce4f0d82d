/*
 * Checks how one transaction of a swap is read from and written to the stored blockchain state,
 * where each side has a section and the transaction kind prefixes the keys, as in "redeem-txid".
 * The first two tests start from a recorded JSON file, the others from small documents built in
 * place. Together they hold the record to a round trip that changes nothing, to updates that touch
 * only their own keys, and to tolerance for values of an unexpected type. Each test works on its
 * own copy of the data.
 */
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"

#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace velkor::test {
namespace {

using core::statemachine::swaps::coinswap::v1::LegTransaction;
using json = nlohmann::json;

// The blockchain-state part of a stored BTC/ORV swap of Bob, who funded, saw Alice's funding and
// redeemed after a fee bump, as the handlers have written it so far (with the recorded child that
// lifted Bob's fund).
json StoredChainState() {
    QFile file(QStringLiteral(VELKOR_TESTS_DIR "/core/statemachine/data/blockchain-state.json"));
    // A fatal assertion cannot be used in a function that returns a value; if the file does not
    // open, the empty text makes the parse throw, which fails the test as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return json::parse(file.readAll().toStdString());
}

TEST(SwapLegTransaction, ReadsAStoredRecordAndWritesItBackByteForByte) {
    const json stored = StoredChainState();

    const LegTransaction fund = LegTransaction::Read(stored, "bob", LegTransaction::kFund);
    EXPECT_EQ(fund.txid, "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0");
    EXPECT_EQ(fund.hex, "0200000001");
    EXPECT_EQ(fund.send_timestamp_ms, 1700000100123);
    EXPECT_EQ(fund.confirmations, 1);
    EXPECT_EQ(fund.confirm_timestamp_ms, 1700000300);
    EXPECT_EQ(fund.vout, json(0));
    EXPECT_EQ(fund.script, "63a820");
    EXPECT_TRUE(fund.address && fund.address->starts_with("orvrt1q"));
    EXPECT_EQ(fund.fee, 1410u);
    EXPECT_EQ(fund.change_path, "m/84'/1'/0'/1/3");
    // This fund has a confirmation and its time; the refund written in the next test has only a
    // txid and hex, and does count as pending.
    EXPECT_FALSE(fund.IsPending());
    EXPECT_EQ(LegTransaction::Read(stored, "bob", LegTransaction::kFundChild).txid, "77aa");

    const LegTransaction redeem = LegTransaction::Read(stored, "bob", LegTransaction::kRedeem);
    EXPECT_EQ(redeem.txid, std::string(64, '2'));
    EXPECT_EQ(redeem.bump_timestamp_ms, 1700003700456);
    // Fatal, because the next line reads the first element of this list.
    ASSERT_TRUE(redeem.replaced && redeem.replaced->is_array());
    EXPECT_EQ(redeem.replaced->at(0).at("txid"), std::string(64, '1'));
    EXPECT_FALSE(redeem.confirmations);

    // A kind with no keys in the section reads as a default record, not as an error.
    EXPECT_EQ(LegTransaction::Read(stored, "bob", LegTransaction::kRefund), LegTransaction());
    const LegTransaction theirFund = LegTransaction::Read(stored, "alice", LegTransaction::kFund);
    EXPECT_EQ(theirFund.vout, json(0));
    EXPECT_FALSE(theirFund.hex);
    EXPECT_TRUE(LegTransaction::Read(stored, "alice", LegTransaction::kRedeem).txid);

    // Every kind is written back for both sides, including Bob's absent refund, which must not
    // leave new or null keys behind.
    json rewritten = stored;
    for (const char* section : {"alice", "bob"}) {
        for (const char* kind : {LegTransaction::kFund, LegTransaction::kFundChild, LegTransaction::kRedeem,
                                 LegTransaction::kRefund}) {
            LegTransaction::Read(rewritten, section, kind).Write(rewritten, section, kind);
        }
    }
    // Compared as text because JSON equality treats 1 and 1.0 as equal, so a number whose type
    // changed on the way would slip through.
    EXPECT_EQ(rewritten.dump(), stored.dump());
}

TEST(SwapLegTransaction, AChangeRewritesOnlyItsOwnKeys) {
    const json stored = StoredChainState();
    json changed = stored;
    // Update reads the record, lets the callback change it and writes it back; a field the
    // callback clears must lose its key.
    LegTransaction::Update(changed, "bob", LegTransaction::kRedeem, [](LegTransaction& tx) { tx.ForgetSent(); });
    LegTransaction::Update(changed, "bob", LegTransaction::kRefund, [](LegTransaction& tx) {
        tx.txid = "33";
        tx.hex = "0200000004";
    });

    json expected = stored;
    // Forgetting a sent transaction also drops its bump time and the list of those it replaced,
    // not just the txid and hex.
    for (const char* key : {"redeem-txid", "redeem-tx-hex", "redeem-send-timestamp-ms", "redeem-replaced",
                            "redeem-bump-timestamp-ms"}) {
        expected["bob"].erase(key);
    }
    expected["bob"]["refund-txid"] = "33";
    expected["bob"]["refund-tx-hex"] = "0200000004";
    // The whole document is compared, so a stray change to Alice's section or Bob's fund would
    // fail here too.
    EXPECT_EQ(changed, expected);
    EXPECT_TRUE(LegTransaction::Read(changed, "bob", LegTransaction::kRefund).IsPending());
}

TEST(SwapLegTransaction, ReadsValuesOfAnotherKindAsAbsentAndKeepsTheOutputIndexAsStored) {
    struct Case {
        const char* name;
        json chain;
        LegTransaction expected;
    };
    // Each expected record sets a single field; the comparison then also proves that nothing else
    // was read.
    LegTransaction floatTime;
    floatTime.send_timestamp_ms = 1700000000000;
    // The output index is kept as raw JSON, so the text "1" stays text and is not turned into the
    // number 1.
    LegTransaction textIndex;
    textIndex.vout = json("1");
    LegTransaction nullIndex;
    nullIndex.vout = json();
    // A float time is taken when it fits, as 1700000000000.0 does, but 1e30 is far above the
    // 64-bit limit of about 9.2e18 and reads as absent. A document or section of the wrong shape
    // gives an empty record without throwing.
    const Case cases[] = {
        {"a number as txid", json{{"bob", {{"fund-txid", 7}}}}, LegTransaction()},
        {"a text as time", json{{"bob", {{"fund-send-timestamp-ms", "soon"}}}}, LegTransaction()},
        {"a time beyond 64 bits", json{{"bob", {{"fund-send-timestamp-ms", 1e30}}}}, LegTransaction()},
        {"a float time", json{{"bob", {{"fund-send-timestamp-ms", 1700000000000.0}}}}, floatTime},
        {"an index as text", json{{"bob", {{"fund-vout", "1"}}}}, textIndex},
        {"an index sent as null", json{{"bob", {{"fund-vout", nullptr}}}}, nullIndex},
        {"a section that is text", json{{"bob", "fund"}}, LegTransaction()},
        {"data that is a list", json::array({1, 2}), LegTransaction()},
        {"no data", json(), LegTransaction()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LegTransaction::Read(c.chain, "bob", LegTransaction::kFund), c.expected) << c.name;
    }
}

TEST(SwapLegTransaction, WritingNothingLeavesARecordWithoutTheSectionAsItIs) {
    // Three shapes without a usable "bob" section: no document, only the other side, and text in
    // its place. Writing an empty record must neither create the section nor overwrite that text.
    for (json chain : {json(), json{{"alice", {{"fund-txid", "aa"}}}}, json{{"bob", "fund"}}}) {
        const json before = chain;
        LegTransaction::Update(chain, "bob", LegTransaction::kFund, [](LegTransaction& tx) { tx.ForgetSent(); });
        EXPECT_EQ(chain, before);
    }
    // With one field set, the same null document does gain its section, and the unset fields add
    // no keys.
    json chain;
    LegTransaction sent;
    sent.txid = "aa";
    sent.Write(chain, "alice", LegTransaction::kRedeem);
    EXPECT_EQ(chain, (json{{"alice", {{"redeem-txid", "aa"}}}}));
}

}  // namespace
}  // namespace velkor::test
