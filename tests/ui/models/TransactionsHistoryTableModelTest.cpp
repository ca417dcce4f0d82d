// The transactions log over a wallet with its own store: the stored history loads once, account
// updates merge by transaction id, unmined rows stay on top and mined ones follow newest first, a
// reload empties the table and reads it back, and each row offers its id, addresses or amount.

#include "ui/common/StoredWallet.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"

#include "common/FastWalletKey.h"
#include "core/coins/Coins.h"
#include "core/database/IVelkorDatabase.h"
#include "ui/models/TransactionsHistoryTableModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QDateTime>
#include <QIcon>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using velkor::core::AddressHistory;
using velkor::core::TxHistoryItem;
using velkor::models::TransactionsHistoryTableModel;
using velkor::test::WaitUntil;

namespace {


struct History : velkor::test::StoredWallet {
    std::string btc = velkor::test::TestnetCoin(*wallet->GetCoins(), "BTC")->coin_uid;
    std::string xmr = velkor::test::TestnetCoin(*wallet->GetCoins(), "XMR")->coin_uid;

    static TxHistoryItem Item(const std::string& hash, const std::string& coin, int64_t timestamp,
                              const std::string& amount = "0.015", int direction = 0,
                              std::vector<std::string> from = {"A", "B", "A"}, std::vector<std::string> to = {"C"}) {
        return TxHistoryItem{hash, amount, coin, direction, std::move(from), std::move(to), timestamp, timestamp != 0};
    }
    void Store(const TxHistoryItem& item) { ASSERT_TRUE(wallet->GetDatabase()->AddOrUpdateTxHistory(item)); }
};

std::vector<std::string> Hashes(const TransactionsHistoryTableModel& model) {
    std::vector<std::string> hashes;
    for (int row = 0; row < model.rowCount(); ++row) {
        hashes.push_back(model.GetTransaction(row)->tx_hash);
    }
    return hashes;
}

QString Cell(const TransactionsHistoryTableModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.index(row, column).data(role).toString();
}

QImage Icon(const TransactionsHistoryTableModel& model, int row, int column) {
    return model.index(row, column).data(Qt::DecorationRole).value<QIcon>().pixmap(15, 15).toImage();
}

}  // namespace

TEST(TransactionsHistoryTableModel, LoadsTheStoredHistoryUnminedFirstThenNewestFirstWithItsCells) {
    History h;
    const int64_t may = QDateTime(QDate(2026, 5, 4), QTime(13, 7)).toSecsSinceEpoch();
    h.Store(History::Item("old", h.btc, may - 86400));
    h.Store(History::Item("pending", h.xmr, 0, "2.5", 1, {"D"}, {"E", "F", "E"}));
    h.Store(History::Item("new", h.btc, may));
    h.Store(History::Item("unknown-coin", "no-such-coin", may - 60));

    TransactionsHistoryTableModel model(h.wallet.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);  // the store is read once the event loop runs
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount() == 4; }, 5000));
    EXPECT_EQ(Hashes(model), (std::vector<std::string>{"pending", "new", "unknown-coin", "old"}));
    EXPECT_EQ(model.columnCount(), 6);

    using M = TransactionsHistoryTableModel;
    EXPECT_EQ(Cell(model, 0, M::kAmountColumn), "2.5 XMR");
    EXPECT_EQ(Cell(model, 0, M::kAddressColumn), "E,F");  // sent: the recipients, each once
    EXPECT_EQ(Cell(model, 0, M::kDateColumn), "Not mined");
    EXPECT_EQ(Cell(model, 1, M::kAmountColumn), "0.015 BTC");
    EXPECT_EQ(Cell(model, 1, M::kAmountColumn, Qt::ToolTipRole), "0.015 BTC");
    EXPECT_EQ(Cell(model, 1, M::kAddressColumn), "A,B");  // received: the senders, each once
    EXPECT_EQ(Cell(model, 1, M::kDateColumn), "04.05.2026 13:07");
    // A coin the wallet does not know leaves its amount and icon empty; the rest shows.
    EXPECT_FALSE(model.index(2, M::kAmountColumn).data().isValid());
    EXPECT_TRUE(model.index(2, M::kCoinColumn).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(Cell(model, 2, M::kAddressColumn), "A,B");

    // Received and sent, mined and not: different icons; the coin icon only for a known coin.
    EXPECT_NE(Icon(model, 0, M::kDirectionColumn), Icon(model, 1, M::kDirectionColumn));
    EXPECT_EQ(Icon(model, 1, M::kDirectionColumn), Icon(model, 3, M::kDirectionColumn));
    EXPECT_NE(Icon(model, 0, M::kMinedColumn), Icon(model, 1, M::kMinedColumn));
    EXPECT_FALSE(model.index(1, M::kCoinColumn).data(Qt::DecorationRole).value<QIcon>().isNull());
    // Rows with the same picture share one icon, whose drawings are kept: an icon made per call
    // drew its file again at every paint of every row.
    const auto key = [&](int row, int column) {
        return model.index(row, column).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    EXPECT_EQ(key(1, M::kDirectionColumn), key(3, M::kDirectionColumn));
    EXPECT_EQ(key(1, M::kCoinColumn), key(3, M::kCoinColumn));
    EXPECT_EQ(key(1, M::kMinedColumn), key(3, M::kMinedColumn));
    const struct {
        int column;
        QSize size;
    } sizes[] = {{M::kDirectionColumn, {15, 15}}, {M::kCoinColumn, {20, 20}}, {M::kAmountColumn, {}},
                 {M::kMinedColumn, {15, 15}}};
    for (const auto& s : sizes) {
        EXPECT_EQ(model.index(0, s.column).data(Qt::SizeHintRole).toSize(), s.size) << s.column;
    }
    EXPECT_EQ(model.index(0, M::kAmountColumn).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(57, 60, 67));
    EXPECT_FALSE(model.index(1, M::kAmountColumn).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
}

// A call of a swap's contract that this wallet sent and that moved no ether (a token contract's
// creation, a second redeem) reads as that call, not as a payment of nothing; an ether payment,
// a received row and a zero row of another coin read as amounts.
TEST(TransactionsHistoryTableModel, ACallThatMovedNoEtherReadsAsTheSwapsCall) {
    History h;
    const std::string eth = velkor::test::TestnetCoin(*h.wallet->GetCoins(), "ETH")->coin_uid;
    const int64_t may = QDateTime(QDate(2026, 5, 4), QTime(13, 7)).toSecsSinceEpoch();
    h.Store(History::Item("call", eth, may, "0", 1, {"0xme"}, {"0xcontract"}));
    h.Store(History::Item("paid", eth, may - 60, "0.5", 1, {"0xme"}, {"0xother"}));
    h.Store(History::Item("redeem", eth, may - 120, "0.5", 0, {"0xcontract"}, {"0xme"}));
    h.Store(History::Item("btc-zero", h.btc, may - 180, "0", 1));
    TransactionsHistoryTableModel model(h.wallet.get());
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount() == 4; }, 5000));
    ASSERT_EQ(Hashes(model), (std::vector<std::string>{"call", "paid", "redeem", "btc-zero"}));
    using M = TransactionsHistoryTableModel;
    EXPECT_EQ(Cell(model, 0, M::kAmountColumn), "Swap contract call");
    EXPECT_TRUE(Cell(model, 0, M::kAmountColumn, Qt::ToolTipRole).contains("moves no ETH"));
    EXPECT_FALSE(model.index(0, M::kDirectionColumn).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(Cell(model, 0, M::kAddressColumn), "0xcontract");
    EXPECT_EQ(Cell(model, 1, M::kAmountColumn), "0.5 ETH");
    EXPECT_TRUE(model.index(1, M::kDirectionColumn).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(Cell(model, 2, M::kAmountColumn), "0.5 ETH");
    EXPECT_NE(Icon(model, 1, M::kDirectionColumn), Icon(model, 2, M::kDirectionColumn));
    EXPECT_EQ(Cell(model, 3, M::kAmountColumn), "0 BTC");
}

TEST(TransactionsHistoryTableModel, MergesUpdatesByIdAnnouncingNewRowsAtTheEndAndKeepsUnminedOnTopInArrivalOrder) {
    History h;
    for (int i = 1; i <= 5; ++i) {
        h.Store(History::Item("mined-" + std::to_string(i), h.btc, 1000 * i));
    }
    TransactionsHistoryTableModel model(h.wallet.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount() == 5; }, 5000));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Two unmined, one mined newest, and a known id now of another coin and mined later.
    AddressHistory update;
    update.items = {History::Item("second-pending", h.btc, 0), History::Item("first-pending", h.btc, 0),
                    History::Item("mined-6", h.btc, 6000), History::Item("mined-1", h.xmr, 7000, "9")};
    model.OnHistoryUpdated(update);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 5);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 7);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), model.index(0, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), model.index(7, 5));
    EXPECT_EQ(Hashes(model), (std::vector<std::string>{"second-pending", "first-pending", "mined-1", "mined-6",
                                                       "mined-5", "mined-4", "mined-3", "mined-2"}));
    EXPECT_EQ(Cell(model, 2, TransactionsHistoryTableModel::kAmountColumn), "9 XMR");

    // Mined later, the first unmined one moves among the mined rows; the other stays on top.
    update.items = {History::Item("first-pending", h.btc, 6500)};
    model.OnHistoryUpdated(update);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Hashes(model), (std::vector<std::string>{"second-pending", "mined-1", "first-pending", "mined-6",
                                                       "mined-5", "mined-4", "mined-3", "mined-2"}));
}

TEST(TransactionsHistoryTableModel, AReloadEmptiesTheTableAtOnceAndReadsTheStoreOnTheNextTurn) {
    History h;
    h.Store(History::Item("a", h.btc, 100));
    h.Store(History::Item("b", h.btc, 200));
    TransactionsHistoryTableModel model(h.wallet.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount() == 2; }, 5000));
    // A row only the model had (an update not stored) is gone after the reload.
    AddressHistory extra;
    extra.items = {History::Item("c", h.btc, 300)};
    model.OnHistoryUpdated(extra);
    ASSERT_EQ(model.rowCount(), 3);

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    AddressHistory reload;
    reload.reload = 1;
    reload.items = {History::Item("ignored", h.btc, 400)};
    model.OnHistoryUpdated(reload);
    EXPECT_EQ(model.rowCount(), 0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 2);
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount() == 2; }, 5000));
    EXPECT_EQ(Hashes(model), (std::vector<std::string>{"b", "a"}));
}

TEST(TransactionsHistoryTableModel, OffersTheIdAndAddressTextOfTheAddressCellAndTheBareAmountOfTheAmountCell) {
    History h;
    TransactionsHistoryTableModel model(h.wallet.get());
    AddressHistory update;
    update.items = {History::Item("received", h.btc, 300, "0.015", 0, {"A", "B", "A"}),
                    History::Item("no-senders", h.btc, 200, "1", 0, {}),
                    History::Item("odd-direction", h.btc, 100, "2", 2)};
    model.OnHistoryUpdated(update);
    ASSERT_EQ(model.rowCount(), 3);
    using Items = std::vector<std::pair<QString, QString>>;
    const struct {
        int row;
        int column;
        bool addresses;
        int kind;
        Items items;
    } cases[] = {
        {0, TransactionsHistoryTableModel::kAddressColumn, true, 1, {{"txid", "received"}, {"address", "A,B"}}},
        {0, TransactionsHistoryTableModel::kAmountColumn, false, 0, {{"amount", "0.015"}}},
        {1, TransactionsHistoryTableModel::kAddressColumn, true, 1, {{"txid", "no-senders"}, {"address", ""}}},
        {2, TransactionsHistoryTableModel::kAddressColumn, true, 1, {{"txid", "odd-direction"}, {"address", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row * 10 + c.column);
        const auto meta = model.GetMetaData(model.index(c.row, c.column), c.addresses);
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->kind, c.kind);
        EXPECT_EQ(meta->items, c.items);
    }
    // Outside the rows: nothing to copy from the address cell, an empty amount record.
    EXPECT_FALSE(model.GetMetaData(model.index(3, 3), true));
    const auto outside = model.GetMetaData(model.index(3, 2), false);
    ASSERT_TRUE(outside);
    EXPECT_TRUE(outside->items.empty());
}
