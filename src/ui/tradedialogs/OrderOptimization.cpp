/*
 * Shows the rows of an order split with their fees and lets the user choose which to send.
 * Populate builds the row widgets on the GUI thread and queues a job; the worker takes it, runs
 * the estimate without holding the lock and posts the result back to the GUI thread, where
 * OnTradeFeeReceived updates the rows and UpdateTotals the sums. The queue and the estimate
 * function are shared under queue_mutex_, while the widgets and fees_known_ belong to the GUI
 * thread. The row widgets hold the state: totals and the selected orders are read back from them.
 */
#include "ui/tradedialogs/OrderOptimization.h"

#include "app/utils/DecimalUtils.h"
#include "app/wallet/Wallet.h"
#include "core/assets/Assets.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/orders/OrderAsset.h"
#include "ui/tradedialogs/DialogStyle.h"
#include "ui/widgets/OrderOptimizationItem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <boost/multiprecision/number.hpp>

#include <chrono>
#include <iostream>

namespace velkor::widgets {

namespace {

const char* const kFeeWarning = "- Onchain fees exceed 10% of this order.";
const char* const kMinimumWarning = "- Order size less than minimal allowed.";

// The decimal of a text; NaN for one that does not parse, so that every comparison with it fails.
float100_t Parse(const std::string& text) {
    try {
        return velkor::utils::ParseFloat100(text);
    } catch (...) {
        return std::numeric_limits<float100_t>::quiet_NaN();
    }
}

// A text that is no whole number counts as 0, so it adds nothing to a sum of fills.
int256_t ParseWhole(const std::string& text) {
    try {
        return int256_t(text);
    } catch (...) {
        return 0;
    }
}

bool IsNaN(const float100_t& value) {
    return boost::multiprecision::isnan(value);
}

std::string Dollars(const float100_t& value, unsigned digits) {
    return "$" + velkor::utils::DecimalToString(value, digits, true);
}

std::string FeeRange(const float100_t& one, const float100_t& all, unsigned digits) {
    return Dollars(one, digits) + " - " + Dollars(all, digits);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

}  // namespace

// BuildForm has to run before the connects, since it creates the buttons. The worker starts last,
// when the members it reads are set; it then idles until Populate queues a job.
OrderOptimization::OrderOptimization(velkor::core::wallet::Wallet* wallet, QWidget* parent)
    : QDialog(parent), wallet_(wallet), estimate_(velkor::swapfees::CalculatorEstimate(wallet)) {
    BuildForm();
    setModal(true);
    connect(close_push_button_, &QPushButton::clicked, this, &OrderOptimization::OnClosePushButtonClicked);
    connect(send_push_button_, &QPushButton::clicked, this, &OrderOptimization::OnSendPushButtonClicked);
    connect(cancel_push_button_, &QPushButton::clicked, this, &OrderOptimization::OnCancelPushButtonClicked);
    StartFeeWorker();
}

// Jobs not yet begun are dropped, but an estimate already running has to return before the join
// ends. The join must come before the members go, because the worker uses the mutex, the queue and
// the flags until its last step.
OrderOptimization::~OrderOptimization() {
    {
        std::lock_guard<std::mutex> guard(queue_mutex_);
        stop_ = true;
        jobs_.clear();
    }
    queue_wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void OrderOptimization::BuildForm() {
    setObjectName("OrderOptimization");
    setWindowTitle("Dialog");
    resize(500, 244);
    setMinimumWidth(500);
    central_widget_ = MakeDialogFrame(this);
    auto* grid = new QGridLayout(central_widget_);
    grid->setObjectName("gridLayout_2");
    grid->setContentsMargins(20, 10, 10, 20);
    grid->setVerticalSpacing(10);

    auto* titleRow = new QHBoxLayout();
    titleRow->setObjectName("horizontalLayout");
    title_label_ = MakeLabel(central_widget_, "label",
                             "color: #ffffff;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 500;");
    close_push_button_ = new QPushButton(central_widget_);
    close_push_button_->setObjectName("close_push_button");
    close_push_button_->setMinimumSize(30, 30);
    close_push_button_->setIcon(QIcon(":/res/svg/ui/close.svg"));
    close_push_button_->setFlat(true);
    close_push_button_->setStyleSheet("border: none; background: none;");
    titleRow->addWidget(title_label_, 1);
    titleRow->addWidget(close_push_button_);
    grid->addLayout(titleRow, 0, 0);

    text_label_ = MakeLabel(central_widget_, "text_label",
                            "color: #ffffff;\nfont-family: \"Roboto Mono\";\nfont-size: 14px;");
    text_label_->setMinimumHeight(30);
    text_label_->setWordWrap(true);
    grid->addWidget(text_label_, 1, 0);

    // The column heads line up with the row widgets' amount, fills and fee columns.
    auto* heads = new QHBoxLayout();
    heads->setObjectName("horizontalLayout_2");
    heads->setContentsMargins(51, 0, 25, 0);
    const char* headStyle = "color: #ACACAC;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;";
    breakdown_label_ = MakeLabel(central_widget_, "label_2", headStyle);
    fills_label_ = MakeLabel(central_widget_, "label_3", headStyle);
    fills_label_->setAlignment(Qt::AlignCenter);
    fee_label_ = MakeLabel(central_widget_, "label_4", headStyle);
    fee_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heads->addWidget(breakdown_label_, 1);
    heads->addWidget(fills_label_, 1);
    heads->addWidget(fee_label_, 1);
    grid->addLayout(heads, 2, 0);

    // The row and totals layouts stay empty here; Populate fills them. They are separate so that
    // GetItems, which walks orders_layout_, never counts the totals row as an order.
    orders_layout_ = new QVBoxLayout();
    orders_layout_->setObjectName("orders_layout");
    orders_layout_->setSpacing(6);
    grid->addLayout(orders_layout_, 3, 0);

    orders_total_frame_ = new QFrame(central_widget_);
    orders_total_frame_->setObjectName("orders_total_frame");
    orders_total_frame_->setFixedHeight(1);
    orders_total_frame_->setStyleSheet("background-color: rgb(100, 100, 100);");
    grid->addWidget(orders_total_frame_, 4, 0);
    orders_total_layout_ = new QHBoxLayout();
    orders_total_layout_->setObjectName("orders_total_layout");
    grid->addLayout(orders_total_layout_, 5, 0);

    QHBoxLayout* buttons = MakeDialogButtonRow(central_widget_, "send_push_button", "cancel_push_button", 150,
                                               send_push_button_, cancel_push_button_);
    buttons->setObjectName("horizontalLayout_3");
    // The expanding spacer takes up spare height, which keeps the buttons at the bottom when there
    // are few rows.
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);
    grid->addLayout(buttons, 7, 0);
    // Comes last because it sets texts on labels and buttons that must exist by then.
    RetranslateUi();
}

void OrderOptimization::RetranslateUi() {
    title_label_->setText(QCoreApplication::translate("OrderOptimization", "On-chain Order"));
    breakdown_label_->setText(QCoreApplication::translate("OrderOptimization", "Breakdown"));
    fills_label_->setText(QCoreApplication::translate("OrderOptimization", "Max Fills"));
    fee_label_->setText(QCoreApplication::translate("OrderOptimization", "Fee"));
    send_push_button_->setText(QCoreApplication::translate("OrderOptimization", "SEND"));
    cancel_push_button_->setText(QCoreApplication::translate("OrderOptimization", "CANCEL"));
}

// A language switch while the dialog is open renews its fixed texts; the event still goes on to
// QDialog.
void OrderOptimization::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QDialog::changeEvent(event);
}

void OrderOptimization::SetEstimateFunction(velkor::swapfees::TradeFeeEstimateFunction estimate) {
    // The worker copies the function under this same lock, so an estimate already running finishes
    // with its own copy and the new function serves the next job.
    std::lock_guard<std::mutex> guard(queue_mutex_);
    estimate_ = std::move(estimate);
}

// The asset table must exist; both callers check that first. A coin without an entry has no
// minimum to miss, and an amount equal to the minimum passes: with a minimum of 0.1, 0.1 is
// accepted and 0.09 is not.
bool OrderOptimization::IsBelowMinimum(const OrderOptimizationItem& item) const {
    const auto asset = wallet_->GetAssets()->FindByCoinUid(item.GetAssetCode());
    if (!asset) {
        return false;
    }
    // A text that is no number gives NaN, and NaN is never greater.
    return Parse(asset->min_amount) > Parse(item.GetAmount());
}

void OrderOptimization::Populate(int operation, const velkor::core::trades::TradePtr& trade,
                                 const std::vector<OptimizationRow>& rows) {
    if (rows.empty() || wallet_ == nullptr || !wallet_->GetAssets()) {
        return;
    }
    float100_t amountSum = 0;
    int256_t fillsSum = 0;
    for (const OptimizationRow& row : rows) {
        amountSum += Parse(row.amount);
        fillsSum += ParseWhole(row.fills);
        auto* item =
            new OrderOptimizationItem(row.coin_code, row.coin_uid, row.amount, row.lot_size, row.fills, row.fee,
                                      central_widget_);
        // Checked before the connect, so this first setting does not reach OnItemSelectionChanged.
        // A change signalled by the unchecking below finds no totals row on the first fill, and
        // UpdateTotals returns at once.
        item->SetSelected(true);
        connect(item, &OrderOptimizationItem::SelectionChanged, this, &OrderOptimization::OnItemSelectionChanged);
        if (IsBelowMinimum(*item)) {
            item->SetSelected(false);
            item->SetWarning(kMinimumWarning);
            item->SetWarningVisible(true);
        }
        orders_layout_->addWidget(item);
    }
    // Takes its coin from the first row, as the amounts are added up as one coin. It has no lot
    // size and no check box, and its fee stays "---" until an estimate has been applied.
    totals_item_ = new OrderOptimizationItem(rows.front().coin_code, rows.front().coin_uid,
                                             velkor::utils::ToString(amountSum), std::string(), fillsSum.str(), "---",
                                             central_widget_);
    totals_item_->setObjectName("orders_total_item");
    totals_item_->SetIndicatorVisible(false);
    orders_total_layout_->addWidget(totals_item_);
    send_push_button_->setFocus();
    {
        // Queued after the rows are built, so the result finds widgets to update. The lock is
        // released before the wake-up, so the worker need not wait for it.
        std::lock_guard<std::mutex> guard(queue_mutex_);
        jobs_.push_back(FeeJob{operation, trade});
    }
    queue_wake_.notify_all();
}

void OrderOptimization::SetText(const QString& text) {
    text_label_->setText(text);
}

// Walks the layout instead of using totals_item_, so it also works before Populate, when it
// reaches only the separator.
void OrderOptimization::SetBreakdownVisible(bool visible) {
    orders_total_frame_->setVisible(visible);
    for (int i = 0; i < orders_total_layout_->count(); ++i) {
        if (QWidget* widget = orders_total_layout_->itemAt(i)->widget()) {
            widget->setVisible(visible);
        }
    }
}

void OrderOptimization::StartFeeWorker() {
    worker_ = std::thread(&OrderOptimization::RunFeeWorker, this);
}

// Takes one job at a time until the stop flag is set. A failed or unusable estimate is dropped
// without notice, and the rows keep the fee texts they had.
void OrderOptimization::RunFeeWorker() {
    while (!stop_) {
        FeeJob job;
        velkor::swapfees::TradeFeeEstimateFunction estimate;
        {
            std::unique_lock<std::mutex> lock(queue_mutex_);
            // A short wait keeps the stop flag checked even without a wake-up.
            queue_wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_ || !jobs_.empty(); });
            // Both a timeout without work and a stop go back to the loop condition, which tells
            // them apart.
            if (stop_ || jobs_.empty()) {
                continue;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Copied so that the estimate, which may take long, runs outside the lock; otherwise
            // Populate and StopFeeWorker would block the GUI thread for as long as it lasts.
            estimate = estimate_;
        }
        const std::optional<velkor::swapfees::TradeFeeEstimate> fee = estimate ? estimate(job.trade, job.operation)
                                                                              : std::nullopt;
        // A dollar total that is not a finite amount is never shown.
        if (!fee || !velkor::swapfees::IsUsableUsd(fee->total_usd) || stop_) {
            continue;
        }
        const auto result = fee->result;
        const float100_t total = *fee->total_usd;
        // Widgets may be touched only on the GUI thread, so the result travels there by value
        // through the event queue. Qt drops the call if the dialog is gone by then, and the flag
        // is tested again because a stop can come between posting and running.
        QMetaObject::invokeMethod(
            this,
            [this, result, total] {
                if (!stop_) {
                    OnTradeFeeReceived(result, total);
                }
            },
            Qt::QueuedConnection);
    }
    // deleteLater only posts the deletion to the dialog's own thread. The destructor therefore
    // runs there and can join this thread, which could not join itself.
    if (delete_when_stopped_) {
        deleteLater();
    }
}

// Does not wait: it returns while an estimate may still be running. The first call answers false,
// a later one true.
bool OrderOptimization::StopFeeWorker() {
    bool wasStopped = false;
    {
        // Holding the lock keeps the flag from changing between the worker's test of it and its
        // sleep, so the wake-up is not lost.
        std::lock_guard<std::mutex> guard(queue_mutex_);
        // The deletion is asked for first: the worker reads it once it sees the stop.
        delete_when_stopped_ = true;
        wasStopped = stop_.exchange(true);
    }
    queue_wake_.notify_all();
    return wasStopped;
}

std::vector<OrderOptimizationItem*> OrderOptimization::GetItems() const {
    std::vector<OrderOptimizationItem*> items;
    for (int i = 0; i < orders_layout_->count(); ++i) {
        if (auto* item = qobject_cast<OrderOptimizationItem*>(orders_layout_->itemAt(i)->widget())) {
            items.push_back(item);
        }
    }
    return items;
}

// Works on every row, checked or not. It can uncheck a row but never checks one again, so a choice
// the user has already cleared stays cleared.
void OrderOptimization::OnTradeFeeReceived(const velkor::core::swaps::FeeCalculator::Result& fee_result,
                                           const float100_t& total_fee_in_usd) {
    if (wallet_ == nullptr || !wallet_->GetAssets()) {
        return;
    }
    // Set before the loop because unchecking a row may already lead to UpdateTotals, which shows
    // dollar sums only with this flag.
    fees_known_ = true;
    for (OrderOptimizationItem* item : GetItems()) {
        std::string warning;
        const auto append = [&warning](const char* line) {
            warning += (warning.empty() ? "" : "\n") + std::string(line);
        };
        const auto coinFee = fee_result.find(item->GetAssetCode());
        if (coinFee != fee_result.end()) {
            // Falls back to the wallet's coin table when the result carries no coin. With neither,
            // the fee cannot be converted to coin units and the 10% check is skipped for this row.
            velkor::core::coins::CoinPtr coin = coinFee->second.coin;
            if (!coin && wallet_->GetCoins()) {
                coin = wallet_->GetCoins()->FindByUid(item->GetAssetCode());
            }
            if (coin) {
                const float100_t fee = coin->coin_value.FromSmallestUnits(fee_result.GetCoinFee(item->GetAssetCode()));
                // The text "0.1" avoids the rounding error of a double. For an amount of 2 the
                // tenth is 0.2, so a fee of 0.2 already unchecks the row and 0.19 does not.
                const float100_t tenth = float100_t(Parse(item->GetAmount()) * float100_t("0.1"));
                if (!IsNaN(fee) && !IsNaN(tenth) && tenth <= fee) {
                    item->SetSelected(false);
                    append(kFeeWarning);
                }
            }
        }
        // Checked again although Populate did so, so that the warning text built here can name
        // both reasons, one per line.
        if (IsBelowMinimum(*item)) {
            item->SetSelected(false);
            append(kMinimumWarning);
        }
        // The estimate is for one fill, so every row gets the same figure; the number of fills
        // scales it below.
        item->SetFee(total_fee_in_usd);
        const float100_t fills = Parse(item->GetFills());
        // A single fill, or a count that is no number, shows one figure. More fills show a range
        // from one fill to all of them: a fee of 0.5 with 4 fills runs from 0.5 to 2.
        if (IsNaN(fills) || fills <= 1) {
            item->SetFeeText(Dollars(total_fee_in_usd, 2), Dollars(total_fee_in_usd, 18));
        } else {
            const float100_t all = float100_t(total_fee_in_usd * fills);
            item->SetFeeFiat(all);
            item->SetFeeText(FeeRange(total_fee_in_usd, all, 2), FeeRange(total_fee_in_usd, all, 18));
        }
        if (!warning.empty()) {
            item->SetWarning(warning);
            item->SetWarningVisible(true);
        }
    }
    // Runs once more after the loop, when every row has its new fee and check state.
    UpdateTotals();
}

// Adds up the checked rows only. The lower fee sum takes one fill of each row, the upper one all
// fills; a row without an all-fills fee adds its single fee to both. Two rows at 0.5, one with 4
// fills and one with 1, give 1 and 2.5.
void OrderOptimization::UpdateTotals() {
    if (totals_item_ == nullptr) {
        return;
    }
    float100_t amountSum = 0;
    int256_t fillsSum = 0;
    float100_t oneFillSum = 0;
    float100_t allFillsSum = 0;
    for (const OrderOptimizationItem* item : GetItems()) {
        if (!item->IsSelected()) {
            continue;
        }
        amountSum += Parse(item->GetAmount());
        fillsSum += ParseWhole(item->GetFills());
        if (item->GetFee()) {
            oneFillSum += *item->GetFee();
        }
        if (item->GetFeeFiat()) {
            allFillsSum += *item->GetFeeFiat();
        } else if (item->GetFee()) {
            allFillsSum += *item->GetFee();
        }
    }
    totals_item_->SetAmount(velkor::utils::ToString(amountSum));
    totals_item_->SetFills(fillsSum.str());
    // Before any estimate the fees are unknown, not zero.
    if (fees_known_) {
        totals_item_->SetFeeText(FeeRange(oneFillSum, allFillsSum, 2), FeeRange(oneFillSum, allFillsSum, 18));
    }
}

void OrderOptimization::OnItemSelectionChanged() {
    UpdateTotals();
}

void OrderOptimization::OnClosePushButtonClicked() {
    // QDialog treats closing a visible dialog as a rejection, so this ends like CANCEL.
    close();
}

void OrderOptimization::OnSendPushButtonClicked() {
    // The row widgets outlive the closing, so GetSelectedOrders can still be read afterwards, as
    // long as the dialog exists.
    accept();
}

void OrderOptimization::OnCancelPushButtonClicked() {
    reject();
}

std::vector<OptimizationRow> OrderOptimization::GetSelectedOrders() const {
    std::vector<OptimizationRow> rows;
    for (const OrderOptimizationItem* item : GetItems()) {
        if (item->IsSelected()) {
            // The values follow the field order of OptimizationRow, with GetExtra in the place of
            // the lot size. The fee text is the one shown at the moment, so it may still be "---".
            rows.push_back(OptimizationRow{item->GetCurrencyCode(), item->GetAssetCode(), item->GetAmount(),
                                           item->GetExtra(), item->GetFills(), item->GetFeeText()});
        }
    }
    return rows;
}

}  // namespace velkor::widgets

#include "moc_OrderOptimization.cpp"
