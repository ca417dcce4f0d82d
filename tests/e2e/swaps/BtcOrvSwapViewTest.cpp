// The swap lists of a wallet that trades BTC for ORV with another, both with real accounts on the
// local chains: built while the swap runs they show it in progress with its steps so far, and
// built again from the store once it ended (as after a restart) they show it under recent swaps.

#include "BtcOrvSwapFixture.h"

#include "core/swaps/coinswap/CoinSwap.h"
#include "support/SwapTestNode.h"
#include "ui/models/SwapsTableModel.h"
#include "ui/views/SwapWidget.h"
#include "ui/views/SwapsTableView.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

#include <chrono>

namespace velkor::test {
namespace {

using core::swaps::coinswap::CoinSwap;
using models::SwapsTableModel;
using views::SwapsTableView;
using widgets::SwapWidget;

class BtcOrvSwapView : public BtcOrvSwapFixture {
protected:
    // A view of the maker's swaps of `kind`, once it lists `cards` cards with their texts.
    std::unique_ptr<SwapsTableView> View(int kind, int cards) {
        auto view = std::make_unique<SwapsTableView>();
        view->SetModel(new SwapsTableModel(&maker_->GetWallet(), kind));
        view->resize(900, 400);
        view->show();
        const bool shown = WaitForCondition(
            [&] {
                QApplication::processEvents();
                return view->Cards().size() == cards &&
                       (cards == 0 || !view->Cards()[0]->ColumnLabel(3)->text().isEmpty());
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(shown) << "cards: " << view->Cards().size();
        return view;
    }
    static QStringList Steps(SwapWidget* card) {
        QStringList steps;
        const QAbstractItemModel* model = card->StepsTable()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            steps << model->index(row, 1).data().toString();
        }
        return steps;
    }
};

TEST_F(BtcOrvSwapView, ASwapInProgressIsListedWithItsStepsAndAfterItsEndUnderRecentSwaps) {
    OpenWallets(kSettings, 0);
    StartTrade("btc-orv-view");
    ASSERT_TRUE(WaitSwap(*maker_, "btc-orv-view", [](const CoinSwap& swap) { return !swap.GetSwapLogs().empty(); },
                         std::chrono::seconds(60)));
    {
        auto progress = View(SwapsTableModel::kSwapsInProgress, 1);
        ASSERT_EQ(progress->Cards().size(), 1);
        SwapWidget* card = progress->Cards()[0];
        // The amounts of both coins of the trade, whichever the maker gives.
        const QString coins = card->ColumnLabel(0)->text().section(' ', -1) + "/" +
                              card->ColumnLabel(1)->text().section(' ', -1);
        EXPECT_TRUE(coins == "BTC/ORV" || coins == "ORV/BTC") << coins.toStdString();
        EXPECT_TRUE(WaitForCondition(
            [&] {
                QApplication::processEvents();
                return !Steps(card).isEmpty();
            },
            std::chrono::seconds(5)));
        const std::string oldest = maker_->StoredSwap("btc-orv-view")->GetSwapLogs().front().log;
        EXPECT_EQ(Steps(card).last().toStdString(), oldest) << "the oldest step is listed last";
        auto recent = View(SwapsTableModel::kFinishedSwaps, 0);
        EXPECT_TRUE(recent->Cards().isEmpty());
    }

    ASSERT_TRUE(WaitSwap(*maker_, "btc-orv-view", [](const CoinSwap& swap) { return swap.IsSwapFinished(); },
                         std::chrono::seconds(240)));
    Print(*maker_, "btc-orv-view");
    const CoinSwap stored = *maker_->StoredSwap("btc-orv-view");
    auto progress = View(SwapsTableModel::kSwapsInProgress, 0);
    auto recent = View(SwapsTableModel::kFinishedSwaps, 1);
    ASSERT_EQ(recent->Cards().size(), 1);
    SwapWidget* card = recent->Cards()[0];
    EXPECT_EQ(card->ColumnLabel(3)->text().toStdString(), stored.GetSwapStatusText().value_or(""));
    ASSERT_TRUE(WaitForCondition(
        [&] {
            QApplication::processEvents();
            return Steps(card).size() == int(stored.GetSwapLogs().size());
        },
        std::chrono::seconds(5)));
    EXPECT_EQ(Steps(card).first().toStdString(), stored.GetSwapLogs().back().log);
    EXPECT_EQ(Steps(card).last().toStdString(), stored.GetSwapLogs().front().log);
    EXPECT_TRUE(Steps(card).contains("Start swap"));
}

}  // namespace
}  // namespace velkor::test
