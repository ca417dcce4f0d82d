#pragma once

#include "core/trades/ITrade.h"
#include "ui/swapfees/TradeFeeEstimate.h"
#include "ui/tradedialogs/OptimizationRow.h"

#include <QDialog>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class QFrame;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace velkor::core::wallet {
class Wallet;
}

namespace velkor::widgets {

class OrderOptimizationItem;

// The dialog the trade page shows before it places an order: the candidate rows of the order's
// split as check boxes, the on-chain fee of every row in US dollars once a background estimate has
// come, rows whose fee or size makes them unwise unchecked with a warning, and a totals row. SEND
// accepts with the checked rows, CANCEL and the close button reject. The estimate runs on a worker
// thread of the dialog, so the dialog opens at once.
class OrderOptimization : public QDialog {
    Q_OBJECT

public:
    // `wallet` (not owned) gives the asset table and the fee calculator's accounts. Starts the
    // fee worker.
    explicit OrderOptimization(velkor::core::wallet::Wallet* wallet, QWidget* parent = nullptr);
    // Stops the worker and waits for it (a running estimate is waited for).
    ~OrderOptimization() override;

    // Replaces the fee calculator, for tests; call before Populate.
    void SetEstimateFunction(velkor::swapfees::TradeFeeEstimateFunction estimate);

    // Lists the rows checked, unchecks those below their coin's minimum order, adds the totals
    // row and queues the fee estimate of `trade` for the side `operation` (1 buy, 2 sell).
    // Nothing for an empty list or a wallet without an asset table.
    void Populate(int operation, const velkor::core::trades::TradePtr& trade, const std::vector<OptimizationRow>& rows);
    void SetText(const QString& text);
    // Shows or hides the separator and the totals row.
    void SetBreakdownVisible(bool visible);
    // Cuts the dialog off from the estimate and makes the worker delete the dialog once it has
    // ended; the dialog must not be deleted otherwise afterwards. Answers whether it had been
    // stopped before.
    bool StopFeeWorker();
    // The rows checked, in list order, with their current fee texts.
    std::vector<OptimizationRow> GetSelectedOrders() const;

    // The row widgets, in list order, and the totals row (null before Populate).
    std::vector<OrderOptimizationItem*> GetItems() const;
    OrderOptimizationItem* GetTotalsItem() const { return totals_item_; }

public Q_SLOTS:
    void OnItemSelectionChanged();
    void OnClosePushButtonClicked();
    void OnSendPushButtonClicked();
    void OnCancelPushButtonClicked();
    // Applies an estimate: the 10 % and minimum checks and the dollar fee of every row.
    void OnTradeFeeReceived(const velkor::core::swaps::FeeCalculator::Result& fee_result,
                            const float100_t& total_fee_in_usd);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct FeeJob {
        int32_t operation = 0;
        velkor::core::trades::TradePtr trade;
    };

    void BuildForm();
    void RetranslateUi();
    void StartFeeWorker();
    void RunFeeWorker();
    void UpdateTotals();
    // The "- Order size less than minimal allowed." check of one row.
    bool IsBelowMinimum(const OrderOptimizationItem& item) const;

    velkor::core::wallet::Wallet* wallet_;
    velkor::swapfees::TradeFeeEstimateFunction estimate_;
    std::thread worker_;
    std::deque<FeeJob> jobs_;
    std::mutex queue_mutex_;
    std::condition_variable queue_wake_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> delete_when_stopped_{false};
    // Set once an estimate has been applied: until then the totals row shows no dollar sums.
    bool fees_known_ = false;

    QWidget* central_widget_ = nullptr;
    QLabel* title_label_ = nullptr;
    QPushButton* close_push_button_ = nullptr;
    QLabel* text_label_ = nullptr;
    QLabel* breakdown_label_ = nullptr;
    QLabel* fills_label_ = nullptr;
    QLabel* fee_label_ = nullptr;
    QVBoxLayout* orders_layout_ = nullptr;
    QFrame* orders_total_frame_ = nullptr;
    QHBoxLayout* orders_total_layout_ = nullptr;
    QPushButton* send_push_button_ = nullptr;
    QPushButton* cancel_push_button_ = nullptr;
    OrderOptimizationItem* totals_item_ = nullptr;
};

}  // namespace velkor::widgets
