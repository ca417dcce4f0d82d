/*
 * Shows orders as table rows, either following the order service or holding a list handed in by
 * the caller. In the active orders mode the service's change signal leads to OnOrdersListChanged;
 * otherwise rows come through SetOrders. Both build a fresh row list and pass it to ApplyRows,
 * which sorts it, swaps it in and tells the views, keeping rows_ and row_count_ in step. Cells are
 * formatted on each query from the order itself, with precisions taken from its currency pair,
 * which is looked up once and then cached.
 */
#include "ui/models/OrdersTableModel.h"

#include "app/utils/DecimalUtils.h"
#include "app/wallet/Wallet.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/IOrder.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "core/trades/ITrade.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QSize>

#include <algorithm>

namespace velkor::models {

namespace {

// Handed out as a string under DecorationRole, so whatever draws the cancel column has to read it
// as a style sheet and not as an icon.
const char* const kCancelButtonStyle =
    "QPushButton {color: rgba(255, 255, 255, 255);background-color: qlineargradient(spread:pad, x1:0, y1:0, "
    "x2:0, y2:1, stop:0 #F24747, stop:1 #E12222);border-radius: 2px;}QPushButton:hover {color: rgba(255, 255, "
    "255, 255);background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 #F24747, stop:1 "
    "#D12222);border: 1 px solid rgba(255, 255, 255, 100);border-radius: 2px;border-width: 1px;border-style: "
    "solid;border-color: rgba(255, 255, 255, 100);}QPushButton:pressed {color: rgba(255, 255, 255, "
    "255);background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 #E24747, stop:1 "
    "#C12222);border-radius: 2px;padding-top: 1px;padding-left: 1px;}";

// As the constructor's size is in points, setPixelSize has the last word and fixes the height in
// pixels.
QFont OrdersFont(int pixels, int weight) {
    QFont font("RobotoMono-Regular", pixels, weight, false);
    font.setPixelSize(pixels);
    return font;
}

// A negative precision counts as 0.
QString Trimmed(const float100_t& value, int digits) {
    return QString::fromStdString(utils::DecimalToString(value, std::max(0, digits), true));
}

// Cells and headers both take their alignment from here, so a heading stays in line with its
// column. Only column 6 depends on the mode.
int Alignment(int column, int mode) {
    switch (column) {
        case 1:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case 6:
            return (mode == OrdersTableModel::kSelectionMode ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
        case 3:
        case 4:
        case 5:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// No orders are loaded here: the table is empty until the service signals a change,
// OnOrdersListChanged is called directly or SetOrders hands in a list.
OrdersTableModel::OrdersTableModel(core::wallet::Wallet* wallet, int mode, int sortOrder, QObject* parent)
    : QAbstractTableModel(parent), wallet_(wallet), mode_(mode), sort_order_(sortOrder) {
    if (mode_ == kActiveOrdersMode && wallet_ && wallet_->GetOrderService()) {
        // The queued slot runs from this object's event loop, after the code that emitted the
        // signal has moved on. The signal's data is not needed, since the slot reads the service's
        // list afresh.
        connect(wallet_->GetOrderService(), &core::orderservice::IOrderServiceClient::OrdersListChanged, this,
                &OrdersTableModel::OnOrdersListChanged, Qt::QueuedConnection);
    }
}

OrdersTableModel::~OrdersTableModel() = default;

// Reloads the whole list rather than tracking single changes. Without a service the new list is
// empty, which clears the table.
void OrdersTableModel::OnOrdersListChanged() {
    const auto* service = wallet_ ? wallet_->GetOrderService() : nullptr;
    std::vector<Row> rows;
    if (service) {
        for (const auto& order : service->GetOrders()) {
            rows.push_back({order, false});
        }
    }
    ApplyRows(std::move(rows));
}

// All rows start with the same check state; marks set earlier through SetChecked are lost with the
// old rows.
void OrdersTableModel::SetOrders(const core::orders::Orders& orders, bool checked) {
    std::vector<Row> rows;
    for (const auto& order : orders) {
        rows.push_back({order, checked});
    }
    ApplyRows(std::move(rows));
}

// Takes a complete new list and turns the difference in length into one insert or remove at the
// end of the table, followed by a refresh of the rows that remain. Rows are matched by position,
// not by order, so a view's selection stays at its row number even if another order now stands
// there.
void OrdersTableModel::ApplyRows(std::vector<Row> rows) {
    // Null orders go first: the sort below and the cell code use the pointer without a check.
    std::erase_if(rows, [](const Row& row) { return !row.order; });
    // Oldest first. std::sort is not stable, so orders with equal timestamps may come in either
    // sequence.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.order->GetCreationTimestamp() < b.order->GetCreationTimestamp();
    });
    const int wanted = static_cast<int>(rows.size());
    int lastColumn = columnCount() - 1;
    if (wanted == row_count_) {
        rows_ = std::move(rows);
        // Here lastColumn becomes 8 - 2 = 6, the lot size, and the refresh below stops short of
        // the cancel column.
        if (mode_ == kActiveOrdersMode) {
            // The cancel buttons stay as they are when only the texts change.
            lastColumn = columnCount() - 2;
        }
    } else if (wanted < row_count_) {
        // Rows go before the announcement ends, so no view reads a row that has gone.
        const int surplus = row_count_ - wanted;
        // The tail is announced as removed, whichever orders went. From 5 rows to 3, rows 3 and 4
        // are removed, and the refresh below brings rows 0 to 2 up to date.
        beginRemoveRows(QModelIndex(), wanted, row_count_ - 1);
        rows_ = std::move(rows);
        row_count_ -= surplus;
        endRemoveRows();
    } else {
        const int missing = wanted - row_count_;
        // From 3 rows to 5, rows 3 and 4 are announced. List and count both change before
        // endInsertRows, when views start to read the new rows.
        beginInsertRows(QModelIndex(), row_count_, wanted - 1);
        rows_ = std::move(rows);
        row_count_ += missing;
        endInsertRows();
    }
    // An empty table has no last row to name, so nothing more is announced than the removal.
    if (row_count_ > 0) {
        Q_EMIT dataChanged(index(0, 0), index(row_count_ - 1, std::max(0, lastColumn)), {});
    }
}

// A row past the end gives null, so callers have to test the result.
core::orders::OrderPtr OrdersTableModel::GetOrder(size_t row) const {
    return row < rows_.size() ? rows_[row].order : nullptr;
}

// An index of another model, such as a proxy over this one, is refused and has to be mapped first.
// The row is held against both the announced count and the list itself, since ApplyRows changes
// them one after the other.
bool OrdersTableModel::IsValidRow(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && index.row() < row_count_ &&
           static_cast<size_t>(index.row()) < rows_.size() && index.column() < columnCount();
}

bool OrdersTableModel::IsChecked(const QModelIndex& index) const {
    return IsValidRow(index) && rows_[index.row()].checked;
}

void OrdersTableModel::SetChecked(const QModelIndex& index, bool checked) {
    if (!IsValidRow(index)) {
        return;
    }
    rows_[index.row()].checked = checked;
    // The whole row is refreshed, not just the check box. The parameter hides the index method,
    // hence this->index.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1), {});
}

std::shared_ptr<core::currencies::CurrencyPair> OrdersTableModel::FindCurrencyPair(
    const core::orders::OrderAsset& alpha, const core::orders::OrderAsset& beta) const {
    // The key keeps the direction: "a/b" and "b/a" are separate entries.
    const std::string key = alpha.coin_uid + "/" + beta.coin_uid;
    if (auto found = pair_cache_.find(key); found != pair_cache_.end()) {
        return found->second;
    }
    if (!wallet_ || !wallet_->GetCurrencyPairs()) {
        return nullptr;
    }
    auto pair = wallet_->GetCurrencyPairs()->Find(alpha.coin_uid, beta.coin_uid);
    // Only pairs that were found are remembered, so one that is missing now is looked up again at
    // the next query and shows once the wallet knows it.
    if (pair) {
        pair_cache_.emplace(key, pair);
    }
    return pair;
}

int OrdersTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : row_count_;
}

int OrdersTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    // The eighth column is the cancel button, which only the active orders have.
    return mode_ == kActiveOrdersMode ? 8 : 7;
}

Qt::ItemFlags OrdersTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Views let the user toggle a box only where this flag is set; it goes with the CheckStateRole
    // answer in data.
    if (mode_ == kSelectionMode && index.isValid() && index.column() == 0) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

// Gives an invalid variant, and so a blank cell, when a value cannot be formed. The order is not
// tested for null because ApplyRows drops such rows.
QVariant OrdersTableModel::CellText(const Row& row, int column) const {
    const core::orders::IOrder& order = *row.order;
    const auto& alpha = order.GetAlphaAsset();
    const auto& beta = order.GetBetaAsset();
    switch (column) {
        case 0:
            return QString::fromStdString(alpha.coin_code + "/" + beta.coin_code);
        case 1:
            if (order.GetOperation() == core::orders::OrderOperation::Buy) {
                // The spaces are part of the text that translations are looked up by, so changing
                // them here loses the translated word.
                return QObject::tr("      B      ");
            }
            if (order.GetOperation() == core::orders::OrderOperation::Sell) {
                return QObject::tr("      S      ");
            }
            return {};
        case 2:
            if (order.GetType() == core::orders::OrderType::Limit) {
                return tr("Limit");
            }
            if (order.GetType() == core::orders::OrderType::Floating) {
                return tr("Floating");
            }
            return {};
        case 3: {
            // Without the pair the number of decimals is unknown, so the price stays blank.
            const auto pair = FindCurrencyPair(alpha, beta);
            return pair ? QVariant(Trimmed(order.GetPrice(), pair->display_price_precision)) : QVariant();
        }
        case 4:
        case 5: {
            const auto pair = FindCurrencyPair(alpha, beta);
            const auto& asset = column == 4 ? alpha : beta;
            // Each amount also needs its own coin to be known to the wallet: alpha's for column 4,
            // beta's for column 5. One of the two cells can be filled while the other is blank.
            if (!pair || !wallet_ || !wallet_->GetCoins() || !wallet_->GetCoins()->FindByUid(asset.coin_uid)) {
                return {};
            }
            if (column == 4) {
                // Current and total amount share one cell and one precision; column 5 shows beta's
                // current amount alone, with the pair's total precision.
                return Trimmed(alpha.current_amount, pair->display_amount_precision) + "/" +
                       Trimmed(alpha.total_amount, pair->display_amount_precision);
            }
            return Trimmed(beta.current_amount, pair->display_total_precision);
        }
        case 6:
            // Needs no pair, so the lot size shows even when price and amounts are blank.
            return QString::fromStdString(utils::ToString(alpha.lot_size));
        case kCancelColumn:
            return tr("Cancel");
        default:
            return {};
    }
}

QVariant OrdersTableModel::data(const QModelIndex& index, int role) const {
    if (!IsValidRow(index)) {
        return {};
    }
    const int column = index.column();
    const Row& row = rows_[index.row()];
    // This column is answered apart because its roles carry other types than usual: DecorationRole
    // and BackgroundRole give style sheet strings where the other columns give nothing and a
    // brush.
    if (column == kCancelColumn) {
        switch (role) {
            case Qt::DisplayRole:
                return CellText(row, column);
            case Qt::DecorationRole:
                return QString(kCancelButtonStyle);
            case Qt::EditRole:
                return true;
            case Qt::ToolTipRole:
                return QString();
            case Qt::FontRole:
                return OrdersFont(11, 500);
            case Qt::BackgroundRole:
                // #393C43 is the same grey as QColor(57, 60, 67) in the other columns; both must
                // change together or the band breaks at the button.
                return index.row() % 2 == 0 ? QStringLiteral("QWidget {background-color: #393C43;}") : QString();
            case Qt::SizeHintRole:
                return QSize(90, 24);
            default:
                return {};
        }
    }
    switch (role) {
        case Qt::FontRole:
            return OrdersFont(12, 400);
        case Qt::TextAlignmentRole:
            return Alignment(column, mode_);
        case Qt::BackgroundRole:
            return index.row() % 2 == 0 ? QVariant(QBrush(QColor(57, 60, 67, 255))) : QVariant();
        case Qt::ForegroundRole:
            if (column == 0) {
                return QBrush(QColor(219, 189, 2, 255));
            }
            if (column == 1) {
                const auto operation = row.order->GetOperation();
                if (operation == core::orders::OrderOperation::Buy) {
                    return QBrush(QColor(22, 186, 102, 255));
                }
                if (operation == core::orders::OrderOperation::Sell) {
                    return QBrush(QColor(247, 79, 102, 255));
                }
                return {};
            }
            return QBrush(QColor(255, 255, 255, 255));
        case Qt::DisplayRole:
            return CellText(row, column);
        case Qt::CheckStateRole:
            // A valid check state makes a view draw a box, so every other cell has to answer with
            // an empty variant, not with Unchecked.
            if (column == 0 && mode_ == kSelectionMode) {
                return row.checked ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        default:
            return {};
    }
}

QVariant OrdersTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    switch (role) {
        case Qt::FontRole:
            return OrdersFont(12, 500);
        case Qt::TextAlignmentRole:
            return Alignment(section, mode_);
        case Qt::ForegroundRole:
            return QBrush(QColor(255, 255, 255, 255));
        case Qt::DisplayRole: {
            switch (section) {
                case 0:
                    return QObject::tr("Pair");
                case 1:
                    return QObject::tr("Side");
                case 2:
                    return QObject::tr("Type");
                case 3:
                    return QObject::tr("Price");
                case 4:
                    return QObject::tr("Amount");
                case 5:
                    return QObject::tr("Total");
                case 6:
                    return QObject::tr("Lot size");
                // The cancel column has no heading.
                default:
                    return {};
            }
        }
        default:
            return {};
    }
}

bool OrdersTableModel::insertRows(int row, int count, const QModelIndex& parent) {
    // Only the reload may change the rows: the rows and the count move together there. An outside
    // call would announce rows the list does not hold.
    return false;
}

// Refused like insertRows: rows leave only through ApplyRows, which shortens the list and the
// count together.
bool OrdersTableModel::removeRows(int row, int count, const QModelIndex& parent) {
    return false;
}

}  // namespace velkor::models

#include "moc_OrdersTableModel.cpp"
