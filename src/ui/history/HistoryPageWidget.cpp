/*
 * Shows a transactions log and a notifications log, each as a table that gives way to an empty
 * page while its model has no rows. The constructor wires everything: model signals lead to the
 * two DataChanged slots, which pick the page from the current row count, and the two buttons
 * switch between the logs. In the transactions table, a left click on an amount or address copies
 * it at once, while the context menu offers each value of the cell's metadata. Both ways end in
 * CopyToClipboard.
 */
#include "ui/history/HistoryPageWidget.h"

#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "ui/delegates/IconItemDelegate.h"
#include "ui/models/NotificationsTableModel.h"
#include "ui/models/TransactionsHistoryTableModel.h"
#include "ui/widgets/ElideMiddle.h"
#include "ui/widgets/StyleSheetFile.h"

#include "ui_HistoryPageWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>

using velkor::models::NotificationsTableModel;
using velkor::models::TransactionsHistoryTableModel;

namespace {

// Key of the dynamic property that carries the full value from a menu action to the slot that
// copies it.
const char* const kMetaData = "meta-data";

// The columns whose values can be copied.
bool IsCopyColumn(int column) {
    // Both the click and the context menu ask this first, so a column added here becomes active in
    // both.
    return column == TransactionsHistoryTableModel::kAmountColumn ||
           column == TransactionsHistoryTableModel::kAddressColumn;
}

}  // namespace

// A notifications model passed in keeps its own parent, so the page does not own it; with null,
// the page creates an empty one that is deleted with it. The transactions model is always the
// page's own.
HistoryPageWidget::HistoryPageWidget(velkor::core::wallet::Wallet* wallet, QWidget* parent,
                                     NotificationsTableModel* collected)
    : QWidget(parent),
      ui(new Ui::HistoryPageWidget),
      transactionsModel_(new TransactionsHistoryTableModel(wallet, this)),
      notificationsModel_(collected != nullptr ? collected : new NotificationsTableModel(this)) {
    // The sheet comes before the children, so each is styled once as it is first shown instead of
    // all of them again when it is set.
    setStyleSheet(velkor::widgets::StyleSheetFile("history-page"));
    ui->setupUi(this);
    ui->btnOrders->hide();

    // The slot takes no arguments and reads the row count itself, so it can serve both signals.
    // rowsRemoved arrives after the removal, when the count is already the new one. Inserted rows
    // alone do not switch the page; that takes a dataChanged.
    connect(transactionsModel_, &QAbstractItemModel::dataChanged, this,
            &HistoryPageWidget::OnTransactionsHistoryModelDataChanged);
    // A reload empties the log with a removal alone: the empty text comes back until it refills.
    connect(transactionsModel_, &QAbstractItemModel::rowsRemoved, this,
            &HistoryPageWidget::OnTransactionsHistoryModelDataChanged);
    connect(notificationsModel_, &QAbstractItemModel::dataChanged, this,
            &HistoryPageWidget::OnNotificationsTableModelDataChanged);

    auto* transactions = ui->TransactionsTableView;
    transactions->setModel(transactionsModel_);
    transactions->setFocusPolicy(Qt::NoFocus);
    for (int column : {TransactionsHistoryTableModel::kDirectionColumn, TransactionsHistoryTableModel::kCoinColumn,
                       TransactionsHistoryTableModel::kMinedColumn}) {
        // The view does not take ownership of a column delegate, so the page is made its parent.
        transactions->setItemDelegateForColumn(column, new IconItemDelegate(this));
    }
    // The header has sections only once the model is set, so the sizing has to follow setModel.
    // The address column takes the width the others leave; with the last section not stretched,
    // the mined column stays at 40.
    QHeaderView* header = transactions->horizontalHeader();
    header->resizeSection(TransactionsHistoryTableModel::kDirectionColumn, 30);
    header->resizeSection(TransactionsHistoryTableModel::kCoinColumn, 40);
    header->setSectionResizeMode(TransactionsHistoryTableModel::kAmountColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(TransactionsHistoryTableModel::kAddressColumn, QHeaderView::Stretch);
    header->resizeSection(TransactionsHistoryTableModel::kDateColumn, 120);
    header->resizeSection(TransactionsHistoryTableModel::kMinedColumn, 40);
    header->setStretchLastSection(false);
    // Without this policy the view would not emit customContextMenuRequested.
    transactions->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(transactions, &QWidget::customContextMenuRequested, this,
            &HistoryPageWidget::OnTransactionsTableViewCustomContextMenuRequested);
    connect(transactions, &velkor::widgets::TransactionsLogTableView::CellClicked, this,
            &HistoryPageWidget::OnTransactionsTableViewCellClicked);

    auto* notifications = ui->NotificationsTableView;
    notifications->setModel(notificationsModel_);
    notifications->setFocusPolicy(Qt::NoFocus);
    notifications->setItemDelegateForColumn(NotificationsTableModel::kArrowColumn, new IconItemDelegate(this));
    QHeaderView* notificationsHeader = notifications->horizontalHeader();
    notificationsHeader->resizeSection(NotificationsTableModel::kArrowColumn, 40);
    notificationsHeader->setSectionResizeMode(NotificationsTableModel::kTypeColumn, QHeaderView::ResizeToContents);
    notificationsHeader->setSectionResizeMode(NotificationsTableModel::kTimeColumn, QHeaderView::ResizeToContents);
    notificationsHeader->setSectionResizeMode(NotificationsTableModel::kMessageColumn, QHeaderView::Stretch);
    notificationsHeader->setStretchLastSection(false);

    // The buttons rely on the page order in the form: index 1 is the transactions log, index 2 the
    // notifications log.
    connect(ui->btnTransactions, &QPushButton::clicked, this, [this] { ui->stackedWidget->setCurrentIndex(1); });
    connect(ui->btnNotifications, &QPushButton::clicked, this, [this] { ui->stackedWidget->setCurrentIndex(2); });
    // What the log collected before the page existed.
    if (notificationsModel_->rowCount() > 0) {
        OnNotificationsTableModelDataChanged();
    }
}

HistoryPageWidget::~HistoryPageWidget() {
    delete ui;
}

void HistoryPageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Resets the texts set in the form; the models are not touched here.
        ui->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}

void HistoryPageWidget::OnTransactionsHistoryModelDataChanged() {
    // With 0 rows the empty page is shown; with 3 rows the code goes on to the table.
    if (transactionsModel_->rowCount() <= 0) {
        ui->transactions_log_stacked_widget->setCurrentWidget(ui->empty_transactions_log_page);
        return;
    }
    // Shown again, so that the table lays out the rows it now has.
    ui->TransactionsTableView->hide();
    ui->TransactionsTableView->show();
    ui->transactions_log_stacked_widget->setCurrentWidget(ui->transactions_log_page);
}

void HistoryPageWidget::OnNotificationsTableModelDataChanged() {
    if (notificationsModel_->rowCount() <= 0) {
        ui->notifications_log_stacked_widget->setCurrentWidget(ui->empty_notifications_log_page);
        return;
    }
    ui->NotificationsTableView->hide();
    ui->NotificationsTableView->show();
    ui->notifications_log_stacked_widget->setCurrentWidget(ui->notifications_log_page);
}

void HistoryPageWidget::CopyToClipboard(const QString& text) {
    // Replaces what the clipboard held, then posts a notice to the user.
    QApplication::clipboard()->setText(text);
    Informer::Post(2, QObject::tr("Copied to clipboard"));
}

void HistoryPageWidget::OnTransactionsTableViewCellClicked(Qt::MouseButton button, QModelIndex index) {
    if (button != Qt::LeftButton || !index.isValid() || !IsCopyColumn(index.column())) {
        return;
    }
    // The second argument is true for the address column and false for the amount column, the only
    // two that get this far.
    const auto meta = transactionsModel_->GetMetaData(
        index, index.column() == TransactionsHistoryTableModel::kAddressColumn);
    if (!meta) {
        return;
    }
    // Copies the first entry with one of the two keys and stops. With the entries "label" and
    // "address", the first is skipped and the address value is copied; with neither key present,
    // nothing happens.
    for (const auto& [key, value] : meta->items) {
        if (key == QLatin1String("address") || key == QLatin1String("amount")) {
            CopyToClipboard(value);
            VLOG_INFO(velkor::log::Main) << "Copy to clipboard: " << QApplication::clipboard()->text().toStdString();
            return;
        }
    }
}

void HistoryPageWidget::OnTransactionsTableViewCustomContextMenuRequested(QPoint pos) {
    auto* view = ui->TransactionsTableView;
    // The position is in viewport coordinates, which indexAt expects; the same position is mapped
    // through the viewport to place the menu below.
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid() || !IsCopyColumn(index.column())) {
        return;
    }
    const auto meta = transactionsModel_->GetMetaData(
        index, index.column() == TransactionsHistoryTableModel::kAddressColumn);
    if (!meta || meta->items.empty()) {
        return;
    }
    // The menu lives on the stack and owns its actions, so they are gone when this method returns.
    // That is soon enough, as exec blocks until the menu closes and the chosen action's slot has
    // run by then.
    QMenu menu(view);
    menu.setObjectName("TransactionsContextMenu");
    for (const auto& [key, value] : meta->items) {
        // Only the visible text is shortened; the property below keeps the whole value for
        // copying. Passing both strings to one arg call keeps a "%2" inside the key from being
        // taken for a placeholder.
        auto* action = new QAction(
            QObject::tr("Copy %1: %2")
                .arg(key, velkor::widgets::ElideMiddle(value, QStringLiteral("..."), menu.fontMetrics(), 200)),
            &menu);
        action->setToolTip(value);
        action->setProperty(kMetaData, value);
        connect(action, &QAction::triggered, this, &HistoryPageWidget::OnTransactionsTableViewActionTriggered);
        menu.addAction(action);
    }
    menu.exec(view->viewport()->mapToGlobal(pos));
}

void HistoryPageWidget::OnTransactionsTableViewActionTriggered() {
    // sender() is set only while a signal is being delivered, so a direct call of this slot gets
    // null and copies nothing.
    const auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr) {
        return;
    }
    const QString text = action->property(kMetaData).toString();
    CopyToClipboard(text);
    VLOG_INFO(velkor::log::Main) << "Copy to clipboard: " << text.toStdString();
}

#include "moc_HistoryPageWidget.cpp"
