/*
 * Checks the user data and transaction history tables by writing through the fixture's store and
 * comparing the raw columns as well as the records read back. A history row belongs to a coin and
 * a hash together, and writing it again replaces it whole, except through the call that adds a row
 * only where none exists. Reads that find nothing succeed and leave the optional as it was passed.
 * A list of rows is stored completely or not at all.
 */
#include "StoreFixture.h"

#include "core/AddressHistory.h"

#include <algorithm>

namespace velkor::test {
namespace {

using core::AddressHistory;
using core::TxHistoryItem;
using Addresses = std::optional<std::vector<std::string>>;

// Gives a mined row with both address lists filled, so a test has to change just the fields it is
// about.
TxHistoryItem Item(const std::string& coin, const std::string& hash) {
    TxHistoryItem item;
    item.coin_uid = coin;
    item.tx_hash = hash;
    item.amount = "0.00015";
    item.direction = 1;
    item.from = std::vector<std::string>{"A", "B"};
    item.to = std::vector<std::string>{"C"};
    item.timestamp = 1700000000;
    item.mined = true;
    return item;
}

using UserDataTest = StoreTest;
using TxHistoryTest = StoreTest;

TEST_F(UserDataTest, SecondWriteReplacesTheValueAndMissingKeyLeavesOutValue) {
    EXPECT_TRUE(store.SetUserData("bitcoin-observer::bitcoin::last-node-url", "wss://one"));
    EXPECT_TRUE(store.SetUserData("bitcoin-observer::bitcoin::last-node-url", "wss://two"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT key, value FROM user_data;")),
              "bitcoin-observer::bitcoin::last-node-url|wss://two");

    std::optional<std::string> value;
    EXPECT_TRUE(store.GetUserData("bitcoin-observer::bitcoin::last-node-url", value));
    EXPECT_EQ(value, "wss://two");
    // The value set beforehand makes a difference visible between leaving the output alone and
    // clearing it.
    std::optional<std::string> missing = "as passed";
    EXPECT_TRUE(store.GetUserData("never-set", missing));
    EXPECT_EQ(missing, "as passed");
}

TEST_F(TxHistoryTest, AddressListsAreStoredAsHashJoinedTextOrNull) {
    struct Case {
        Addresses list;
        std::string stored;  // quote() of the column
        Addresses read;
    };
    // An absent list is NULL, while a list of one empty address is an empty text, and both come
    // back as they were. In the last case the leading empty address adds no separator: the text is
    // B and not #B, so one address is read where two were written.
    const std::vector<Case> cases = {
        {std::nullopt, "NULL", std::nullopt},
        {std::vector<std::string>{"A", "B"}, "'A#B'", std::vector<std::string>{"A", "B"}},
        {std::vector<std::string>{""}, "''", std::vector<std::string>{""}},
        {std::vector<std::string>{"", "B"}, "'B'", std::vector<std::string>{"B"}},
    };
    for (const auto& c : cases) {
        // Coin and hash stay the same in each round, so every case overwrites the row of the one
        // before and the queries see a single row.
        TxHistoryItem item = Item("btc", "h");
        item.from = c.list;
        item.to = c.list;
        ASSERT_TRUE(store.AddOrUpdateTxHistory(item));
        EXPECT_EQ(Sql(QStringLiteral("SELECT quote(`from`), quote(`to`) FROM tx_history;")),
                  c.stored + "|" + c.stored);
        std::optional<TxHistoryItem> single;
        ASSERT_TRUE(store.GetTxHistory("h", single));
        ASSERT_TRUE(single);
        EXPECT_EQ(single->from, c.read);
        EXPECT_EQ(single->to, c.read);
        std::optional<AddressHistory> all;
        ASSERT_TRUE(store.GetAllTxHistory(all));
        ASSERT_TRUE(all && all->items.size() == 1);
        EXPECT_EQ(all->items[0].from, c.read);
    }
}

TEST_F(TxHistoryTest, UnminedRowsAreThoseOfTheCoinNotMinedSentOrReceived) {
    // The rows differ from "open" in one respect at a time: mined, direction or coin. Being mined
    // or belonging to another coin leaves a row out, the direction does not.
    const struct {
        const char* coin;
        const char* hash;
        int32_t direction;
        bool mined;
    } rows[] = {{"eth", "open", 1, false},     {"eth", "mined", 1, true}, {"eth", "received", 0, false},
                {"btc", "other-coin", 1, false}, {"eth", "open-too", 1, false}};
    for (const auto& row : rows) {
        TxHistoryItem item = Item(row.coin, row.hash);
        item.direction = row.direction;
        item.mined = row.mined;
        ASSERT_TRUE(store.AddOrUpdateTxHistory(item));
    }
    std::optional<AddressHistory> open;
    ASSERT_TRUE(store.GetUnminedTxHistory("eth", open));
    ASSERT_TRUE(open);
    std::vector<std::string> hashes;
    for (const auto& item : open->items) {
        hashes.push_back(item.tx_hash);
        // Compares the whole record and not just the hash, so the address lists and the amount
        // must survive this query too.
        EXPECT_EQ(item, [&] {
            TxHistoryItem expected = Item("eth", item.tx_hash);
            expected.mined = false;
            expected.direction = item.tx_hash == "received" ? 0 : 1;
            return expected;
        }());
    }
    std::sort(hashes.begin(), hashes.end());
    EXPECT_EQ(hashes, (std::vector<std::string>{"open", "open-too", "received"}));
    std::optional<AddressHistory> none;
    ASSERT_TRUE(store.GetUnminedTxHistory("xmr", none));
    EXPECT_FALSE(none);
}

TEST_F(TxHistoryTest, RowsRoundTripPerCoinAndRemoveByCoin) {
    const TxHistoryItem btc = Item("btc", "same-hash");
    // The same hash under two coins must give two rows. The second differs in direction, mined and
    // its missing list, so a mix-up between them would show.
    TxHistoryItem eth = Item("eth", "same-hash");
    eth.direction = 0;
    eth.mined = false;
    eth.to.reset();
    ASSERT_TRUE(store.AddOrUpdateTxHistory(btc));
    ASSERT_TRUE(store.AddOrUpdateTxHistory(eth));
    EXPECT_EQ(Sql(QStringLiteral(
                  "SELECT coin_uid, amount, direction, mined, timestamp FROM tx_history ORDER BY coin_uid;")),
              "btc|0.00015|1|1|1700000000\neth|0.00015|0|0|1700000000");

    std::optional<AddressHistory> all;
    ASSERT_TRUE(store.GetAllTxHistory(all));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->reload, 0);
    ASSERT_EQ(all->items.size(), 2u);
    for (const auto& item : all->items) {
        EXPECT_EQ(item, item.coin_uid == "btc" ? btc : eth);
    }

    // A new write of a row without lists clears the stored ones.
    TxHistoryItem cleared = btc;
    cleared.from.reset();
    cleared.to.reset();
    cleared.amount = "2";
    ASSERT_TRUE(store.AddOrUpdateTxHistory(cleared));
    EXPECT_EQ(Sql(QStringLiteral(
                  "SELECT amount, quote(`from`), quote(`to`) FROM tx_history WHERE coin_uid='btc';")),
              "2|NULL|NULL");

    EXPECT_TRUE(store.RemoveTxHistory("btc"));
    // Removing a coin that has no rows counts as success.
    EXPECT_TRUE(store.RemoveTxHistory("no-such-coin"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT coin_uid FROM tx_history;")), "eth");
    EXPECT_TRUE(store.RemoveAllTxHistory());
    std::optional<AddressHistory> none;
    EXPECT_TRUE(store.GetAllTxHistory(none));
    EXPECT_FALSE(none);
}

TEST_F(TxHistoryTest, ListWriteThatFailsOnItsSecondRowStoresNothing) {
    // ABORT undoes the refused statement but not the rows written before it in the same
    // transaction. That "first" is gone as well shows the rollback of the list.
    Sql(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tx_history WHEN NEW.tx_hash = 'bad' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    AddressHistory history;
    history.items = {Item("btc", "first"), Item("btc", "bad"), Item("btc", "third")};
    EXPECT_FALSE(store.AddOrUpdateTxHistory(history));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM tx_history;")), "0");

    // The trigger is still in place: without the refused row the same list goes through. An empty
    // history is accepted as well.
    history.items.erase(history.items.begin() + 1);
    EXPECT_TRUE(store.AddOrUpdateTxHistory(history));
    EXPECT_EQ(Sql(QStringLiteral("SELECT tx_hash FROM tx_history ORDER BY tx_hash;")), "first\nthird");
    EXPECT_TRUE(store.AddOrUpdateTxHistory(AddressHistory{}));
}

// The row of a payment just sent is written only where no row of its transaction is: a history
// pass that stored it first (perhaps mined) keeps its row, and the same hash of another coin is
// another row.
TEST_F(TxHistoryTest, AnAbsentRowIsAddedAndAStoredOneKeptAsItIs) {
    TxHistoryItem sent = Item("btc", "h");
    // These two fields differ from those of the plain item, so the stored row tells which of the
    // writes it came from.
    sent.mined = false;
    sent.timestamp = 0;
    bool added = false;
    ASSERT_TRUE(store.AddTxHistoryIfAbsent(sent, added));
    EXPECT_TRUE(added);
    EXPECT_EQ(Sql(QStringLiteral("SELECT coin_uid, mined, timestamp FROM tx_history;")), "btc|0|0");

    // A pass confirms it; the record of the send, handed again, changes nothing.
    ASSERT_TRUE(store.AddOrUpdateTxHistory(Item("btc", "h")));
    // The call succeeds although nothing is written. The flag still holds true from the first
    // call, so false here means that it is set on this path too.
    ASSERT_TRUE(store.AddTxHistoryIfAbsent(sent, added));
    EXPECT_FALSE(added);
    EXPECT_EQ(Sql(QStringLiteral("SELECT coin_uid, mined, timestamp FROM tx_history;")), "btc|1|1700000000");

    ASSERT_TRUE(store.AddTxHistoryIfAbsent(Item("eth", "h"), added));
    EXPECT_TRUE(added);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM tx_history;")), "2");
}

}  // namespace
}  // namespace velkor::test
