/*
 * Presents the steps of one source row as a three-column table by reading them through a custom
 * role on every call and keeping only their number. Signals from the source lead to a recount,
 * which announces added or removed rows and then has the views read the cells again. The first
 * count waits for the event loop, so a new model reports no rows until then. Because the number is
 * stored and the steps are not, the two can differ for a moment, and cell reads check against
 * both.
 */
#include "ui/models/SwapLogsTableModel.h"

#include "ui/models/SwapTexts.h"
#include "ui/models/SwapsTableModel.h"
#include "ui/models/TableFont.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace velkor::models {

namespace {

using Logs = std::vector<SwapsTableModel::SwapLog>;

// Gives an empty list when the row lies outside the source or the role yields no step list, so
// callers need no check of their own for either case.
Logs ReadLogs(const QAbstractItemModel* source, int row) {
    const QModelIndex cell = source->index(row, 0);
    if (!cell.isValid()) {
        return {};
    }
    const QVariant value = cell.data(SwapsTableModel::SwapLogsRole);
    return value.canConvert<Logs>() ? value.value<Logs>() : Logs();
}

QColor Grey() {
    return {178, 178, 192, 255};
}

// States 0 and 2 share the grey of unknown states, so a step in state 2 differs from them only by
// its flag.
QColor TextColor(int state) {
    switch (state) {
        case 1:
            return {255, 255, 255, 255};
        case 3:
            return {232, 50, 50, 255};
        default:
            return Grey();
    }
}

QString FlagResource(int state) {
    switch (state) {
        case 0:
            return QStringLiteral(":/res/svg/ui/gray-flag.svg");
        case 1:
            return QStringLiteral(":/res/svg/ui/white-flag.svg");
        case 2:
            return QStringLiteral(":/res/svg/ui/green-flag.svg");
        case 3:
            return QStringLiteral(":/res/svg/ui/red-flag.svg");
        default:
            return {};
    }
}

}  // namespace

SwapLogsTableModel::SwapLogsTableModel(QAbstractItemModel* source, int sourceRow, QObject* parent)
    : QAbstractTableModel(parent), source_(source), sourceRow_(sourceRow) {
    if (source_ != nullptr) {
        connect(source_, &QAbstractItemModel::dataChanged, this, &SwapLogsTableModel::OnModelDataChanged);
        // A source that inserts or removes rows at their own place moves other swaps onto this
        // row without a change of data: the steps are counted again for those too.
        connect(source_, &QAbstractItemModel::rowsInserted, this, [this] { Recount(true); });
        connect(source_, &QAbstractItemModel::rowsRemoved, this, [this] { Recount(true); });
        connect(source_, &QAbstractItemModel::rowsMoved, this, [this] { Recount(true); });
        connect(source_, &QAbstractItemModel::modelReset, this, [this] { Recount(true); });
        connect(source_, &QAbstractItemModel::layoutChanged, this, [this] { Recount(true); });
    }
    // Tied to this model as context, so the call is dropped if the model is destroyed first. A
    // source destroyed in the meantime makes the count return early.
    QTimer::singleShot(0, this, [this] { Recount(false); });
}

int SwapLogsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : countedRows_;
}

int SwapLogsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

void SwapLogsTableModel::OnModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                            const QList<int>&) {
    if (source_ == nullptr || !topLeft.isValid() || !bottomRight.isValid() || sourceRow_ < topLeft.row() ||
        sourceRow_ > bottomRight.row()) {
        return;
    }
    // A range that covers the source row is enough: neither its columns nor the roles are looked
    // at.
    Recount(false);
}

void SwapLogsTableModel::Recount(bool rowMayShowAnotherSwap) {
    if (source_ == nullptr) {
        return;
    }
    const int n = static_cast<int>(ReadLogs(source_, sourceRow_).size());
    const int c = countedRows_;
    if (n > c) {
        // Rows are announced at the end although the newest step appears on top. Going from 2 to 3
        // steps inserts row 2, and the refresh below then moves all contents down by one.
        beginInsertRows(QModelIndex(), c, n - 1);
        countedRows_ = n;
        endInsertRows();
    } else if (n < c) {
        // Going from 5 steps to 3 removes rows 3 to 4. The stored number must change between the
        // begin and end calls, since views read the row count by it.
        beginRemoveRows(QModelIndex(), n, c - 1);
        countedRows_ = n;
        endRemoveRows();
    }
    // With the newest step on row 0 every row's content moves when a step comes; a source row that
    // now shows another swap may hold as many steps as the one before.
    if ((n != c || rowMayShowAnotherSwap) && countedRows_ > 0) {
        Q_EMIT dataChanged(index(0, 0), index(countedRows_ - 1, columnCount() - 1), {});
    }
}

QVariant SwapLogsTableModel::data(const QModelIndex& index, int role) const {
    if (source_ == nullptr || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const Logs logs = ReadLogs(source_, sourceRow_);
    const int n = static_cast<int>(logs.size());
    // The source may already hold fewer steps than were last counted. Without this check the
    // subscript below would go negative before its cast.
    if (index.row() >= n) {
        return {};
    }
    // Steps are stored oldest first: with 3 steps, row 0 reads element 2 and row 2 reads element
    // 0.
    const SwapsTableModel::SwapLog& step = logs[static_cast<size_t>(n - 1 - index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::FontRole:
            return TableFont(400);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return QBrush(column == kTextColumn ? TextColor(step.state) : Grey());
        case Qt::SizeHintRole:
            return column == kFlagColumn ? QVariant(QSize(15, 15)) : QVariant();
        case Qt::DisplayRole:
            if (column == kTimeColumn) {
                // The timestamp is in milliseconds and appears in local time, on a 24-hour clock
                // since the format has no AM/PM part.
                return QDateTime::fromMSecsSinceEpoch(step.timestamp).toString("dd.MM.yyyy - hh:mm:ss");
            }
            if (column == kTextColumn) {
                return SwapTexts::LogLine(step.log);
            }
            return {};
        case Qt::DecorationRole:
            // A state without a flag gives an empty path, and the cell then gets no icon.
            if (column == kFlagColumn && !FlagResource(step.state).isEmpty()) {
                return QIcon(FlagResource(step.state));
            }
            return {};
        default:
            return {};
    }
}

QVariant SwapLogsTableModel::headerData(int, Qt::Orientation, int) const {
    return {};
}

Qt::ItemFlags SwapLogsTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled;
}

}  // namespace velkor::models

#include "moc_SwapLogsTableModel.cpp"
