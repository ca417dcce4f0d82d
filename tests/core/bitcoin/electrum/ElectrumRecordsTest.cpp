/*
 * Checks how JSON from an Electrum server becomes history entries, outputs, verbose transactions
 * and balances through nlohmann's get<>(). Missing fields take defaults, a value of the wrong type
 * throws type_error, and a floating number outside the range of its integer field throws
 * out_of_range. Coin amounts are compared as decimal text, because a rounded binary number could
 * hide a lost satoshi. The records are exercised directly here, without requests or a registry.
 */
#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {
namespace {

using nlohmann::json;

TEST(ElectrumRecordsTest, HistoryEntryFeeIsOptionalAndKeepsItsTopBit) {
    auto onlyHash = json::parse(R"({"tx_hash":"aa"})").get<BtcTransactionHistoryElement>();
    EXPECT_EQ(onlyHash.height, 0);
    EXPECT_FALSE(onlyHash.fee);
    EXPECT_EQ(json::parse(R"({"fee":226,"height":5,"tx_hash":"aa"})").get<BtcTransactionHistoryElement>().fee,
              226u);
    // Fractions are cut, not rounded: 226.9 gives 226.
    EXPECT_EQ(json::parse(R"({"fee":226.9})").get<BtcTransactionHistoryElement>().fee, 226u);
    // 2^63 written with a fraction arrives as a double, which holds it exactly. It is one more
    // than the largest signed 64-bit value, so a conversion by way of a signed integer would fail
    // here.
    EXPECT_EQ(json::parse(R"({"fee":9223372036854775808.0})").get<BtcTransactionHistoryElement>().fee,
              uint64_t{1} << 63);
    EXPECT_THROW(json::parse(R"({"height":"5"})").get<BtcTransactionHistoryElement>(), json::type_error);
}

TEST(ElectrumRecordsTest, OutputValuesAreReadExactlyFromNumbersOfEveryKindAndFromText) {
    struct Case {
        const char* value;
        const char* expected;
    };
    // Each value is spliced in as raw JSON, so the escaped quotes make a string and the rest are
    // numbers. The expected text drops trailing zeros, turning 1.00000000 into 1, and keeps the
    // exponent form for 1e-05.
    for (const Case& c : {Case{"0.00012345", "0.00012345"}, Case{"0.123456789", "0.123456789"},
                          Case{"\"0.5\"", "0.5"}, Case{"1.00000000", "1"}, Case{"0.1", "0.1"},
                          // A whole number of coins, as servers that print 1.0 as 1 send it.
                          Case{"1", "1"}, Case{"21000000", "21000000"}, Case{"-3", "-3"},
                          // The largest amounts: printed with ten decimals and cut, the binary
                          // number lost its last satoshi.
                          Case{"20999999.99999999", "20999999.99999999"}, Case{"1e-05", "1e-05"},
                          Case{"\"90000000.00000002\"", "90000000.00000002"}}) {
        const auto output = json::parse(std::string(R"({"value":)") + c.value + "}").get<VoutElement>();
        EXPECT_EQ(velkor::utils::ToString(output.value), c.expected) << c.value;
    }
    // A value of no number type is no amount at all rather than zero.
    for (const char* value : {"null", "true", "{}", "[1]"}) {
        EXPECT_THROW(json::parse(std::string(R"({"value":)") + value + "}").get<VoutElement>(), json::type_error)
            << value;
    }
}

TEST(ElectrumRecordsTest, VerboseTransactionReadsServerFormAndRoundTripsStoredForm) {
    const auto server = json::parse(R"({
        "txid":"t","hash":"h","version":2,"size":222,"locktime":0,"hex":"00",
        "vin":[{"sequence":4294967295},{"txid":"p","vout":3,"sequence":1,"txinwitness":["aa","bb"],
                "scriptSig":{"asm":"","hex":""}}],
        "vout":[{"value":0.00015,"n":0,"scriptPubKey":{"address":"bc1a","type":"witness_v0_keyhash"}},
                {"value":"2","n":1,"scriptPubKey":{"address":"x","addresses":["bc1b","bc1c"],"reqSigs":1}}],
        "confirmations":0,"time":1700000000})");
    const auto transaction = server.get<TransactionVerbose>();
    // The first input has only a sequence, so its txid and vout fall back to the empty string and
    // 0. Its sequence, 4294967295, is the largest unsigned 32-bit value.
    EXPECT_EQ(transaction.vin[0].txid, "");
    EXPECT_EQ(transaction.vin[0].vout, 0);
    EXPECT_EQ(transaction.vin[1].txinwitness, (std::vector<std::string>{"aa", "bb"}));
    // A lone "address" becomes a list of one. In the second output both forms are present and the
    // "addresses" list wins, so "x" does not appear.
    EXPECT_EQ(transaction.vout[0].scriptPubKey.addresses, std::vector<std::string>{"bc1a"});
    EXPECT_EQ(transaction.vout[1].scriptPubKey.addresses, (std::vector<std::string>{"bc1b", "bc1c"}));
    EXPECT_EQ(transaction.confirmations, 0);
    EXPECT_FALSE(transaction.blockhash);
    // Writing and reading back must lose nothing. An absent block hash is left out when written,
    // so that it is read back as absent and not as an empty string.
    EXPECT_EQ(json(transaction).get<TransactionVerbose>(), transaction);
    EXPECT_FALSE(json(transaction).contains("blockhash"));

    EXPECT_THROW(json::parse(R"({"vin":{}})").get<TransactionVerbose>(), json::type_error);
}

TEST(ElectrumRecordsTest, BalanceReadsSignedAmounts) {
    const auto balance = json::parse(R"({"confirmed":150000,"unconfirmed":-1500})").get<BtcBalance>();
    EXPECT_EQ(balance.confirmed, 150000);
    // The unconfirmed amount is a change, so it drops below zero when pending spends outweigh
    // pending receipts.
    EXPECT_EQ(balance.unconfirmed, -1500);
}

TEST(ElectrumRecordsTest, FloatingNumbersBeyondTheIntegerFieldsAreRefused) {
    // Converting them would be undefined behaviour; a server reply carrying one is refused.
    for (const char* text : {R"({"fee":1e300})", R"({"fee":-1e300})", R"({"height":1e19})"}) {
        EXPECT_THROW(json::parse(text).get<BtcTransactionHistoryElement>(), json::out_of_range) << text;
    }
    for (const char* text : {R"({"time":1.7e34})", R"({"vin":[{"sequence":-1e300}]})",
                             R"({"vout":[{"n":1e20}]})", R"({"vout":[{"scriptPubKey":{"reqSigs":1e20}}]})"}) {
        EXPECT_THROW(json::parse(text).get<TransactionVerbose>(), json::out_of_range) << text;
    }
    EXPECT_THROW(json::parse(R"({"confirmed":1e30})").get<BtcBalance>(), json::out_of_range);
    EXPECT_THROW(json::parse(R"({"unconfirmed":-1e30})").get<BtcBalance>(), json::out_of_range);
    // Within range a fraction is still accepted and cut, so the refusals above concern size alone.
    EXPECT_EQ(json::parse(R"({"time":1700000000.9})").get<TransactionVerbose>().time, 1700000000);
}

}  // namespace
}  // namespace velkor::core::bitcoin::electrum
