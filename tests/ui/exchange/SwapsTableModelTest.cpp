// The swap lists of the trade page over a wallet with its own store and its (not started) swap
// processor: the stored swaps load once, the processor's updates move swaps between the lists.

#include "ui/common/StoredWallet.h"
#include "ui/common/SwapRecords.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"

#include "common/FastWalletKey.h"
#include "core/coins/Coins.h"
#include "core/database/IVelkorDatabase.h"
#include "core/orders/LimitOrder.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/trades/Trade.h"
#include "ui/exchange/ExchangePageWidget.h"
#include "ui/exchange/ExchangeTradePage.h"
#include "ui/models/SwapsTableModel.h"
#include "ui/views/SwapWidget.h"
#include "ui/views/SwapsTableView.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::models::SwapsTableModel;
using velkor::test::Swaps;
using velkor::test::WaitUntil;

namespace {

// The comma operator runs the key call while this file's statics are initialised, which is before
// gtest starts a test body and so before a wallet is made here. The variable itself is never read.
[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

// The sizes of the lists the model's loads handed over, counted on the GUI thread once the
// model itself has taken each (its own queued connection comes first).
struct Loads {
    // Construct this before the event loop next turns, because a load delivered earlier would not
    // be counted.
    explicit Loads(SwapsTableModel& model) {
        // A queued connection with a lambda needs a receiver object to say which thread runs it.
        // Here that is the thread that created context, which is the GUI thread.
        QObject::connect(&model, &SwapsTableModel::CoinSwapsUpdated, &context,
                         [this](const std::vector<CoinSwap>& swaps) { sizes.push_back(swaps.size()); },
                         Qt::QueuedConnection);
    }
    // Its destruction drops the connection, so the lambda's captured this is not used after the
    // struct is gone. Being a QObject, it also makes the struct impossible to copy, which keeps
    // that pointer valid.
    QObject context;
    std::vector<size_t> sizes;
};

// Reads the swap ids through the model's own data call, top row first, so a comparison checks the
// order as well as the contents.
std::vector<std::string> Ids(const SwapsTableModel& model) {
    std::vector<std::string> ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        ids.push_back(model.index(row, 0).data(SwapsTableModel::SwapIdRole).toString().toStdString());
    }
    return ids;
}

}  // namespace

TEST(SwapsTableModel, LoadsTheStoredSwapsOfItsKindNewestFirstWithTheirColumns) {
    Swaps s;
    // The times are stored out of order (1000, 2000, 1500), so neither storage order nor its
    // reverse gives the expected new, done, old.
    s.Store(s.Make("old", 1000, false, "Waiting for funding"));
    s.Store(s.Make("new", 2000, false, "Funding"));
    s.Store(s.Make("done", 1500, true, "Completed"));
    // At 3000 this swap would be the top row of two of the lists if the client filter let it
    // through.
    s.Store(s.Make("theirs", 3000, false, "Funding", "{other-client}"));

    // The last case uses a kind that matches none of the three constants: the load still hands
    // over three swaps, but no row is kept.
    const struct {
        int kind;
        std::vector<std::string> ids;
    } cases[] = {{SwapsTableModel::kAllSwaps, {"new", "done", "old"}},
                 {SwapsTableModel::kSwapsInProgress, {"new", "old"}},
                 {SwapsTableModel::kFinishedSwaps, {"done"}},
                 {7, {}}};
    for (const auto& c : cases) {
        SwapsTableModel model(s.wallet.get(), c.kind);
        // The tester rechecks the model's consistency as its signals arrive, and Fatal aborts the
        // run at the first broken rule.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(model.rowCount(), 0) << "the load runs on the next event loop turn";
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // The load hands over the three stored swaps of this client, not the other client's; the
        // model keeps those of its kind.
        Loads loads(model);
        // The wait is on the load, not on the row count: for kind 7 a count of 0 is already true
        // before anything has loaded.
        ASSERT_TRUE(WaitUntil([&] { return loads.sizes.size() == 1; }, 10000)) << c.kind;
        EXPECT_EQ(loads.sizes[0], 3u);
        EXPECT_EQ(model.rowCount(), int(c.ids.size())) << c.kind;
        EXPECT_EQ(Ids(model), c.ids) << c.kind;
        // With all swaps this means three rowsInserted signals, so a model reset or one insert
        // covering three rows would fail.
        EXPECT_EQ(inserted.count(), int(c.ids.size())) << "one announcement per row, at its place";
    }

    // Row 0 is "new" at 2000 and row 1 is "old" at 1000; the checks below rely on that order.
    SwapsTableModel model(s.wallet.get(), SwapsTableModel::kSwapsInProgress);
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount() == 2; }, 10000));
    EXPECT_EQ(model.index(0, 0).data().toString(), "1.5 XMR");
    EXPECT_EQ(model.index(0, 1).data().toString(), "0.0075 BTC");
    // The price is the second amount divided by the first: 0.0075 / 1.5 = 0.005.
    EXPECT_EQ(model.index(0, 2).data().toString(), "0.005");
    EXPECT_EQ(model.index(0, 3).data().toString(), "Funding");
    // The fifth column counts in columnCount but carries neither text nor a header.
    EXPECT_FALSE(model.index(0, 4).data().isValid());
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "From");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Status");
    EXPECT_FALSE(model.headerData(4, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_EQ(model.index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(57, 60, 67));
    EXPECT_FALSE(model.index(1, 2).data(Qt::BackgroundRole).isValid());
    // The log, oldest first, with a state outside 0 to 3 read as 0.
    const auto logs = model.index(0, 3).data(SwapsTableModel::SwapLogsRole).value<std::vector<SwapsTableModel::SwapLog>>();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].state, 2);
    EXPECT_EQ(logs[0].log, "Funded");
    EXPECT_EQ(logs[0].meta_data, (std::vector<std::pair<std::string, std::string>>{{"txid", "ab"}}));
    EXPECT_EQ(logs[1].state, 0);
    EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    // Rows the model does not hold are never announced.
    EXPECT_FALSE(model.insertRows(model.rowCount(), 1));
    EXPECT_FALSE(model.removeRows(0, 1));
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(SwapsTableModel, FollowsTheProcessorAndMovesAFinishedSwapToTheRecentList) {
    Swaps s;
    auto* processor = s.Processor();
    ASSERT_NE(processor, nullptr);
    SwapsTableModel inProgress(s.wallet.get(), SwapsTableModel::kSwapsInProgress);
    SwapsTableModel recent(s.wallet.get(), SwapsTableModel::kFinishedSwaps);
    QAbstractItemModelTester progressTester(&inProgress, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester recentTester(&recent, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The older swap is sent first, so the second one has to be inserted above it rather than
    // appended.
    processor->OnCoinSwapUpdated(s.Make("first", 1000, false, "Funding"));
    processor->OnCoinSwapUpdated(s.Make("second", 2000, false, "Funding"));
    ASSERT_TRUE(WaitUntil([&] { return inProgress.rowCount() == 2; }, 5000));
    EXPECT_EQ(Ids(inProgress), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(recent.rowCount(), 0);

    // An update keeps the row's place and what the views stored, and refreshes that row alone.
    const QModelIndex first = inProgress.index(1, 0);
    EXPECT_TRUE(inProgress.setData(first, true, SwapsTableModel::RowFlagRole));
    EXPECT_TRUE(inProgress.setData(first, QSize(300, 80), SwapsTableModel::RowSizeRole));
    // Only the views' own roles can be written; the swap's displayed values change through
    // processor updates.
    EXPECT_FALSE(inProgress.setData(first, true, Qt::DisplayRole));
    // Created after the setData calls, so that it counts only what the processor's update causes.
    QSignalSpy changed(&inProgress, &QAbstractItemModel::dataChanged);
    processor->OnCoinSwapUpdated(s.Make("first", 1000, false, "Redeeming"));
    ASSERT_TRUE(WaitUntil([&] { return changed.count() == 1; }, 5000));
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), inProgress.index(1, 0));
    // The range runs from column 0 to column 4 of row 1, which is the whole row and no other.
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), inProgress.index(1, 4));
    EXPECT_EQ(inProgress.index(1, 3).data().toString(), "Redeeming");
    EXPECT_TRUE(inProgress.index(1, 0).data(SwapsTableModel::RowFlagRole).toBool());
    EXPECT_EQ(inProgress.index(1, 0).data(SwapsTableModel::RowSizeRole).toSize(), QSize(300, 80));

    // Finished: it leaves the list in progress and enters the recent one.
    QSignalSpy removed(&inProgress, &QAbstractItemModel::rowsRemoved);
    processor->OnCoinSwapUpdated(s.Make("first", 1000, true, "Completed"));
    // Only the recent list is waited for, so the checks on the other list depend on it having
    // handled the same update by then. Keep inProgress constructed before recent.
    ASSERT_TRUE(WaitUntil([&] { return recent.rowCount() == 1; }, 5000));
    EXPECT_EQ(Ids(inProgress), std::vector<std::string>{"second"});
    ASSERT_EQ(removed.count(), 1);
    // Argument 1 of rowsRemoved is the first removed row: "first" sat at row 1, below "second".
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(Ids(recent), std::vector<std::string>{"first"});
    EXPECT_EQ(recent.index(0, 3).data().toString(), "Completed");

    // A later load merges by swap id: nothing is listed twice.
    s.Store(s.Make("second", 2000, false, "Funding"));
    s.Store(s.Make("third", 3000, false, "Funding"));
    SwapsTableModel reloaded(s.wallet.get(), SwapsTableModel::kSwapsInProgress);
    Loads loads(reloaded);
    // Sent before the event loop turns, so "second" reaches the new model both from the store and
    // from the processor. Two rows, not three, show that the two were merged.
    processor->OnCoinSwapUpdated(s.Make("second", 2000, false, "Funding"));
    ASSERT_TRUE(WaitUntil([&] { return loads.sizes.size() == 1 && reloaded.rowCount() == 2; }, 5000));
    EXPECT_EQ(Ids(reloaded), (std::vector<std::string>{"third", "second"}));
}

TEST(SwapsTableModel, TheTradePageShowsItsSwapListsOnceTheyHaveRows) {
    Swaps s;
    s.Store(s.Make("done", 1500, true, "Completed"));
    ExchangePageWidget container(s.wallet.get(), &s.window);
    container.resize(1000, 1400);
    container.show();
    ExchangeTradePage* page = container.GetTradePage();
    // The lookup goes by object name, so renaming the widget makes it return null and the assert
    // below stops the test.
    auto* progress = page->findChild<QStackedWidget*>("swaps_in_progress_stacked_widget");
    auto* recent = page->findChild<QStackedWidget*>("recent_swaps_stacked_widget");
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(recent, nullptr);
    // Index 1 is the page shown when the list has rows, index 0 the one shown while it is empty.
    ASSERT_TRUE(WaitUntil([&] { return recent->currentIndex() == 1; }, 10000));
    EXPECT_EQ(progress->currentIndex(), 0);

    s.Processor()->OnCoinSwapUpdated(s.Make("running", 2000, false, "Waiting for funding"));
    ASSERT_TRUE(WaitUntil([&] { return progress->currentIndex() == 1; }, 5000));
    velkor::test::GrabForReview(container, "trade-page-swap-lists");
    // The same id now arrives as finished, which takes the only row out of the list in progress
    // and turns its stack back to page 0.
    s.Processor()->OnCoinSwapUpdated(s.Make("running", 2000, true, "Completed"));
    ASSERT_TRUE(WaitUntil([&] { return progress->currentIndex() == 0; }, 5000));
    auto* recentView = page->findChild<velkor::views::SwapsTableView*>("recent_swaps_table_view");
    ASSERT_NE(recentView, nullptr);
    EXPECT_EQ(recentView->Model()->rowCount(), 2);
    // The cards are waited for separately, since the view may build them later than the model
    // gains its rows.
    ASSERT_TRUE(WaitUntil([&] { return recentView->Cards().size() == 2; }, 5000));
    // Label 3 matches the model's Status column. Both swaps are completed, so this holds whichever
    // card comes first.
    EXPECT_TRUE(recentView->Cards()[0]->ColumnLabel(3)->text() == "Completed");
}
