#pragma once

// A list of this client's orders, oldest first. Mode 0 follows the order service's own orders and
// ends each row with a "Cancel" button column; mode 1 lists orders handed in by the caller, each
// with a check box in its first column.

#include "core/orders/OrderPtr.h"

#include <QAbstractTableModel>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::core::currencies {
struct CurrencyPair;
}
namespace velkor::core::orders {
struct OrderAsset;
}

namespace velkor::models {

class OrdersTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kActiveOrdersMode = 0;
    static constexpr int kSelectionMode = 1;
    static constexpr int kCancelColumn = 7;

    // `wallet` is not owned. In mode 0 the model reloads on every change of the order service's own
    // orders; in mode 1 it changes only through SetOrders and SetChecked.
    OrdersTableModel(velkor::core::wallet::Wallet* wallet, int mode, int sortOrder, QObject* parent = nullptr);
    ~OrdersTableModel() override;

    // Replaces the rows by `orders`, each with the `checked` state.
    void SetOrders(const velkor::core::orders::Orders& orders, bool checked);
    // The order of `row`; empty when the row is out of range.
    velkor::core::orders::OrderPtr GetOrder(size_t row) const;
    // The check state of the index's row; false for an invalid index or a row out of range.
    bool IsChecked(const QModelIndex& index) const;
    // Stores the check state of the index's row and announces the row; nothing for a bad index.
    void SetChecked(const QModelIndex& index, bool checked);
    // The pair of the two assets' coins, cached; empty when the wallet has no such pair.
    std::shared_ptr<velkor::core::currencies::CurrencyPair> FindCurrencyPair(
        const velkor::core::orders::OrderAsset& alpha, const velkor::core::orders::OrderAsset& beta) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Rows change only with the list they show (SetOrders, the reload): both refuse.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public Q_SLOTS:
    // Reloads the rows from the order service's own orders.
    void OnOrdersListChanged();

private:
    struct Row {
        velkor::core::orders::OrderPtr order;
        bool checked = false;
    };

    // Sorts the new rows, brings the announced row count to their number and refreshes the cells.
    void ApplyRows(std::vector<Row> rows);
    bool IsValidRow(const QModelIndex& index) const;
    QVariant CellText(const Row& row, int column) const;

    velkor::core::wallet::Wallet* wallet_;
    int mode_;
    int sort_order_;
    std::vector<Row> rows_;
    int row_count_ = 0;
    mutable std::map<std::string, std::shared_ptr<velkor::core::currencies::CurrencyPair>> pair_cache_;
};

}  // namespace velkor::models
