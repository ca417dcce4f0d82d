#pragma once

// The blockchain transactions of every account of the open wallet, one row per transaction id,
// unmined first and then newest first: the TRANSACTIONS log of the history page. The model loads
// the stored history once and then merges every history update the accounts announce. It also
// hands the page what the user may copy from a row.

#include "core/AddressHistory.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace velkor::core::wallet {
class Wallet;
}

namespace velkor::models {

class TransactionsHistoryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 6;
    static constexpr int kDirectionColumn = 0;
    static constexpr int kCoinColumn = 1;
    static constexpr int kAmountColumn = 2;
    static constexpr int kAddressColumn = 3;
    static constexpr int kDateColumn = 4;
    static constexpr int kMinedColumn = 5;

    // What a row offers for copying: kind 1 for the address column (the transaction id, then the
    // address text), kind 0 for the amount column (the bare amount). Keys are "txid", "address"
    // and "amount".
    struct TransactionMetaData {
        int kind = 0;
        std::vector<std::pair<QString, QString>> items;
    };

    // `wallet` is not owned and must outlive the model; its accounts at this moment are followed,
    // and the stored history is loaded once the event loop runs.
    explicit TransactionsHistoryTableModel(core::wallet::Wallet* wallet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // No header texts.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Announce rows at the end; the list itself changes only through updates.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The record of `row`; none outside the list.
    std::optional<core::TxHistoryItem> GetTransaction(int row) const;
    // The copyable values of the cell: addresses true for the address column, false for the
    // amount column; none when the address cell has no text to read.
    std::optional<TransactionMetaData> GetMetaData(const QModelIndex& index, bool addresses) const;
    // The address text of a record: its senders when received, its recipients when sent, each
    // once, joined by ",".
    static QString AddressText(const core::TxHistoryItem& item);

public Q_SLOTS:
    // Merges an account's update by transaction id; a reload drops every row and reads them again
    // from the store on the next turn of the event loop.
    void OnHistoryUpdated(velkor::core::AddressHistory new_history);
    // Merges every stored transaction; failures are logged and leave the rows as they were.
    void LoadFromDatabase();

private:
    core::wallet::Wallet* wallet_;
    QList<core::TxHistoryItem> rows_;
    int countedRows_ = 0;
};

}  // namespace velkor::models
