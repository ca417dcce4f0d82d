#pragma once

// The steps of one swap, newest first: the step table of a swap card. The model keeps no copy of
// the steps; it reads them from a fixed row of a swap table model on every call and only counts
// them, to tell its views when steps came or went.

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace velkor::models {

class SwapLogsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kTimeColumn = 0;
    static constexpr int kTextColumn = 1;
    static constexpr int kFlagColumn = 2;

    // `source` (not owned, may be null) must outlive the model; `sourceRow` is fixed for its life.
    SwapLogsTableModel(QAbstractItemModel* source, int sourceRow, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // No header texts.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private Q_SLOTS:
    void OnModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles = QList<int>());

private:
    // Brings the announced rows in line with the steps the source row holds now, and tells the
    // views to read every row again when the count changed or the row may hold another swap.
    void Recount(bool rowMayShowAnotherSwap);

    // Guarded: a view may drop and delete the swap list before this model's first count runs.
    QPointer<QAbstractItemModel> source_;
    int sourceRow_;
    int countedRows_ = 0;
};

}  // namespace velkor::models
