/*
 * Shows saved orders in a checkable table and turns the user's answer into order-service and
 * database calls. The constructor fills the table model, a click flips a check, and each button
 * queues one task on the one-thread pool, then schedules the dialog's deletion and closes it. The
 * tasks read the rows back from the model, not from saved_orders_, so the model has to live until
 * they end; the destructor sees to that. Closing the dialog in another way queues no task here and
 * leaves the saved rows as they are.
 */
#include "ui/tradedialogs/RestoreOrders.h"

#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "core/database/IVelkorDatabase.h"
#include "core/orders/IOrder.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "ui/models/OrdersTableModel.h"
#include "ui/tradedialogs/DialogStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace velkor::widgets {

RestoreOrders::RestoreOrders(velkor::core::wallet::Wallet* wallet, velkor::core::orders::Orders orders, QWidget* parent)
    : QDialog(parent), wallet_(wallet), saved_orders_(std::move(orders)) {
    setObjectName("RestoreOrders");
    setWindowTitle("Restore orders");
    resize(714, 504);
    QWidget* central = MakeDialogFrame(this);
    auto* grid = new QGridLayout(central);
    grid->setObjectName("gridLayout_2");
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setVerticalSpacing(15);
    label_ = new QLabel(central);
    label_->setObjectName("label");
    label_->setWordWrap(true);
    label_->setStyleSheet("color: #ffffff;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 500;");
    grid->addWidget(label_, 0, 0);
    orders_table_view_ = new QTableView(central);
    orders_table_view_->setObjectName("orders_table_view");
    orders_table_view_->setFocusPolicy(Qt::NoFocus);
    orders_table_view_->setShowGrid(false);
    orders_table_view_->setSelectionMode(QAbstractItemView::NoSelection);
    orders_table_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    orders_table_view_->verticalHeader()->hide();
    orders_table_view_->setStyleSheet(
        "QTableView {background-color: #2E3136; border: none; color: #ffffff;}"
        "QHeaderView::section {background-color: #2D3136; color: #ffffff; border: none; padding-left: 6px; "
        "padding-right: 6px;}");
    grid->addWidget(orders_table_view_, 1, 0);
    QHBoxLayout* buttons = MakeDialogButtonRow(central, "restore_push_button", "cancel_push_button", 130,
                                               restore_push_button_, cancel_push_button_);
    buttons->setObjectName("horizontalLayout");
    grid->addLayout(buttons, 2, 0);
    // Writes to label_ and both buttons, so it can only run once MakeDialogButtonRow has set the
    // two button pointers.
    RetranslateUi();

    model_ = new velkor::models::OrdersTableModel(wallet_, velkor::models::OrdersTableModel::kSelectionMode, 0, this);
    orders_table_view_->setModel(model_);
    // Resize modes are set per section and a header has sections only for the columns of its
    // model, so setModel has to come first.
    QHeaderView* header = orders_table_view_->horizontalHeader();
    header->setMinimumSectionSize(80);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // The second bound keeps the loop off sections that do not exist: with 5 columns it sets 1 to
    // 4, with 9 it stops at 6 and leaves the others at the header's default mode.
    for (int section = 1; section <= 6 && section < model_->columnCount(); ++section) {
        header->setSectionResizeMode(section, QHeaderView::ResizeToContents);
    }
    model_->SetOrders(saved_orders_, true);
    connect(restore_push_button_, &QPushButton::clicked, this, &RestoreOrders::OnRestorePushButtonClicked);
    connect(cancel_push_button_, &QPushButton::clicked, this, &RestoreOrders::OnCancelPushButtonClicked);
    connect(orders_table_view_, &QTableView::clicked, this, &RestoreOrders::OnOrdersTableViewClicked);
}

RestoreOrders::~RestoreOrders() {
    // The queued tasks capture this and use model_ and wallet_. The model is a child object that
    // the base class destructor deletes, so the wait has to happen here, and it blocks the thread
    // that deletes the dialog until the task is done.
    task_pool_.wait_for_tasks();
}

void RestoreOrders::RetranslateUi() {
    label_->setText(QCoreApplication::translate(
        "RestoreOrders", "Your previous orders are listed below. Would you like to reinstate any of them?"));
    restore_push_button_->setText(QCoreApplication::translate("RestoreOrders", "REINSTATE"));
    cancel_push_button_->setText(QCoreApplication::translate("RestoreOrders", "CANCEL"));
}

void RestoreOrders::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QDialog::changeEvent(event);
}

void RestoreOrders::OnOrdersTableViewClicked(const QModelIndex& index) {
    // The clicked index goes on with its own column, while SplitRows asks about column 0, so the
    // model has to keep one check per row for both to agree.
    model_->SetChecked(index, !model_->IsChecked(index));
}

void RestoreOrders::SplitRows(velkor::core::orders::Orders& reinstate, std::vector<std::string>& discard) const {
    for (int row = 0; row < model_->rowCount(); ++row) {
        const velkor::core::orders::OrderPtr order = model_->GetOrder(static_cast<size_t>(row));
        // A row without an order lands in neither list, so it is neither placed nor deleted.
        if (!order) {
            continue;
        }
        if (model_->IsChecked(model_->index(row, 0))) {
            reinstate.push_back(order);
        } else {
            discard.push_back(order->GetId());
        }
    }
}

// Runs on the pool thread. The service is asked first and the saved rows go afterwards, so a
// refusal loses no order. With rows A, B and C and only B unchecked, B is deleted in either case,
// while A and C are deleted only if AddOrders reported success.
void RestoreOrders::ReinstateOrders() {
    velkor::core::orders::Orders reinstate;
    std::vector<std::string> discard;
    SplitRows(reinstate, discard);
    auto* service = wallet_->GetOrderService();
    // The order service stores the reinstated orders anew under new ids.
    const bool added = service != nullptr && service->AddOrders(reinstate).second;
    const auto database = wallet_->GetDatabase();
    if (!database) {
        VLOG_ERROR(velkor::log::Main) << "Error creating database instance";
        return;
    }
    const std::string maker = wallet_->GetClientUuid().toStdString();
    // Unchecked orders go whether or not the service took the checked ones. A failure here is
    // logged and does not stop the clean-up of the reinstated orders below.
    if (!discard.empty() && !database->DeleteOrders(discard, maker)) {
        VLOG_ERROR(velkor::log::Main) << "Failed to delete orders";
    }
    // With nothing checked there are no old rows to remove, and returning here keeps a false
    // result for an empty list from being logged as a failed reinstatement.
    if (reinstate.empty()) {
        return;
    }
    // The saved rows are the only copy of orders the service did not take: they stay, to be
    // offered again at the next start.
    if (!added) {
        VLOG_ERROR(velkor::log::Main) << "Failed to reinstate orders; their saved copies are kept";
        return;
    }
    std::vector<std::string> oldIds;
    for (const auto& order : reinstate) {
        oldIds.push_back(order->GetId());
    }
    if (!database->DeleteOrders(oldIds, maker)) {
        VLOG_ERROR(velkor::log::Main) << "Failed to delete old orders";
    }
}

// Runs on the pool thread and takes every row that has an order, whatever its check says.
void RestoreOrders::DeleteSavedOrders() {
    std::vector<std::string> ids;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (const auto order = model_->GetOrder(static_cast<size_t>(row))) {
            ids.push_back(order->GetId());
        }
    }
    if (ids.empty()) {
        return;
    }
    const auto database = wallet_->GetDatabase();
    if (!database) {
        VLOG_ERROR(velkor::log::Main) << "Error creating database instance";
        return;
    }
    if (!database->DeleteOrders(ids, wallet_->GetClientUuid().toStdString())) {
        VLOG_ERROR(velkor::log::Main) << "Failed to delete orders";
    }
}

void RestoreOrders::OnRestorePushButtonClicked() {
    (void)task_pool_.submit([this] { ReinstateOrders(); });
    // The deletion waits until control is back in an event loop, so close() still works on a live
    // object. The dialog has to be created with new for this.
    deleteLater();
    close();
}

void RestoreOrders::OnCancelPushButtonClicked() {
    (void)task_pool_.submit([this] { DeleteSavedOrders(); });
    deleteLater();
    close();
}

}  // namespace velkor::widgets

#include "moc_RestoreOrders.cpp"
