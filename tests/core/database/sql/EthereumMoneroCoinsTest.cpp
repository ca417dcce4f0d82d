/*
 * Stores Ethereum history, Monero addresses and transfers, and coin tables through the fixture's
 * store, and compares both the raw columns and the records read back. Ethereum rows are found by
 * transaction hash and rebuilt according to a stored kind, Monero transfers by txid and sorted
 * into lists by their own type. Lists are written whole or not at all, which triggers and bad
 * numbers put to the test. As a rule a missing row is a success that leaves the optional absent.
 */
#include "StoreFixture.h"

#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/hdwallet/DerivationPath.h"
#include "core/monero/rpcserver/AddressEntry.h"
#include "core/monero/rpcserver/GetTransfersResponse.h"

#include <nlohmann/json.hpp>

namespace velkor::test {
namespace {

using core::database::EthTxVerboseElement;
using core::ethereum::etherscan::Erc20HistoryElement;
using core::ethereum::etherscan::EthHistoryElement;
using core::ethereum::etherscan::EthInternalHistoryElement;
using core::hdwallet::DerivationPath;
using core::monero::rpcserver::AddressEntry;
using core::monero::rpcserver::GetTransfersResponse;
using core::monero::rpcserver::TransferEntry;

// Numbers are text in these elements and are converted when the row is written. The block is a
// parameter so that tests can pass text that does not convert.
EthHistoryElement Plain(const std::string& hash, const std::string& block) {
    EthHistoryElement element;
    element.hash = hash;
    element.blockNumber = block;
    element.timeStamp = "1700000000";
    element.value = "1000000000000000000";
    element.from = "0xaa";
    return element;
}

// The type is stored as given and need not agree with the list of the response that the entry is
// put into; the routing test depends on that.
TransferEntry Transfer(const std::string& txid, const std::string& type, uint64_t height,
                       uint64_t confirmations) {
    TransferEntry entry;
    entry.txid = txid;
    entry.type = type;
    entry.height = height;
    entry.timestamp = 1700000000;
    entry.confirmations = confirmations;
    entry.amount = 5;
    return entry;
}

using EthereumTableTest = StoreTest;
using MoneroTablesTest = StoreTest;
using CoinsTableTest = StoreTest;

TEST_F(EthereumTableTest, RowsOfEachKindRoundTripAndTheLastWriteOfAHashWins) {
    EthInternalHistoryElement internal;
    internal.hash = "0x2";
    internal.blockNumber = "12";
    internal.timeStamp = "7";
    internal.type = "call";
    Erc20HistoryElement token;
    token.hash = "0x3";
    token.blockNumber = "11";
    token.timeStamp = "8";
    token.tokenSymbol = "USDT";
    ASSERT_TRUE(store.AddOrUpdateEthTxVerbose("eth", EthTxVerboseElement(Plain("0x1", "10"))));
    ASSERT_TRUE(store.AddOrUpdateEthTxVerbose("eth", EthTxVerboseElement(internal)));
    ASSERT_TRUE(store.AddOrUpdateEthTxVerbose("usdt", std::vector<Erc20HistoryElement>{token}));
    // The type column comes from the kind of element: eth, eth-internal or erc20. It is separate
    // from the internal element's own type "call", which stays inside the JSON. Block and time are
    // converted to numbers for their columns.
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT coin_uid, tx_hash, type, block_height, timestamp FROM eth_like_tx_verbose "
                           "ORDER BY tx_hash;")),
        "eth|0x1|eth|10|1700000000\neth|0x2|eth-internal|12|7\nusdt|0x3|erc20|11|8");
    // The keys come in alphabetical order and unset fields are written as empty strings, so the
    // text can be compared exactly.
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT json_data FROM eth_like_tx_verbose WHERE tx_hash = '0x2';")),
        R"({"blockNumber":"12","contractAddress":"","errCode":"","from":"","gas":"","gasUsed":"","hash":"0x2",)"
        R"("input":"","isError":"","timeStamp":"7","to":"","traceId":"","type":"call","value":""})");

    std::optional<EthTxVerboseElement> read;
    ASSERT_TRUE(store.GetEthTxVerbose("0x1", read));
    EXPECT_EQ(read, EthTxVerboseElement(Plain("0x1", "10")));
    ASSERT_TRUE(store.GetEthTxVerbose("0x2", read));
    EXPECT_EQ(read, EthTxVerboseElement(internal));
    ASSERT_TRUE(store.GetEthTxVerbose("0x3", read));
    EXPECT_EQ(read, EthTxVerboseElement(token));

    // An internal row with the same hash replaces the plain one.
    internal.hash = "0x1";
    ASSERT_TRUE(store.AddOrUpdateEthTxVerbose("eth", EthTxVerboseElement(internal)));
    ASSERT_TRUE(store.GetEthTxVerbose("0x1", read));
    // The stored kind has to change together with the data, or the new JSON would be read as a
    // plain element.
    EXPECT_EQ(read, EthTxVerboseElement(internal));

    std::optional<std::string> height;
    // After the replacement both eth rows are at block 12, and the usdt row at 11 belongs to
    // another coin. A coin without rows gives the text "0" and not an absent value.
    ASSERT_TRUE(store.GetMaxEthBlockHeight("eth", height));
    EXPECT_EQ(height, "12");
    ASSERT_TRUE(store.GetMaxEthBlockHeight("none", height));
    EXPECT_EQ(height, "0");
    std::optional<EthTxVerboseElement> absent;
    ASSERT_TRUE(store.GetEthTxVerbose("0x404", absent));
    EXPECT_FALSE(absent);

    // An unknown kind makes the read fail, unlike the unknown hash above, because the row exists
    // but there is no element to build from it.
    Sql(QStringLiteral("UPDATE eth_like_tx_verbose SET type = 'other' WHERE tx_hash = '0x3';"));
    EXPECT_FALSE(store.GetEthTxVerbose("0x3", absent));
    EXPECT_TRUE(store.RemoveEthTxVerbose("eth"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT coin_uid FROM eth_like_tx_verbose;")), "usdt");
    EXPECT_TRUE(store.RemoveAllEthTxVerbose());
}

TEST_F(EthereumTableTest, ListWithABadNumberStoresNothing) {
    const std::vector<EthHistoryElement> list = {Plain("0x1", "10"), Plain("0x2", ""), Plain("0x3", "12")};
    // The empty block of the second element cannot be converted. The error reaches the caller as
    // an exception and not as false, and the count below shows that the valid first element was
    // not kept.
    EXPECT_THROW(store.AddOrUpdateEthTxVerbose("eth", list), std::invalid_argument);
    EXPECT_THROW(
        store.AddOrUpdateEthTxVerbose("eth", EthTxVerboseElement(Plain("0x4", "99999999999999999999"))),
        std::out_of_range);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM eth_like_tx_verbose;")), "0");

    // RAISE(ABORT) undoes the failing statement and leaves an open transaction standing. The first
    // row disappears only if the store rolls the whole list back.
    Sql(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON eth_like_tx_verbose WHEN NEW.tx_hash = '0x2' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    const std::vector<EthHistoryElement> refused = {Plain("0x1", "10"), Plain("0x2", "11"),
                                                    Plain("0x3", "12")};
    EXPECT_FALSE(store.AddOrUpdateEthTxVerbose("eth", refused));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM eth_like_tx_verbose;")), "0");
}

TEST_F(MoneroTablesTest, AddressesNeedAccountAndIndexAndRoundTrip) {
    // The account level and the last level of the path are 0 and 3, the same as the indexes in the
    // entry.
    const auto path = DerivationPath::FromString("m/44'/128'/0'/0/3");
    AddressEntry entry{0, 3, "4Address", "label ü", true};
    ASSERT_TRUE(store.AddOrUpdateXmrAddress(path, entry));
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT deriv_path, account_index, address_index, data FROM xmr_address;")),
        R"(m/44'/128'/0'/0/3|0|3|{"account_index":0,"address":"4Address","address_index":3,"label":"label ü","used":true})");
    std::optional<AddressEntry> read;
    ASSERT_TRUE(store.GetXmrAddress(path, read));
    EXPECT_EQ(read, entry);

    // This path ends at the account and has no address index, so there is nothing to fill that
    // column with and the write is refused.
    EXPECT_FALSE(store.AddOrUpdateXmrAddress(DerivationPath::FromString("m/44'/128'/0'"), entry));
    std::optional<AddressEntry> absent;
    EXPECT_TRUE(store.GetXmrAddress(DerivationPath::FromString("m/44'/128'/0'/0/4"), absent));
    EXPECT_FALSE(absent);
    Sql(QStringLiteral("UPDATE xmr_address SET data = 'damaged';"));
    // Data that does not parse is treated like a missing address: the call succeeds and the value
    // stays absent.
    EXPECT_TRUE(store.GetXmrAddress(path, absent));
    EXPECT_FALSE(absent);
    EXPECT_TRUE(store.RemoveAllXmrAddresses());
}

TEST_F(MoneroTablesTest, TransfersAreKeyedByTxidAndRoutedByTheirOwnType) {
    GetTransfersResponse first;
    first.pending = {Transfer("a", "pending", 0, 0)};
    // The second entry sits in the list "in" but calls itself "block", and it is stored under that
    // type.
    first.in = {Transfer("b", "in", 90, 12), Transfer("c", "block", 95, 3)};
    ASSERT_TRUE(store.AddOrUpdateXmrTransfers(first));
    GetTransfersResponse later;
    later.in = {Transfer("a", "in", 100, 9)};
    ASSERT_TRUE(store.AddOrUpdateXmrTransfers(later));
    // The later response lists a as incoming, and its row replaces the pending one: one row per
    // txid, with the height and confirmations of the last write.
    EXPECT_EQ(Sql(QStringLiteral(
                  "SELECT txid, type, block_height, confirmations FROM xmr_transfers ORDER BY txid;")),
              "a|in|100|9\nb|in|90|12\nc|block|95|3");

    std::optional<GetTransfersResponse> one;
    ASSERT_TRUE(store.GetXmrTransfer("a", one));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->in, later.in);
    std::optional<GetTransfersResponse> unrouted;
    // No list of the response takes the type "block", so the row is found but the result stays
    // absent.
    ASSERT_TRUE(store.GetXmrTransfer("c", unrouted));
    EXPECT_FALSE(unrouted);

    std::optional<GetTransfersResponse> unconfirmed;
    // With a limit of 10, b is left out at 12 confirmations. Both a at 9 and c at 3 are below it,
    // but c has no list to go into, so a alone comes back.
    ASSERT_TRUE(store.GetUnconfirmedXmrTransfers(10, unconfirmed));
    ASSERT_TRUE(unconfirmed);
    EXPECT_EQ(unconfirmed->in, later.in);
    EXPECT_TRUE(unconfirmed->pending.empty());

    std::optional<uint64_t> height;
    ASSERT_TRUE(store.GetMaxXmrBlockHeight(height));
    EXPECT_EQ(height, 100u);
    ASSERT_TRUE(store.RemoveAllXmrTransfers());
    ASSERT_TRUE(store.GetMaxXmrBlockHeight(height));
    // An empty table gives height 0 and not an absent value.
    EXPECT_EQ(height, 0u);
}

TEST_F(MoneroTablesTest, ResponseThatFailsOnItsSecondTransferStoresNothing) {
    Sql(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON xmr_transfers WHEN NEW.txid = 'bad' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    GetTransfersResponse response;
    // The refused transfer stands between two good ones, the last in another list, so the empty
    // table shows that one rollback covers the whole response.
    response.in = {Transfer("good", "in", 1, 1), Transfer("bad", "in", 2, 1)};
    response.out = {Transfer("later", "out", 3, 1)};
    EXPECT_FALSE(store.AddOrUpdateXmrTransfers(response));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM xmr_transfers;")), "0");
}

TEST_F(CoinsTableTest, CoinTablesAreStoredCompressedOneRowPerType) {
    const core::coins::Coins coins(true);
    ASSERT_TRUE(store.AddOrUpdateCoins("testnet_coins", coins));
    ASSERT_TRUE(store.AddOrUpdateCoins("testnet_coins", coins));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM coins;")), "1");

    nlohmann::json expected;
    coins.ToJson(expected);
    // Compressed data is binary, so it is read with a query of its own on the store's thread.
    // qUncompress expects the length header that qCompress writes before the zlib data. A failing
    // ASSERT in here leaves the lambda, not the test.
    OnStoreThread(settings, [&](core::database::sql::Database& database) {
        QSqlQuery query = database.CreateQuery();
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT data FROM coins;")) && query.next());
        EXPECT_EQ(qUncompress(query.value(0).toByteArray()).toStdString(), expected.dump());
    });

    std::optional<core::coins::Coins> read;
    ASSERT_TRUE(store.GetCoins("testnet_coins", read));
    ASSERT_TRUE(read);
    nlohmann::json readJson;
    read->ToJson(readJson);
    EXPECT_EQ(readJson, expected);
    std::optional<core::coins::Coins> absent;
    EXPECT_TRUE(store.GetCoins("mainnet_coins", absent));
    EXPECT_FALSE(absent);
}

}  // namespace
}  // namespace velkor::test
