// The swap lists of a wallet that trades BTC for ORV with another, both with real accounts on the
// local chains: built while the swap runs they show it in progress with its steps so far, and
// built again from the store once it ended (as after a restart) they show it under recent swaps.

#include "BtcOrvSwapFixture.h"

#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "support/SwapTestNode.h"
#include "ui/models/SwapsTableModel.h"
#include "ui/views/SwapWidget.h"
#include "ui/views/SwapsTableView.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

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
    // A view of the maker's swaps of `kind` that follows the updates of the maker's processor, as
    // the program's lists follow the processor its Wallet builds.
    std::unique_ptr<SwapsTableView> FollowingView(int kind) {
        auto view = std::make_unique<SwapsTableView>();
        auto* model = new SwapsTableModel(&maker_->GetWallet(), kind);
        QObject::connect(
            &maker_->GetProcessor(), &core::swaps::coinswap::SwapProcessor::CoinSwapUpdated, model,
            [model](const CoinSwap& swap) {
                QMetaObject::invokeMethod(model, "OnCoinSwapUpdated", Qt::DirectConnection,
                                          Q_ARG(velkor::core::swaps::coinswap::CoinSwap, swap));
            },
            Qt::QueuedConnection);
        view->SetModel(model);
        view->resize(900, 400);
        view->show();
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

TEST_F(BtcOrvSwapView, TheListsFollowASwapFromItsStartToItsEnd) {
    OpenWallets(kSettings, 0);
    auto progress = FollowingView(SwapsTableModel::kSwapsInProgress);
    auto recent = FollowingView(SwapsTableModel::kFinishedSwaps);
    StartTrade("btc-orv-follow");

    // Watch the card in progress, opened by a click, until the swap leaves the list.
    QStringList statuses;
    int fewestSteps = -1;
    int mostSteps = 0;
    bool opened = false;
    const bool ended = WaitForCondition(
        [&] {
            QApplication::processEvents();
            if (progress->Cards().size() == 1) {
                SwapWidget* card = progress->Cards()[0];
                const QString status = card->ColumnLabel(3)->text();
                if (!status.isEmpty() && (statuses.isEmpty() || statuses.last() != status)) {
                    statuses << status;
                }
                if (!opened && !status.isEmpty()) {
                    QTest::mouseClick(card, Qt::LeftButton, {}, card->ColumnLabel(3)->geometry().center());
                    opened = true;
                }
                const int steps = card->StepsTable()->model()->rowCount();
                if (steps > 0) {
                    fewestSteps = fewestSteps < 0 ? steps : std::min(fewestSteps, steps);
                    mostSteps = std::max(mostSteps, steps);
                }
            }
            return recent->Cards().size() == 1 && progress->Cards().isEmpty();
        },
        std::chrono::seconds(240));
    Print(*maker_, "btc-orv-follow");
    ASSERT_TRUE(ended) << "cards in progress: " << progress->Cards().size();
    std::printf("statuses seen: %s; steps from %d to %d\n", statuses.join(" | ").toStdString().c_str(), fewestSteps,
                mostSteps);
    EXPECT_TRUE(opened);
    EXPECT_GE(statuses.size(), 3) << "the card showed the swap's status as it went";
    EXPECT_LT(fewestSteps, mostSteps) << "steps came while the card was open";
    EXPECT_EQ(progress->property("last-visible-swap-id").toString(), "btc-orv-follow");

    // The finished swap is in the recent list with what the store holds.
    const CoinSwap stored = *maker_->StoredSwap("btc-orv-follow");
    EXPECT_TRUE(stored.IsSwapFinished());
    SwapWidget* card = recent->Cards()[0];
    ASSERT_TRUE(WaitForCondition(
        [&] {
            QApplication::processEvents();
            return card->ColumnLabel(3)->text().toStdString() == stored.GetSwapStatusText().value_or("") &&
                   Steps(card).size() == int(stored.GetSwapLogs().size());
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(Steps(card).first().toStdString(), stored.GetSwapLogs().back().log);
}

}  // namespace
}  // namespace velkor::test
