/*
 * Checks how balances, transaction histories and verbose transactions of Bitcoin-like coins are
 * stored in and read back from SQL tables. The fixture supplies the store under test and Sql,
 * which runs a raw statement and returns rows as text, with columns split by a bar and rows by a
 * newline. Tests write through the store, look at the raw row to pin the stored format, then read
 * through the store to check the way back. Raw updates are also used to plant damaged data that
 * the store itself would not write.
 */
#include "StoreFixture.h"

#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/hdwallet/DerivationPath.h"

#include <nlohmann/json.hpp>

namespace velkor::test {
namespace {

using core::bitcoin::electrum::BtcBalance;
using core::bitcoin::electrum::BtcTransactionHistoryElement;
using core::bitcoin::electrum::TransactionVerbose;
using core::bitcoin::electrum::VoutElement;
using core::hdwallet::DerivationPath;

const DerivationPath kPath = DerivationPath::FromString("m/84'/0'/0'/0/5");

using BitcoinTablesTest = StoreTest;

TEST_F(BitcoinTablesTest, BalancesKeep256BitAmountsAndTheirSign) {
    BtcBalance balance;
    // This is 2^256 - 1, far above SQLite's 64-bit integers, and a floating column would round it.
    // The exact digits expected below show that the value is kept in full.
    balance.confirmed = std::numeric_limits<boost::multiprecision::uint256_t>::max();
    // The unconfirmed part can be below zero, so its sign has to survive the round trip.
    balance.unconfirmed = -1500;
    ASSERT_TRUE(store.AddOrUpdateBtcBalance("btc", kPath, balance));
    EXPECT_EQ(Sql(QStringLiteral("SELECT deriv_path, confirmed, unconfirmed FROM btc_like_balance;")),
              "m/84'/0'/0'/0/5|"
              "115792089237316195423570985008687907853269984665640564039457584007913129639935|-1500");

    std::optional<BtcBalance> read;
    ASSERT_TRUE(store.GetBtcBalance("btc", kPath, read));
    EXPECT_EQ(read, balance);
    // Without a path, the read gathers the balances of the coin into a list that does not say
    // which path each belongs to.
    std::optional<std::vector<BtcBalance>> all;
    ASSERT_TRUE(store.GetBtcBalance("btc", all));
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, std::vector<BtcBalance>{balance});

    std::optional<BtcBalance> other;
    // A missing row is no failure: the call returns true and leaves the value empty. Callers have
    // to check both the result and the optional.
    EXPECT_TRUE(store.GetBtcBalance("ltc", kPath, other));
    EXPECT_FALSE(other);
    // FromString does not throw on bad text but gives an invalid path, and the store refuses it
    // with false. The default path below is refused the same way.
    EXPECT_FALSE(store.AddOrUpdateBtcBalance("btc", DerivationPath::FromString("not a path"), balance));
    EXPECT_FALSE(store.GetBtcBalance("btc", DerivationPath(), other));
}

TEST_F(BitcoinTablesTest, HistoryListsAreStoredUnderTxsAndReadBack) {
    BtcTransactionHistoryElement withFee;
    withFee.fee = 226;
    withFee.height = 800000;
    withFee.tx_hash = "aa";
    BtcTransactionHistoryElement withoutFee;
    // Heights are signed: in the Electrum protocol -1 marks an unconfirmed transaction that has
    // unconfirmed inputs.
    withoutFee.height = -1;
    withoutFee.tx_hash = "bb";
    ASSERT_TRUE(store.AddOrUpdateBtcTxHistory("btc", kPath, {withFee, withoutFee}));
    // An unset fee leaves out its key and is not written as 0 or null, so an unknown fee stays
    // distinct from a free transaction. Keys come in alphabetical order, as nlohmann::json sorts
    // them by default.
    EXPECT_EQ(Sql(QStringLiteral("SELECT data FROM btc_like_tx_history;")),
              R"({"txs":[{"fee":226,"height":800000,"tx_hash":"aa"},{"height":-1,"tx_hash":"bb"}]})");
    std::optional<std::vector<BtcTransactionHistoryElement>> read;
    ASSERT_TRUE(store.GetBtcTxHistory("btc", kPath, read));
    EXPECT_EQ(read, (std::vector<BtcTransactionHistoryElement>{withFee, withoutFee}));

    // An empty history replaces the stored one with an empty list; it does not delete the row.
    ASSERT_TRUE(store.AddOrUpdateBtcTxHistory("btc", kPath, {}));
    EXPECT_EQ(Sql(QStringLiteral("SELECT data FROM btc_like_tx_history;")), R"({"txs":[]})");

    // Stored data without "txs" leaves the out value; a "txs" that is no array is an error.
    Sql(QStringLiteral("UPDATE btc_like_tx_history SET data = '{}';"));
    std::optional<std::vector<BtcTransactionHistoryElement>> untouched;
    EXPECT_TRUE(store.GetBtcTxHistory("btc", kPath, untouched));
    EXPECT_FALSE(untouched);
    Sql(QStringLiteral("UPDATE btc_like_tx_history SET data = '{\"txs\":{}}';"));
    EXPECT_THROW(store.GetBtcTxHistory("btc", kPath, untouched), nlohmann::json::type_error);
    // The exception above left the read midway; this write shows that the store can still be used
    // afterwards.
    EXPECT_TRUE(store.SetUserData("still", "usable"));
}

TEST_F(BitcoinTablesTest, VerboseTransactionRowIsByteExact) {
    TransactionVerbose transaction;
    transaction.txid = "t1";
    transaction.hash = "h1";
    transaction.version = 2;
    transaction.size = 100;
    transaction.vin.resize(1);
    transaction.vin[0].txid = "p";
    transaction.vin[0].vout = 1;
    // The largest 32-bit unsigned value; a signed 32-bit field would turn it into -1.
    transaction.vin[0].sequence = 4294967295;
    transaction.vin[0].scriptSig = core::bitcoin::electrum::ScriptSig{"", "00"};
    VoutElement output;
    output.value = float100_t("0.5");
    output.scriptPubKey.addresses = {"bc1q"};
    output.scriptPubKey.type = "witness_v0_keyhash";
    transaction.vout = {output};
    transaction.hex = "ff";
    ASSERT_TRUE(store.AddOrUpdateBtcTxVerbose("btc", transaction));
    // The time was not set, so the timestamp column gets 0 while the JSON has no time key at all.
    // The JSON is compared as text, so key order and the amount's form as a quoted string are
    // fixed too.
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT tx_hash, block_height, timestamp, json_data FROM btc_like_tx_verbose;")),
        "t1|0|0|"
        R"({"hash":"h1","hex":"ff","locktime":0,"size":100,"txid":"t1","version":2,)"
        R"("vin":[{"scriptSig":{"asm":"","hex":"00"},"sequence":4294967295,"txid":"p","vout":1}],)"
        R"("vout":[{"n":0,"scriptPubKey":{"addresses":["bc1q"],"asm":"","desc":"","hex":"","type":"witness_v0_keyhash"},"value":"0.5"}]})");
    std::optional<TransactionVerbose> read;
    ASSERT_TRUE(store.GetBtcTxVerbose("btc", "t1", read));
    EXPECT_EQ(read, transaction);
}

TEST_F(BitcoinTablesTest, OutputAmountsAreWrittenAsTheDecimalPrintsThem) {
    // The form depends on the size of the amount: 0.0001 stays plain, but 0.00001 is written as
    // 1e-05, so a reader of this column must accept exponents.
    const std::vector<std::pair<std::string, std::string>> amounts = {
        {"0.5", "0.5"},
        {"1", "1"},
        {"0.0001", "0.0001"},
        {"0.00001", "1e-05"},
        {"21000000.12345678", "21000000.12345678"}};
    TransactionVerbose transaction;
    transaction.txid = "t2";
    // The transaction's time is what fills the timestamp column, as the query below shows.
    transaction.time = 1700000000;
    for (const auto& amount : amounts) {
        VoutElement output;
        output.value = float100_t(amount.first);
        transaction.vout.push_back(output);
    }
    ASSERT_TRUE(store.AddOrUpdateBtcTxVerbose("btc", transaction));
    EXPECT_EQ(Sql(QStringLiteral("SELECT timestamp FROM btc_like_tx_verbose;")), "1700000000");
    for (size_t i = 0; i < amounts.size(); ++i) {
        // The index is filled into the JSON path, so $.vout[3].value picks out the fourth output,
        // the one written with an exponent.
        EXPECT_EQ(
            Sql(QStringLiteral("SELECT json_extract(json_data, '$.vout[%1].value') FROM btc_like_tx_verbose;")
                    .arg(i)),
            amounts[i].second);
    }
    std::optional<TransactionVerbose> read;
    ASSERT_TRUE(store.GetBtcTxVerbose("btc", "t2", read));
    // Comparing the whole transaction shows that the exponent form reads back to the same decimal
    // value as the plain ones.
    EXPECT_EQ(read, transaction);
}

TEST_F(BitcoinTablesTest, AListOfVerboseTransactionsIsStoredAsEachAloneWouldBe) {
    std::vector<TransactionVerbose> list(3);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].txid = "t" + std::to_string(i);
        list[i].time = 1700000000 + static_cast<int64_t>(i);
    }
    // Puts t0 in place first, so that the next write has both a row to replace and rows to add.
    ASSERT_TRUE(store.AddOrUpdateBtcTxVerbose("btc", std::vector<TransactionVerbose>{list[0]}));
    // A row already there is replaced, the others added.
    list[0].hex = "ab";
    ASSERT_TRUE(store.AddOrUpdateBtcTxVerbose("btc", list));
    // Three rows and not four: t0 was updated in place. The ORDER BY is needed, since SQL promises
    // no row order without it.
    EXPECT_EQ(Sql(QStringLiteral("SELECT tx_hash, timestamp FROM btc_like_tx_verbose ORDER BY tx_hash;")),
              "t0|1700000000\nt1|1700000001\nt2|1700000002");
    std::optional<TransactionVerbose> read;
    ASSERT_TRUE(store.GetBtcTxVerbose("btc", "t0", read));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->hex, "ab");
    // An empty list counts as success, so callers need not test for it first.
    EXPECT_TRUE(store.AddOrUpdateBtcTxVerbose("btc", std::vector<TransactionVerbose>{}));
}

TEST_F(BitcoinTablesTest, ListsOfBalancesAndHistoriesAreStoredAsEachAloneWouldBe) {
    const DerivationPath second = DerivationPath::FromString("m/84'/0'/0'/1/2");
    // This first balance of 1 must be gone after the list write, which brings 5000 for the same
    // path.
    ASSERT_TRUE(store.AddOrUpdateBtcBalance("btc", kPath, BtcBalance{1, 0}));
    ASSERT_TRUE(store.AddOrUpdateBtcBalance(
        "btc", std::vector<std::pair<DerivationPath, BtcBalance>>{{kPath, BtcBalance{5000, -10}}, {second, BtcBalance{7, 0}}}));
    EXPECT_EQ(Sql(QStringLiteral("SELECT deriv_path, confirmed, unconfirmed FROM btc_like_balance ORDER BY deriv_path;")),
              "m/84'/0'/0'/0/5|5000|-10\nm/84'/0'/0'/1/2|7|0");

    BtcTransactionHistoryElement element;
    element.height = 7;
    element.tx_hash = "aa";
    ASSERT_TRUE(store.AddOrUpdateBtcTxHistory(
        "btc", std::vector<std::pair<DerivationPath, std::vector<BtcTransactionHistoryElement>>>{{kPath, {element}},
                                                                                                  {second, {}}}));
    for (const auto& [path, expected] :
         std::vector<std::pair<DerivationPath, std::vector<BtcTransactionHistoryElement>>>{{kPath, {element}}, {second, {}}}) {
        std::optional<std::vector<BtcTransactionHistoryElement>> read;
        ASSERT_TRUE(store.GetBtcTxHistory("btc", path, read));
        // For the second path the expected value is an empty list inside a filled optional. An
        // absent row would leave the optional empty and fail here.
        EXPECT_EQ(read, expected);
    }
    // An invalid path fails the whole list and writes none of it.
    EXPECT_FALSE(store.AddOrUpdateBtcBalance(
        "btc", std::vector<std::pair<DerivationPath, BtcBalance>>{{kPath, BtcBalance{9, 9}}, {DerivationPath(), BtcBalance{}}}));
    std::optional<BtcBalance> kept;
    ASSERT_TRUE(store.GetBtcBalance("btc", kPath, kept));
    // The valid entry {9, 9} stood before the invalid one, yet 5000 and -10 remain. A list is
    // written as a whole or not at all, so a caller can retry it without cleaning up.
    EXPECT_EQ(kept, (BtcBalance{5000, -10}));
}

TEST_F(BitcoinTablesTest, ReadsOfManyRowsAtOnceGiveWhatEachReadAloneGivesAndOnlyOfTheirCoin) {
    const DerivationPath second = DerivationPath::FromString("m/84'/0'/0'/1/2");
    BtcTransactionHistoryElement element;
    element.height = 7;
    element.tx_hash = "aa";
    ASSERT_TRUE(store.AddOrUpdateBtcBalance(
        "btc", std::vector<std::pair<DerivationPath, BtcBalance>>{{kPath, BtcBalance{5000, -10}}, {second, BtcBalance{7, 0}}}));
    // Same path under another coin. The row must neither replace the btc balance nor show up in
    // its reads, so a row is identified by coin and path together.
    ASSERT_TRUE(store.AddOrUpdateBtcBalance("orv", kPath, BtcBalance{1, 1}));
    ASSERT_TRUE(store.AddOrUpdateBtcTxHistory("btc", kPath, {element}));
    ASSERT_TRUE(store.AddOrUpdateBtcTxHistory("btc", second, {}));
    ASSERT_TRUE(store.AddOrUpdateBtcTxHistory("orv", kPath, {element, element}));
    std::vector<TransactionVerbose> list(2);
    list[0].txid = "t0";
    list[0].hex = "ab";
    list[1].txid = "t1";
    ASSERT_TRUE(store.AddOrUpdateBtcTxVerbose("btc", list));
    TransactionVerbose foreign;
    foreign.txid = "t2";
    ASSERT_TRUE(store.AddOrUpdateBtcTxVerbose("orv", foreign));

    std::map<std::string, BtcBalance> balances;
    // The maps are keyed by the path's text form, which tells the entries apart where the plain
    // list of balances cannot.
    ASSERT_TRUE(store.GetBtcBalance("btc", balances));
    EXPECT_EQ(balances, (std::map<std::string, BtcBalance>{{kPath.ToString(), BtcBalance{5000, -10}},
                                                           {second.ToString(), BtcBalance{7, 0}}}));
    std::map<std::string, std::vector<BtcTransactionHistoryElement>> histories;
    // The second path has an empty history but still gets an entry, so "known to be empty" differs
    // from "not stored".
    ASSERT_TRUE(store.GetBtcTxHistory("btc", histories));
    EXPECT_EQ(histories, (std::map<std::string, std::vector<BtcTransactionHistoryElement>>{
                             {kPath.ToString(), {element}}, {second.ToString(), {}}}));
    // Named twice, absent, or stored under another coin: each found one once, the others left out.
    std::map<std::string, TransactionVerbose> found;
    // Five ids are asked for and two come back: t0 is named twice, "missing" has no row, and t2
    // belongs to orv. The call still returns true, so a caller must compare the map with its
    // request to notice gaps.
    ASSERT_TRUE(store.GetBtcTxVerbose("btc", {"t1", "t0", "missing", "t2", "t0"}, found));
    ASSERT_EQ(found.size(), 2u);
    for (const auto& txid : {"t0", "t1"}) {
        std::optional<TransactionVerbose> alone;
        ASSERT_TRUE(store.GetBtcTxVerbose("btc", txid, alone));
        ASSERT_TRUE(alone);
        EXPECT_EQ(found.at(txid), *alone) << txid;
    }
    EXPECT_EQ(found.at("t0").hex, "ab");
    // The map still holds t0 and t1 from the read above; clearing it lets the check below show
    // that an empty request adds nothing.
    found.clear();
    EXPECT_TRUE(store.GetBtcTxVerbose("btc", std::vector<std::string>{}, found));
    EXPECT_TRUE(found.empty());

    // A stored row that is no JSON fails the read with the JSON library's error, as a read of that
    // row alone does.
    Sql(QStringLiteral("UPDATE btc_like_tx_verbose SET json_data = 'not json' WHERE tx_hash = 't1';"));
    EXPECT_THROW(store.GetBtcTxVerbose("btc", {"t0", "t1"}, found), nlohmann::json::parse_error);
}

TEST_F(BitcoinTablesTest, RemoveByCoinLeavesOtherCoins) {
    ASSERT_TRUE(store.AddOrUpdateBtcBalance("btc", kPath, BtcBalance{}));
    ASSERT_TRUE(store.AddOrUpdateBtcBalance("orv", kPath, BtcBalance{}));
    ASSERT_TRUE(store.AddOrUpdateBtcTxHistory("btc", kPath, {}));
    ASSERT_TRUE(store.AddOrUpdateBtcTxHistory("orv", kPath, {}));
    TransactionVerbose transaction;
    transaction.txid = "t";
    ASSERT_TRUE(store.AddOrUpdateBtcTxVerbose("btc", transaction));
    // The same transaction is stored under both coins, so removing by coin has a matching row it
    // must leave alone.
    ASSERT_TRUE(store.AddOrUpdateBtcTxVerbose("orv", transaction));
    EXPECT_TRUE(store.RemoveBtcBalance("btc"));
    EXPECT_TRUE(store.RemoveBtcTxHistory("btc"));
    EXPECT_TRUE(store.RemoveBtcTxVerbose("btc"));
    for (const char* table : {"btc_like_balance", "btc_like_tx_history", "btc_like_tx_verbose"}) {
        // The query does not filter by coin, so a leftover btc row would appear as a further line
        // and fail the comparison.
        EXPECT_EQ(Sql(QStringLiteral("SELECT coin_uid FROM %1;").arg(QLatin1String(table))), "orv") << table;
    }
    EXPECT_TRUE(store.RemoveAllBtcBalance());
    EXPECT_TRUE(store.RemoveAllBtcTxHistory());
    EXPECT_TRUE(store.RemoveAllBtcTxVerbose());
    // Counts cannot be negative, so a sum of 0 proves that all three tables are empty, the orv
    // rows included.
    EXPECT_EQ(Sql(QStringLiteral("SELECT (SELECT COUNT(*) FROM btc_like_balance) + (SELECT COUNT(*) FROM "
                                 "btc_like_tx_history) + (SELECT COUNT(*) FROM btc_like_tx_verbose);")),
              "0");
}

}  // namespace
}  // namespace velkor::test
