#pragma once

// The main window's history page: tab buttons over a transactions log and a notifications log.
// The transactions log lists every account's transactions and lets the user copy a row's amount,
// addresses or id by a click or a context menu; the notifications log lists what the program told
// the user while the window lives. Each log shows an empty-state text until its model has rows.

#include <QModelIndex>
#include <QPoint>
#include <QWidget>

namespace Ui {
class HistoryPageWidget;
}
namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::models {
class NotificationsTableModel;
class TransactionsHistoryTableModel;
}  // namespace velkor::models

class HistoryPageWidget : public QWidget {
    Q_OBJECT

public:
    // `wallet` is not owned and must outlive the page. The notifications log shows `collected`
    // (not owned) when given, which may hold rows already: the window keeps a log collecting from
    // its start and builds this page only when it is first opened. Without one the page makes its
    // own, which collects from now on.
    HistoryPageWidget(velkor::core::wallet::Wallet* wallet, QWidget* parent = nullptr,
                      velkor::models::NotificationsTableModel* collected = nullptr);
    ~HistoryPageWidget() override;

    velkor::models::TransactionsHistoryTableModel* TransactionsModel() const { return transactionsModel_; }
    velkor::models::NotificationsTableModel* NotificationsModel() const { return notificationsModel_; }

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void OnTransactionsHistoryModelDataChanged();
    void OnNotificationsTableModelDataChanged();
    void OnTransactionsTableViewCellClicked(Qt::MouseButton button, QModelIndex index);
    void OnTransactionsTableViewCustomContextMenuRequested(QPoint pos);
    void OnTransactionsTableViewActionTriggered();

private:
    // Puts `text` on the clipboard and confirms it to the user.
    static void CopyToClipboard(const QString& text);

    Ui::HistoryPageWidget* ui;
    velkor::models::TransactionsHistoryTableModel* transactionsModel_;
    velkor::models::NotificationsTableModel* notificationsModel_;
};
