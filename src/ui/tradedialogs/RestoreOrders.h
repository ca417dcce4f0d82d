#pragma once

#include "app/utils/ThreadPool.h"
#include "core/orders/OrderPtr.h"

#include <QDialog>

class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::models {
class OrdersTableModel;
}

namespace velkor::widgets {

// Offers the orders this client had placed before the last exit, all checked. REINSTATE places
// the checked ones again and removes the saved rows of the list; CANCEL removes every saved row
// and places nothing. The database and order-service work runs on the dialog's own thread after
// the dialog has closed; the dialog then deletes itself.
class RestoreOrders : public QDialog {
    Q_OBJECT

public:
    // `wallet` is not owned; `orders` are the saved orders.
    RestoreOrders(velkor::core::wallet::Wallet* wallet, velkor::core::orders::Orders orders,
                  QWidget* parent = nullptr);
    // Waits for the queued work before anything it uses goes.
    ~RestoreOrders() override;

    velkor::models::OrdersTableModel* GetModel() const { return model_; }

public Q_SLOTS:
    void OnRestorePushButtonClicked();
    void OnCancelPushButtonClicked();
    // A click on any cell of a row toggles the row.
    void OnOrdersTableViewClicked(const QModelIndex& index);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The checked rows' orders and the unchecked rows' ids, in model order.
    void SplitRows(velkor::core::orders::Orders& reinstate, std::vector<std::string>& discard) const;
    void ReinstateOrders();
    void DeleteSavedOrders();
    void RetranslateUi();

    thread_pool task_pool_{1};
    velkor::core::wallet::Wallet* wallet_;
    velkor::core::orders::Orders saved_orders_;
    velkor::models::OrdersTableModel* model_ = nullptr;
    QLabel* label_ = nullptr;
    QTableView* orders_table_view_ = nullptr;
    QPushButton* restore_push_button_ = nullptr;
    QPushButton* cancel_push_button_ = nullptr;
};

}  // namespace velkor::widgets
