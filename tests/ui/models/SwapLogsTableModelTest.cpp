// The step table of one swap over a swap table model fed with real swap records: newest step
// first, coloured by state, and counted again when steps come or another swap moves onto its row.

#include "ui/common/SwapRecords.h"
#include "ui/common/UiTestHelpers.h"

#include "common/FastWalletKey.h"
#include "ui/models/SwapLogsTableModel.h"
#include "ui/models/SwapsTableModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::models::SwapLogsTableModel;
using velkor::models::SwapsTableModel;
using velkor::test::Swaps;
using velkor::test::WaitUntil;

namespace {

[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

const QColor kGrey(178, 178, 192);
const QColor kRed(232, 50, 50);
const QColor kWhite(255, 255, 255);

// Steps in states 2, 7 (read as 0) and 3, oldest first; the last carries two meta-data items.
CoinSwap WithRefusal(const Swaps& s, const std::string& id, int64_t created) {
    CoinSwap swap = s.Make(id, created, false, "Refunding");
    swap.AddSwapLog({3, "Refund refused", {{"txid", "cd"}, {"address", "bcrt1qxyz"}}, created + 3});
    return swap;
}

QColor Foreground(const QAbstractItemModel& model, int row, int column) {
    return model.index(row, column).data(Qt::ForegroundRole).value<QBrush>().color();
}

// The colour inside the flag's pole-side rectangle of a step's icon.
QColor FlagColour(const QAbstractItemModel& model, int row) {
    const QIcon icon = model.index(row, SwapLogsTableModel::kFlagColumn).data(Qt::DecorationRole).value<QIcon>();
    return icon.pixmap(12, 12).toImage().pixelColor(5, 3);
}

}  // namespace

TEST(SwapLogsTableModel, ListsTheStepsOfItsRowNewestFirstColouredByTheirState) {
    // Times are shown in local time; in UTC the epoch reads as midnight.
    qputenv("TZ", "UTC");
    tzset();
    Swaps s;
    SwapsTableModel swaps(s.wallet.get(), SwapsTableModel::kAllSwaps);
    s.Processor()->OnCoinSwapUpdated(WithRefusal(s, "refused", 0));
    ASSERT_TRUE(WaitUntil([&] { return swaps.rowCount() == 1; }, 5000));

    SwapLogsTableModel steps(&swaps, 0);
    QAbstractItemModelTester tester(&steps, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(steps.rowCount(), 0) << "the steps are counted on the next event loop turn";
    ASSERT_TRUE(WaitUntil([&] { return steps.rowCount() == 3; }, 5000));
    EXPECT_EQ(steps.columnCount(), 3);

    const struct {
        QString text;
        QString time;
        QColor textColour;
        QColor flag;
    } rows[] = {{"Refund refused", "01.01.1970 - 00:00:00", kRed, QColor(0xE8, 0x32, 0x32)},
                {"Odd state", "01.01.1970 - 00:00:00", kGrey, QColor(0xB2, 0xB2, 0xC0)},
                {"Funded", "01.01.1970 - 00:00:00", kGrey, QColor(0x7E, 0xD3, 0x21)}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(steps.index(row, 1).data().toString(), rows[row].text) << row;
        EXPECT_EQ(steps.index(row, 0).data().toString(), rows[row].time) << row;
        EXPECT_EQ(Foreground(steps, row, 1), rows[row].textColour) << row;
        EXPECT_EQ(Foreground(steps, row, 0), kGrey) << row;
        EXPECT_EQ(Foreground(steps, row, 2), kGrey) << row;
        EXPECT_EQ(FlagColour(steps, row), rows[row].flag) << row;
        EXPECT_EQ(steps.flags(steps.index(row, 1)), Qt::ItemIsEnabled);
    }
    EXPECT_EQ(steps.index(0, 2).data(Qt::SizeHintRole).toSize(), QSize(15, 15));
    EXPECT_FALSE(steps.index(0, 1).data(Qt::SizeHintRole).isValid());
    EXPECT_FALSE(steps.index(0, 1).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(steps.index(0, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(steps.headerData(0, Qt::Horizontal).isValid());
    EXPECT_EQ(steps.index(0, 0).data(Qt::FontRole).value<QFont>().pixelSize(), 12);

    // A step in state 1 is written in white.
    CoinSwap waiting = WithRefusal(s, "refused", 0);
    waiting.AddSwapLog({1, "Waiting for the peer", {}, 61000});
    s.Processor()->OnCoinSwapUpdated(waiting);
    ASSERT_TRUE(WaitUntil([&] { return steps.rowCount() == 4; }, 5000));
    EXPECT_EQ(steps.index(0, 1).data().toString(), "Waiting for the peer");
    EXPECT_EQ(steps.index(0, 0).data().toString(), "01.01.1970 - 00:01:01");
    EXPECT_EQ(Foreground(steps, 0, 1), kWhite);
    EXPECT_EQ(FlagColour(steps, 0), kWhite);
}

TEST(SwapLogsTableModel, CountsNewStepsAtTheBottomAndFollowsTheSwapThatMovesOntoItsRow) {
    Swaps s;
    SwapsTableModel swaps(s.wallet.get(), SwapsTableModel::kSwapsInProgress);
    s.Processor()->OnCoinSwapUpdated(WithRefusal(s, "first", 2000));
    s.Processor()->OnCoinSwapUpdated(s.Make("older", 1000, false, "Funding"));
    ASSERT_TRUE(WaitUntil([&] { return swaps.rowCount() == 2; }, 5000));

    SwapLogsTableModel steps(&swaps, 0);
    QAbstractItemModelTester tester(&steps, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(WaitUntil([&] { return steps.rowCount() == 3; }, 5000));
    QSignalSpy inserted(&steps, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&steps, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&steps, &QAbstractItemModel::dataChanged);

    // A new step of the row's swap: one row at the bottom, then every row read anew.
    CoinSwap next = WithRefusal(s, "first", 2000);
    next.AddSwapLog({2, "Refunded", {{"txid", "ef"}}, 2004});
    s.Processor()->OnCoinSwapUpdated(next);
    ASSERT_TRUE(WaitUntil([&] { return changed.count() == 1; }, 5000));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 3);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), steps.index(0, 0));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), steps.index(3, 2));
    EXPECT_EQ(steps.index(0, 1).data().toString(), "Refunded");

    // A change of another row, or of the views' own values in this row, announces nothing.
    changed.clear();
    s.Processor()->OnCoinSwapUpdated(s.Make("older", 1000, false, "Redeeming"));
    ASSERT_TRUE(WaitUntil([&] { return swaps.index(1, 3).data().toString() == "Redeeming"; }, 5000));
    EXPECT_TRUE(swaps.setData(swaps.index(0, 0), true, SwapsTableModel::RowFlagRole));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(inserted.count(), 1);

    // A newer swap comes in at row 0: the table now lists its steps, not those of the swap that
    // moved down to row 1.
    CoinSwap newest = s.Make("newest", 3000, false, "Waiting");
    newest.AddSwapLog({1, "Waiting for the peer", {}, 3003});
    s.Processor()->OnCoinSwapUpdated(newest);
    ASSERT_TRUE(WaitUntil([&] { return steps.rowCount() == 3; }, 5000));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 3);
    EXPECT_EQ(steps.index(0, 1).data().toString(), "Waiting for the peer");

    // The swap finishes and leaves the list: no row is left to show.
    newest.SetCommonData("swap-is-finished", true);
    s.Processor()->OnCoinSwapUpdated(newest);
    s.Processor()->OnCoinSwapUpdated([&] {
        CoinSwap done = next;
        done.SetCommonData("swap-is-finished", true);
        return done;
    }());
    s.Processor()->OnCoinSwapUpdated([&] {
        CoinSwap done = s.Make("older", 1000, true, "Completed");
        return done;
    }());
    ASSERT_TRUE(WaitUntil([&] { return swaps.rowCount() == 0; }, 5000));
    EXPECT_EQ(steps.rowCount(), 0);
    EXPECT_FALSE(steps.index(0, 1).data().isValid());
}

TEST(SwapLogsTableModel, WithoutASourceOrBeyondItsRowsShowsNothing) {
    SwapLogsTableModel orphan(nullptr, 0);
    QTest::qWait(10);
    EXPECT_EQ(orphan.rowCount(), 0);
    EXPECT_FALSE(orphan.data(orphan.index(0, 0)).isValid());

    Swaps s;
    SwapsTableModel swaps(s.wallet.get(), SwapsTableModel::kAllSwaps);
    s.Processor()->OnCoinSwapUpdated(s.Make("only", 1000, false, "Funding"));
    ASSERT_TRUE(WaitUntil([&] { return swaps.rowCount() == 1; }, 5000));
    SwapLogsTableModel beyond(&swaps, 4);
    QTest::qWait(10);
    EXPECT_EQ(beyond.rowCount(), 0);
}
