/*
 * Checks the two table models behind the exchange lists, the order book's levels and the user's
 * orders, through the item-model interface that views and proxies use. Small builders make book
 * levels, a pair with chosen digits and orders on a test wallet's coins; a test hands them to a
 * model with Update or SetOrders, then reads cells, roles and headers back. Model testers watch
 * the signals sent in between, so a row change announced wrongly fails even where the cell texts
 * are right. Some tests go on to the proxy, the view and the delegates: sorted order, painted
 * pixels and clicked buttons. The last test installs the German translator before it builds its
 * model.
 */
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"

#include "app/languages/Languages.h"
#include "app/utils/Float100.h"
#include "core/currencies/CurrencyPair.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/FloatingOrder.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/orderbook/OrderBookTable.h"
#include "core/orders/orderbook/OrderBookTableData.h"
#include "ui/delegates/ButtonStyledItemDelegate.h"
#include "ui/delegates/OrderBookTableDataDelegate.h"
#include "ui/models/Float100MetaType.h"
#include "ui/models/OrderBookTableModel.h"
#include "ui/models/OrdersTableModel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using velkor::core::orders::LimitOrder;
using velkor::core::orders::OrderAsset;
using velkor::core::orders::OrderOperation;
using velkor::core::orders::OrderPtr;
using velkor::models::OrderBookTableModel;
using velkor::models::OrdersTableModel;
using velkor::test::TestWallet;
using velkor::utils::ParseFloat100;

namespace {

std::shared_ptr<velkor::core::orders::OrderBookTable> Levels(int count, const std::string& firstPrice = "1.2389") {
    auto table = std::make_shared<velkor::core::orders::OrderBookTable>();
    velkor::core::orders::OrderBookTableRows rows;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<velkor::core::orders::OrderBookTableData>();
        row->SetValue("price", i == 0 ? firstPrice : std::to_string(2 + i));
        row->SetValue("amount", "2");
        row->SetValue("total", "2.47780000");
        row->SetValue("rvolume", "0.5");
        row->SetValue("mamount", "1");
        // Marks the second level alone as the client's, so a table of one level has none.
        row->SetValue("client", i == 1);
        row->SetValue("cross", false);
        rows.push_back(row);
    }
    table->SetProcessedData(rows);
    return table;
}

// Sets the digits for amounts and totals. The digits of the price do not come from here: the tests
// give them to the model with SetPricePrecision.
velkor::core::currencies::CurrencyPairPtr Pair(int amountDigits = 8, int totalDigits = 4) {
    auto pair = std::make_shared<velkor::core::currencies::CurrencyPair>();
    pair->display_amount_precision = amountDigits;
    pair->display_total_precision = totalDigits;
    return pair;
}

// The wallet stands first because members are initialised in the order of their declaration, and
// both coins are looked up in it.
struct Coins {
    TestWallet w;
    velkor::core::coins::CoinPtr xmr = velkor::test::TestnetCoin(*w.wallet->GetCoins(), "XMR");
    velkor::core::coins::CoinPtr btc = velkor::test::TestnetCoin(*w.wallet->GetCoins(), "BTC");

    // `created` is both the creation time and the end of the id, so orders with different times
    // also differ in id. `current` and `total` are the XMR amounts, shown as "1/2.5", and the 0.1
    // is the lot size.
    OrderPtr Order(int64_t created, OrderOperation side, const std::string& current = "1",
                   const std::string& total = "2.5", const std::string& betaUid = "") const {
        OrderAsset alpha(xmr->coin_uid, "XMR", ParseFloat100(total), ParseFloat100(current), ParseFloat100("0.1"));
        // Another `betaUid` changes the coin's uid but leaves the code "BTC": the order still
        // reads XMR/BTC although the wallet has no such coin.
        OrderAsset beta(betaUid.empty() ? btc->coin_uid : betaUid, "BTC", ParseFloat100("0.005"),
                        ParseFloat100("0.002"), 0);
        return std::make_shared<LimitOrder>(side, "id" + std::to_string(created), alpha, beta,
                                            ParseFloat100("0.00212345678"), velkor::core::orders::OrderMaker(),
                                            created);
    }
};

}  // namespace

// The side given to the constructor decides the columns: a buy table has total, amount, price and
// then the arrow, while a sell table has its price in column 1 and its total in column 3.
TEST(OrderBookTableModel, ShowsThirteenLevelsCutToTheirDigitsAndHandsRawValuesToTheDelegate) {
    OrderBookTableModel buy(nullptr, 1);
    // Follows the model's signals from here on and ends the program at the first inconsistency,
    // such as a row count that changes without an insertion being announced.
    QAbstractItemModelTester tester(&buy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(buy.rowCount(), 0);
    EXPECT_FALSE(buy.headerData(0, Qt::Horizontal).isValid());

    // Listens before the first Update, which brings the 13 rows in one insertion. The count must
    // still be 1 after the later Update: from then on rows are refilled, not inserted.
    QSignalSpy inserted(&buy, &QAbstractItemModel::rowsInserted);
    buy.SetPricePrecision(2);
    buy.Update(Pair(), Levels(20));
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(buy.rowCount(), 13);
    EXPECT_EQ(buy.index(0, 2).data().toString(), "1.23");  // cut, not rounded
    // The amount 2 is filled up to the pair's 8 digits, and the total 2.47780000 is cut to its 4.
    EXPECT_EQ(buy.index(0, 1).data().toString(), "2.00000000");
    EXPECT_EQ(buy.index(0, 0).data().toString(), "2.4778");
    EXPECT_EQ(buy.index(12, 2).data().toString(), "14.00");  // the 13th level; the rest are not shown
    // The role keeps the full 1.2389 behind the shown 1.23, so the display digits take nothing
    // from the value the delegate gets.
    EXPECT_EQ(buy.index(0, 2).data(OrderBookTableModel::PriceRole).value<float100_t>(), ParseFloat100("1.2389"));
    EXPECT_TRUE(buy.index(1, 0).data(OrderBookTableModel::ClientRole).toBool());
    EXPECT_EQ(buy.headerData(2, Qt::Horizontal).toString(), "Price");
    EXPECT_FALSE(buy.headerData(3, Qt::Horizontal).isValid());
    EXPECT_FALSE(buy.headerData(0, Qt::Vertical).isValid());

    // Fewer levels leave blank rows; the side still answers there, the arrow shows on every row.
    buy.SetPricePrecision(0);
    // With no digits after the point 1.5 reads "1", without a trailing point. Five levels fill
    // rows 0 to 4, so row 5 is the first blank one.
    buy.Update(Pair(), Levels(5, "1.5"));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(buy.rowCount(), 13);
    EXPECT_EQ(buy.index(0, 2).data().toString(), "1");
    EXPECT_FALSE(buy.index(5, 2).data().isValid());
    EXPECT_FALSE(buy.index(5, 2).data(OrderBookTableModel::AmountRole).isValid());
    EXPECT_EQ(buy.index(5, 2).data(OrderBookTableModel::SideRole).toInt(), 1);
    EXPECT_FALSE(buy.index(12, 3).data(Qt::DecorationRole).isNull());

    // A level whose value is not finite shows nothing and gives the delegate nothing to draw.
    buy.Update(Pair(), Levels(1, "inf"));
    EXPECT_FALSE(buy.index(0, 2).data().isValid());
    EXPECT_FALSE(buy.index(0, 2).data(OrderBookTableModel::PriceRole).isValid());

    // An empty table still leaves 13 blank rows; the row count never changes from outside.
    buy.Update(Pair(), std::make_shared<velkor::core::orders::OrderBookTable>());
    EXPECT_FALSE(buy.index(0, 2).data().isValid());
    EXPECT_FALSE(buy.insertRows(0, 3));
    EXPECT_FALSE(buy.removeRows(0, 3));
    EXPECT_EQ(buy.rowCount(), 13);

    OrderBookTableModel sell(nullptr, 2);
    QAbstractItemModelTester sellTester(&sell, QAbstractItemModelTester::FailureReportingMode::Fatal);
    sell.SetPricePrecision(2);
    sell.Update(Pair(), Levels(3));
    EXPECT_EQ(sell.index(0, 1).data().toString(), "1.23");
    EXPECT_EQ(sell.index(0, 3).data().toString(), "2.4778");
    EXPECT_EQ(sell.index(2, 0).data(OrderBookTableModel::SideRole).toInt(), 2);
    EXPECT_EQ(sell.headerData(1, Qt::Horizontal).toString(), "Price");
}

TEST(OrderBookTableModel, SortedThroughAProxyAndPaintedWithDepthBars) {
    QTableView view;
    view.resize(400, 400);
    // The view owns the model. The proxy and its tester are declared later and so are destroyed
    // before it.
    auto* model = new OrderBookTableModel(nullptr, 1, &view);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Sorting is set while there are no rows yet: the proxy sorts dynamically by default, so it
    // must put the levels in order again after every Update from the model's signals alone.
    proxy.sort(2, Qt::DescendingOrder);
    model->SetPricePrecision(2);
    // Skips the blank rows: with 4 levels the proxy still has 13 rows, 9 of them without a price.
    const auto shownPrices = [&] {
        QStringList prices;
        for (int row = 0; row < proxy.rowCount(); ++row) {
            if (const QString price = proxy.index(row, 2).data().toString(); !price.isEmpty()) {
                prices << price;
            }
        }
        return prices;
    };
    model->Update(Pair(), Levels(4));
    EXPECT_EQ(proxy.rowCount(), 13);
    EXPECT_EQ(shownPrices(), (QStringList{"5.00", "4.00", "3.00", "1.23"}));
    model->Update(Pair(), Levels(2));
    EXPECT_EQ(shownPrices(), (QStringList{"3.00", "1.23"}));

    // The depth bar of a buy row ends at the right edge of the view: rvolume 0.5 and a matched half
    // give grey over the third quarter of the row and the side's colour over the last.
    view.setFrameShape(QFrame::NoFrame);
    // Without frame, scroll bars and headers the viewport is as wide as the view, so a fraction of
    // view.width() is the same place in the grabbed picture.
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.verticalHeader()->hide();
    view.horizontalHeader()->hide();
    // Grid lines would be painted at the cell edges, where the row's own bottom line is checked
    // below.
    view.setShowGrid(false);
    // The view takes the model itself, not the sorted proxy, so its row 0 is the first level.
    view.setModel(model);
    view.setItemDelegate(new velkor::delegates::OrderBookTableDataDelegate(&view));
    view.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view.show();
    QApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    const int y = view.rowViewportPosition(0) + 2;
    const int width = view.width();
    const QColor grey(70, 72, 92);
    // In a view 400 wide the volume 0.5 gives a bar from 200 to 400, and the matched 1 of 2 splits
    // it at 300. The samples at 240, 360 and 40 fall on the grey part, the coloured part and the
    // plain row.
    EXPECT_EQ(image.pixelColor(width * 6 / 10, y), grey);
    EXPECT_NE(image.pixelColor(width * 9 / 10, y), grey);
    EXPECT_NE(image.pixelColor(width * 1 / 10, y), grey);
    EXPECT_NE(image.pixelColor(width * 9 / 10, y), image.pixelColor(width * 1 / 10, y));
    // Each row ends in a one-pixel line across every cell, the depth bar's too.
    const int bottom = view.rowViewportPosition(0) + view.rowHeight(0) - 1;
    for (const int x : {width / 10, width * 9 / 10}) {
        EXPECT_NE(image.pixelColor(x, bottom), image.pixelColor(x, bottom - 1)) << x;
        EXPECT_EQ(image.pixelColor(x, bottom), image.pixelColor(x + 5, bottom)) << x;
    }
}

TEST(OrdersTableModel, ListsOrdersOldestFirstWithTheirPairsDigitsAndFollowsListsOfOtherLengths) {
    Coins coins;
    OrdersTableModel model(coins.w.wallet.get(), OrdersTableModel::kSelectionMode, 0);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(4, Qt::DescendingOrder);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetOrders({}, true);
    EXPECT_EQ(model.rowCount(), 0);

    // Given as 30, 10, 20, the orders land in rows 2, 0 and 1: row 2 is the sell order, and row 1
    // the one whose BTC uid the wallet does not know.
    model.SetOrders({coins.Order(30, OrderOperation::Sell), coins.Order(10, OrderOperation::Buy, "2"),
                     coins.Order(20, OrderOperation::Buy, "1", "2.5", "unknown-uid")},
                    true);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.GetOrder(0)->GetCreationTimestamp(), 10);
    EXPECT_EQ(model.GetOrder(2)->GetCreationTimestamp(), 30);
    EXPECT_EQ(model.GetOrder(3), nullptr);
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.index(2, 0).data().toString(), "XMR/BTC");
    EXPECT_EQ(model.index(2, 1).data().toString(), "      S      ");
    EXPECT_EQ(model.index(2, 2).data().toString(), "Limit");
    EXPECT_EQ(model.index(2, 4).data().toString(), "1/2.5");
    EXPECT_EQ(model.index(2, 6).data().toString(), "0.1");
    EXPECT_FALSE(model.index(2, 3).data().toString().isEmpty());
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    // A pair the wallet does not know: pair, side, type and lot size only.
    EXPECT_EQ(model.index(1, 0).data().toString(), "XMR/BTC");
    EXPECT_FALSE(model.index(1, 3).data().isValid());
    EXPECT_FALSE(model.index(1, 4).data().isValid());
    EXPECT_FALSE(model.index(1, 5).data().isValid());
    EXPECT_EQ(model.index(1, 6).data().toString(), "0.1");

    // The check mark belongs to one row: clearing row 1 must leave row 0 checked.
    model.SetChecked(model.index(1, 0), false);
    EXPECT_FALSE(model.IsChecked(model.index(1, 0)));
    EXPECT_TRUE(model.IsChecked(model.index(0, 0)));
    model.SetChecked(model.index(7, 0), false);  // out of range: nothing
    EXPECT_FALSE(model.IsChecked(model.index(7, 0)));

    // Shorter and longer lists remove and add rows at the end; the proxy and the tester follow.
    model.SetOrders({coins.Order(5, OrderOperation::Buy)}, false);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(proxy.rowCount(), 1);
    model.SetOrders({coins.Order(5, OrderOperation::Buy), coins.Order(6, OrderOperation::Sell, "0.5"),
                     coins.Order(7, OrderOperation::Buy, "1.5")},
                    false);
    EXPECT_EQ(proxy.rowCount(), 3);
    // The proxy compares the cells as text, not as amounts: "1/2.5" comes before "1.5/2.5" in
    // descending order because "/" sorts above ".".
    EXPECT_EQ(proxy.index(0, 4).data().toString(), "1/2.5");
    model.SetOrders({}, false);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.insertRows(0, 2));
    EXPECT_EQ(model.rowCount(), 0);
}

// The model supplies the text of the extra column 7, the delegate turns it into a button as the
// cell's editor, and a click comes back as the delegate's signal carrying the cell's index.
TEST(OrdersTableModel, TheActiveOrdersCancelButtonComesFromTheModelAndReportsItsRow) {
    Coins coins;
    QTableView view;
    OrdersTableModel model(coins.w.wallet.get(), OrdersTableModel::kActiveOrdersMode, 0);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    view.setModel(&model);
    auto* delegate = new velkor::delegates::ButtonStyledItemDelegate(Qt::Alignment(5), QMargins(40, 0, 0, 0), &view);
    // Setting a delegate does not hand it over, so the view was made its parent above.
    view.setItemDelegateForColumn(OrdersTableModel::kCancelColumn, delegate);
    model.SetOrders({coins.Order(1, OrderOperation::Buy), coins.Order(2, OrderOperation::Sell)}, false);
    EXPECT_EQ(model.columnCount(), 8);
    EXPECT_FALSE(model.headerData(7, Qt::Horizontal).isValid());
    view.show();
    // The buttons are editor widgets: they exist once a persistent editor is open on their cell.
    for (int row = 0; row < 2; ++row) {
        view.openPersistentEditor(model.index(row, 7));
    }
    QApplication::processEvents();
    const QList<QPushButton*> buttons = view.viewport()->findChildren<QPushButton*>("button");
    ASSERT_EQ(buttons.size(), 2);
    for (QPushButton* button : buttons) {
        EXPECT_EQ(button->text(), "Cancel");
        EXPECT_EQ(button->size(), QSize(90, 24));
        EXPECT_TRUE(button->isVisibleTo(&view));
    }
    QSignalSpy clicked(delegate, &velkor::delegates::ButtonStyledItemDelegate::Clicked);
    QPushButton* second = nullptr;
    for (QPushButton* button : buttons) {
        // The order in which findChildren returns the buttons says nothing about rows, so the
        // button of row 1 is found by the index stored on it.
        if (button->property("model_index").value<QModelIndex>().row() == 1) {
            second = button;
        }
    }
    ASSERT_NE(second, nullptr);
    second->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<QModelIndex>().column(), 7);

    // Removing rows closes their editors; the remaining button keeps reporting its own row.
    model.SetOrders({coins.Order(2, OrderOperation::Sell)}, false);
    QApplication::processEvents();
    // Closed editors are deleted later, and processEvents alone does not carry out such deletions
    // here. Without this call the removed row's button could still be found and counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.viewport()->findChildren<QPushButton*>("button").size(), 1);
}

// With German chosen, an order's type and the active orders' cancel button read in German.
TEST(OrdersTableModel, WithGermanChosenTheTypeAndTheCancelButtonReadInGerman) {
    // Comes before the models and orders are made, and stops the test if German cannot be
    // installed, since the texts below would then be English.
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "de_DE"));
    Coins coins;
    OrdersTableModel model(coins.w.wallet.get(), OrdersTableModel::kActiveOrdersMode, 0);
    const OrderPtr limit = coins.Order(1, OrderOperation::Buy);
    // Reuses the limit order's assets and price; its later creation time, 2 against 1, puts it in
    // row 1.
    const OrderPtr floating = std::make_shared<velkor::core::orders::FloatingOrder>(
        OrderOperation::Sell, "id2", limit->GetAlphaAsset(), limit->GetBetaAsset(), limit->GetPrice(),
        ParseFloat100("1.5"), velkor::core::orders::OrderMaker(), 2);
    model.SetOrders({limit, floating}, false);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(1, 2).data().toString().toStdString(), "Variabel");
    // "Limit" reads the same in both languages, so the proof of the translation lies in the other
    // two texts.
    EXPECT_EQ(model.index(0, 2).data().toString().toStdString(), "Limit");
    EXPECT_EQ(model.index(0, OrdersTableModel::kCancelColumn).data().toString().toStdString(), "Abbrechen");
}
