/*
 * Drives the dialog that offers one trade as several orders, with canned estimates in place of
 * real fee lookups. Populate hands over the rows and sets the estimate going on a worker thread,
 * even while the dialog is hidden, so each test installs its estimate function first. Results
 * reach the labels through the event loop, which is why the tests wait in WaitUntil or qWait
 * before reading them. A dialog closed during an estimate has to outlive the worker, so the tests
 * of closing hold it by QPointer and wait for it to delete itself.
 */
#include "core/assets/Assets.h"
#include "core/orders/LimitOrder.h"
#include "core/trades/Trade.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/tradedialogs/OrderOptimization.h"
#include "ui/widgets/OrderOptimizationItem.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>

namespace velkor::test::order_optimization_test {

using velkor::core::swaps::FeeCalculator;
using velkor::swapfees::TradeFeeEstimate;
using velkor::test::TestWallet;
using velkor::test::WaitUntil;
using velkor::test::WhenModalRuns;
using velkor::widgets::OptimizationRow;
using velkor::widgets::OrderOptimization;
using velkor::widgets::OrderOptimizationItem;

namespace {

// Members are initialised in the order declared: the coins need the wallet, and the minimum needs
// the XMR coin.
struct Fixture {
    TestWallet w;
    velkor::core::coins::CoinPtr xmr = velkor::test::TestnetCoin(*w.wallet->GetCoins(), "XMR");
    velkor::core::coins::CoinPtr btc = velkor::test::TestnetCoin(*w.wallet->GetCoins(), "BTC");
    std::string minimum = w.wallet->GetAssets()->FindByCoinUid(xmr->coin_uid)->min_amount;

    // The closing "---" is the fee text a row carries until an estimate arrives.
    OptimizationRow Row(const std::string& amount, const std::string& lot, const std::string& fills) const {
        return {xmr->code, xmr->coin_uid, amount, lot, fills, "---"};
    }

    // Both orders share the same assets and price, 1 XMR for 0.005 BTC. The amounts of the rows
    // are independent of this trade.
    velkor::core::trades::TradePtr Trade() const {
        using namespace velkor::core::orders;
        const OrderAsset alpha(xmr->coin_uid, xmr->code, 1, 0, 0);
        const OrderAsset beta(btc->coin_uid, btc->code, float100_t("0.005"), 0, 0);
        auto maker = std::make_shared<LimitOrder>(OrderOperation::Sell, "", alpha, beta, float100_t("0.005"),
                                                  OrderMaker(), 1);
        auto taker = std::make_shared<LimitOrder>(OrderOperation::Buy, "", alpha, beta, float100_t("0.005"),
                                                  OrderMaker(), 1);
        return std::make_shared<velkor::core::trades::Trade>("", alpha, beta, maker, taker);
    }

    // An estimate in which XMR pays `xmrUnits` and the swap costs `usd` dollars.
    TradeFeeEstimate Fee(uint64_t xmrUnits, float100_t usd) const {
        // Amounts are integers in the coin's smallest unit: 50000000000 stands for 0.05 XMR, at
        // 10^12 units to the coin.
        FeeCalculator::Result result;
        result[xmr->coin_uid] = {xmr, {{"fund", xmrUnits}}};
        return {result, usd};
    }
};

QString FeeLabel(const OrderOptimizationItem* item) {
    return item->findChild<QLabel*>("fee_label")->text();
}

}  // namespace

TEST(OrderOptimization, RowsStartCheckedUnlessBelowTheMinimumAndTheTotalsCountThemAll) {
    Fixture f;
    OrderOptimization dialog(f.w.wallet.get());
    // With no estimate the fee rule cannot uncheck a row, which leaves the minimum size as the
    // sole reason.
    dialog.SetEstimateFunction([](const auto&, int32_t) { return std::optional<TradeFeeEstimate>(); });
    // Half of the wallet's own minimum stays below it whatever the asset's setting is.
    const std::string below = velkor::utils::ToString(float100_t(velkor::utils::ParseFloat100(f.minimum) / 2));
    dialog.Populate(2, f.Trade(), {f.Row("1", "1", "1"), f.Row("0.2", "0.1", "2"), f.Row(below, below, "1")});
    dialog.SetText("Send as multiple orders to minimize blockchain fees");
    dialog.SetBreakdownVisible(true);
    const auto items = dialog.GetItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->IsSelected());
    EXPECT_TRUE(items[1]->IsSelected());
    EXPECT_FALSE(items[2]->IsSelected());
    EXPECT_EQ(items[2]->findChild<QWidget*>("info_widget")->toolTip(), "- Order size less than minimal allowed.");
    // Until the first change the totals count every row, checked or not, and the fees are unknown.
    OrderOptimizationItem* totals = dialog.GetTotalsItem();
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(totals->GetAmount(), velkor::utils::ToString(float100_t(velkor::utils::ParseFloat100(below) + float100_t("1.2"))));
    EXPECT_EQ(totals->GetFills(), "4");
    EXPECT_EQ(FeeLabel(totals), "---");
    // A change counts the checked rows only; the fees stay unknown without an estimate.
    items[1]->SetSelected(false);
    // The second row was just unchecked and the third never was checked, so only the first is
    // left, with 1 XMR and one fill.
    EXPECT_EQ(totals->GetAmount(), "1");
    EXPECT_EQ(totals->GetFills(), "1");
    EXPECT_EQ(FeeLabel(totals), "---");
    dialog.SetBreakdownVisible(false);
    // isHidden reads the widget's own state. isVisible would be false here in either case, as the
    // dialog is never shown.
    EXPECT_TRUE(totals->isHidden());
    EXPECT_TRUE(dialog.findChild<QWidget*>("orders_total_frame")->isHidden());
}

TEST(OrderOptimization, TheEstimateUnchecksCostlyRowsAndShowsEachRowsDollarFee) {
    Fixture f;
    OrderOptimization dialog(f.w.wallet.get());
    // Atomic because the estimate function writes it on the worker thread while the test reads it
    // here.
    std::atomic<int> side{0};
    // 0.05 XMR and 1.234 dollars per swap.
    dialog.SetEstimateFunction([&](const velkor::core::trades::TradePtr&, int32_t s) {
        side = s;
        return std::optional<TradeFeeEstimate>(f.Fee(50000000000ULL, velkor::utils::ParseFloat100("1.234")));
    });
    dialog.Populate(2, f.Trade(), {f.Row("1.5", "0.5", "3"), f.Row("0.5", "0.5", "1"), f.Row("0.51", "0.51", "1")});
    dialog.SetText("Send as multiple orders to minimize blockchain fees");
    dialog.resize(500, 320);
    dialog.show();
    const auto items = dialog.GetItems();
    ASSERT_TRUE(WaitUntil([&] { return FeeLabel(items[0]) != "---"; }, 10000));
    EXPECT_EQ(side.load(), 2);
    velkor::test::GrabForReview(dialog, "order-optimization");
    // Three fills of $1.234: 3.702 cut to two decimals and trimmed.
    EXPECT_EQ(FeeLabel(items[0]), "$1.23 - $3.7");
    // The range runs from one swap to one per fill, 1.234 to 3 * 1.234 = 3.702. The tool tip keeps
    // the digits that the label cuts.
    EXPECT_EQ(items[0]->findChild<QLabel*>("fee_label")->toolTip(), "$1.234 - $3.702");
    // One swap's fee is held against the whole amount: a tenth of 1.5 is 0.15, above 0.05. Taking
    // the 0.5 lot, or the fees of all three fills, would uncheck this row.
    EXPECT_TRUE(items[0]->IsSelected());
    // A tenth of 0.5 equals the fee: the row is not worth it. At 0.51 it still is.
    EXPECT_FALSE(items[1]->IsSelected());
    EXPECT_EQ(items[1]->findChild<QWidget*>("info_widget")->toolTip(), "- Onchain fees exceed 10% of this order.");
    EXPECT_FALSE(items[1]->findChild<QWidget*>("info_widget")->isHidden());
    EXPECT_EQ(FeeLabel(items[1]), "$1.23");
    EXPECT_TRUE(items[2]->IsSelected());
    // Only the checked first and third rows count: 2 * 1.234 = 2.468 at least and (3 + 1) * 1.234
    // = 4.936 at most, both cut and not rounded.
    EXPECT_EQ(FeeLabel(dialog.GetTotalsItem()), "$2.46 - $4.93");
    EXPECT_EQ(dialog.GetTotalsItem()->GetAmount(), "2.01");

    items[0]->SetSelected(false);
    items[2]->SetSelected(false);
    EXPECT_EQ(dialog.GetTotalsItem()->GetAmount(), "0");
    EXPECT_EQ(dialog.GetTotalsItem()->GetFills(), "0");
    // With an estimate at hand an empty selection costs a known zero, so "---" does not come back.
    EXPECT_EQ(FeeLabel(dialog.GetTotalsItem()), "$0 - $0");
}

TEST(OrderOptimization, SendGivesTheCheckedRowsAndTheOtherWaysOutReject) {
    Fixture f;
    const struct {
        const char* button;
        int result;
    } exits[] = {{"send_push_button", QDialog::Accepted},
                 {"cancel_push_button", QDialog::Rejected},
                 {"close_push_button", QDialog::Rejected}};
    for (const auto& e : exits) {
        // On the heap, since the dialog deletes itself; QPointer turns null when that happens.
        QPointer<OrderOptimization> dialog = new OrderOptimization(f.w.wallet.get());
        dialog->SetEstimateFunction([](const auto&, int32_t) { return std::optional<TradeFeeEstimate>(); });
        dialog->Populate(1, f.Trade(), {f.Row("1", "1", "1"), f.Row("0.5", "0.5", "1")});
        dialog->GetItems()[1]->SetSelected(false);
        // Arranged before exec, which blocks until a button ends the dialog.
        WhenModalRuns(dialog, [&] { dialog->findChild<QPushButton*>(e.button)->click(); });
        EXPECT_EQ(dialog->exec(), e.result) << e.button;
        EXPECT_FALSE(dialog->StopFeeWorker());
        // Read before the next wait runs the event loop, as the dialog may be gone after it.
        const std::vector<OptimizationRow> selected = dialog->GetSelectedOrders();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0], f.Row("1", "1", "1"));
        // The stopped worker deletes the dialog.
        EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }, 5000)) << e.button;
    }
}

TEST(OrderOptimization, AnEstimateThatEndsAfterTheDialogClosedOrIsNotFiniteChangesNothing) {
    Fixture f;
    // These outlive the estimate that captures them by reference: the test waits for the dialog's
    // deletion before moving on.
    std::mutex lock;
    std::condition_variable wake;
    bool release = false;
    std::atomic<bool> started{false};
    QPointer<OrderOptimization> dialog = new OrderOptimization(f.w.wallet.get());
    dialog->SetEstimateFunction([&](const auto&, int32_t) {
        started = true;
        std::unique_lock<std::mutex> guard(lock);
        // The predicate covers spurious wake-ups and a release that comes before the wait begins.
        wake.wait(guard, [&] { return release; });
        return std::optional<TradeFeeEstimate>(f.Fee(1, float100_t(2)));
    });
    dialog->Populate(1, f.Trade(), {f.Row("1", "1", "1")});
    // Stopping earlier could catch the worker before it entered the estimate, and the case of a
    // late result would go untested.
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }, 5000));
    OrderOptimizationItem* item = dialog->GetItems()[0];
    EXPECT_FALSE(dialog->StopFeeWorker());
    // A repeated stop answers true although the worker is still blocked, so the answer does not
    // mean that it has ended.
    EXPECT_TRUE(dialog->StopFeeWorker());
    // Gives a premature deletion the chance to happen: the dialog must stay while its worker is
    // inside the estimate.
    QTest::qWait(100);
    EXPECT_FALSE(dialog.isNull());
    EXPECT_EQ(FeeLabel(item), "---");
    {
        // Setting the flag under the mutex keeps the change from falling between the worker's
        // check and its sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    wake.notify_all();
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }, 5000));

    // Dollar totals that are not a finite amount are dropped like a missing one.
    for (const float100_t& usd : {float100_t(std::numeric_limits<double>::quiet_NaN()),
                                 float100_t(std::numeric_limits<double>::infinity()), float100_t(-1)}) {
        std::atomic<int> calls{0};
        OrderOptimization open(f.w.wallet.get());
        open.SetEstimateFunction([&](const auto&, int32_t) {
            ++calls;
            // The XMR part is a valid single unit, so the dollar total alone can cause the drop.
            return std::optional<TradeFeeEstimate>(f.Fee(1, usd));
        });
        open.Populate(1, f.Trade(), {f.Row("1", "1", "1")});
        // The labels are expected not to change, so the call count is what shows that the estimate
        // ran; the pause after it lets a result be delivered.
        ASSERT_TRUE(WaitUntil([&] { return calls.load() == 1; }, 5000));
        QTest::qWait(50);
        EXPECT_EQ(FeeLabel(open.GetItems()[0]), "---");
        EXPECT_EQ(FeeLabel(open.GetTotalsItem()), "---");
    }
}
}  // namespace velkor::test::order_optimization_test
