#pragma once

// Finding a transaction in the history page's transactions log.

#include "ui/models/TransactionsHistoryTableModel.h"

#include <QString>

namespace velkor::test {

// The row of the transaction `hash` (letter case aside, as nodes write hex either way); -1 when
// the log does not list it.
inline int RowOfTransaction(const velkor::models::TransactionsHistoryTableModel& model, const QString& hash) {
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto item = model.GetTransaction(row);
        if (item && QString::fromStdString(item->tx_hash).compare(hash, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

// How many rows of the log name the transaction `hash` (letter case aside).
inline int CountRowsOfTransaction(const velkor::models::TransactionsHistoryTableModel& model, const QString& hash) {
    int count = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto item = model.GetTransaction(row);
        if (item && QString::fromStdString(item->tx_hash).compare(hash, Qt::CaseInsensitive) == 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace velkor::test
