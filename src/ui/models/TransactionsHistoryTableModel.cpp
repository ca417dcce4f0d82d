/*
 * Shows the wallet's transactions as a table without headers, filled from the database at the
 * start and by the accounts' history signals afterwards. Both feeds meet in OnHistoryUpdated,
 * which merges items by transaction hash, brings the row count in line, sorts the rows and
 * announces the change. rows_ holds the data, while countedRows_ is the number the views have been
 * told; the two differ while an update runs, so reads go through GetTransaction, which checks
 * against rows_. data() tries the shared style first and then answers by column.
 */
#include "ui/models/TransactionsHistoryTableModel.h"

#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/CoinIcons.h"
#include "core/coins/Coins.h"
#include "core/database/IVelkorDatabase.h"
#include "ui/models/TableFont.h"
#include "ui/widgets/IconImage.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace velkor::models {

namespace {

// The style every cell shares; none for the other roles.
QVariant TransactionStyleData(int row, int column, int role) {
    // An invalid result, whether from a role not listed or from a cell without a value, tells
    // data() to go on to the column's own answer.
    switch (role) {
        case Qt::FontRole:
            return TableFont(400);
        case Qt::TextAlignmentRole:
            return column == TransactionsHistoryTableModel::kCoinColumn ? int(Qt::AlignHCenter | Qt::AlignVCenter)
                                                                        : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return row % 2 == 0 ? QVariant(QBrush(QColor(57, 60, 67), Qt::SolidPattern)) : QVariant();
        case Qt::ForegroundRole:
            return QBrush(QColor(255, 255, 255), Qt::SolidPattern);
        case Qt::SizeHintRole:
            // These two columns hold just an icon, smaller than the coin's; the text columns give
            // no hint and leave their size to the view.
            if (column == TransactionsHistoryTableModel::kDirectionColumn ||
                column == TransactionsHistoryTableModel::kMinedColumn) {
                return QSize(15, 15);
            }
            return column == TransactionsHistoryTableModel::kCoinColumn ? QVariant(QSize(20, 20)) : QVariant();
        default:
            return {};
    }
}

// A transaction this wallet sent that moves no value of the coin: on an Ethereum chain, a call of
// a swap's contract (a token contract's creation, a redeem or refund of tokens) that pays only
// its gas. It is no payment of nothing.
bool IsValuelessCall(const core::TxHistoryItem& row, const core::coins::Coin* coin) {
    // Direction 1 is the sending side. An empty amount has to be ruled out here, because all_of is
    // true for an empty range and would make a missing amount look like zero.
    if (row.direction != 1 || coin == nullptr || coin->coin_type != core::coins::CoinType::Ethereum ||
        row.amount.empty()) {
        return false;
    }
    // The amount is a decimal text and is judged by its characters: 0.000 passes, while 0.010
    // fails at its 1.
    return std::all_of(row.amount.begin(), row.amount.end(), [](char c) { return c == '0' || c == '.'; });
}

}  // namespace

TransactionsHistoryTableModel::TransactionsHistoryTableModel(core::wallet::Wallet* wallet, QObject* parent)
    : QAbstractTableModel(parent), wallet_(wallet) {
    // Queued signals copy their argument through Qt's meta types, so the history type must be
    // registered before the first one is delivered.
    core::RegisterAddressHistoryMetaType();
    if (wallet_ != nullptr) {
        // Queued: the accounts announce their history from their worker threads.
        for (core::accounts::IAccount* account : wallet_->GetAccounts()) {
            connect(account, &core::accounts::IAccount::HistoryUpdated, this,
                    &TransactionsHistoryTableModel::OnHistoryUpdated, Qt::QueuedConnection);
        }
    }
    // The load waits for the event loop, so it runs after construction, with the account
    // connections already in place.
    QTimer::singleShot(0, this, &TransactionsHistoryTableModel::LoadFromDatabase);
}

// Gives the announced count, not rows_.size(): between a change of rows_ and its announcement the
// views must still see the old number.
int TransactionsHistoryTableModel::rowCount(const QModelIndex& parent) const {
    // A table: cells have no children of their own.
    return parent.isValid() ? 0 : countedRows_;
}

int TransactionsHistoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// An invalid value for each role also suppresses the section numbers that Qt's base class would
// show.
QVariant TransactionsHistoryTableModel::headerData(int, Qt::Orientation, int) const {
    return {};
}

// Announces rows rather than creating them: OnHistoryUpdated has already filled rows_ and calls
// this to bring countedRows_ after it. The end of the range is inclusive, so 3 rows at 7 are
// announced as 7 to 9. The count must be above 0, which the caller sees to.
bool TransactionsHistoryTableModel::insertRows(int row, int count, const QModelIndex&) {
    beginInsertRows(QModelIndex(), row, row + count - 1);
    countedRows_ += count;
    endInsertRows();
    return true;
}

// The counterpart for shrinking, called after the items have left rows_. A view that asks for a
// vanished row in the meantime gets an invalid value, because GetTransaction finds none.
bool TransactionsHistoryTableModel::removeRows(int row, int count, const QModelIndex&) {
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    countedRows_ -= count;
    endRemoveRows();
    return true;
}

void TransactionsHistoryTableModel::LoadFromDatabase() {
    if (wallet_ == nullptr) {
        return;
    }
    std::shared_ptr<core::database::IVelkorDatabase> database;
    // An exception is treated like a null database, so it does not escape into the event loop that
    // runs this method.
    try {
        database = wallet_->GetDatabase();
    } catch (const std::exception&) {
        database.reset();
    }
    if (!database) {
        VLOG_ERROR(velkor::log::Database) << "Failed to get an instance of the database class";
        return;
    }
    std::optional<core::AddressHistory> stored;
    if (!database->GetAllTxHistory(stored)) {
        VLOG_ERROR(velkor::log::Database) << "Failed to load all transaction history for model!";
        return;
    }
    if (stored) {
        // A direct call, since this already runs in the model's thread. Stored items pass through
        // the same merge as live ones, so a transaction reported before the load is not listed
        // twice.
        OnHistoryUpdated(std::move(*stored));
    }
}

void TransactionsHistoryTableModel::OnHistoryUpdated(core::AddressHistory new_history) {
    // A reload drops the rows and ignores the items sent with it. The steps below then empty the
    // table for the views, and the load queued here fills it again from the database.
    if (new_history.reload != 0) {
        rows_.clear();
        QTimer::singleShot(0, this, &TransactionsHistoryTableModel::LoadFromDatabase);
    } else {
        for (core::TxHistoryItem& item : new_history.items) {
            const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const core::TxHistoryItem& row) {
                return row.tx_hash == item.tx_hash;
            });
            // The hash is the identity: a later report replaces the whole item, for instance when
            // an unmined transaction has gained its timestamp.
            if (found != rows_.end()) {
                *found = std::move(item);
            } else {
                rows_.append(std::move(item));
            }
        }
    }

    // Positive when the views know of more rows than exist, negative when they know of fewer. With
    // 7 announced and 10 held it is -3, and rows 7 to 9 are inserted.
    const int difference = countedRows_ - static_cast<int>(rows_.size());
    if (difference > 0) {
        // Rows are taken off the end, whichever items really went, because the views are told
        // below to read all remaining cells again. With 10 announced and 7 held, rows 7 to 9 go.
        removeRows(rowCount() - difference, difference);
    } else if (difference < 0) {
        insertRows(rowCount(), -difference);
    }

    // Unmined transactions first, in the order they came; then the mined ones, newest first.
    QList<core::TxHistoryItem> ordered;
    ordered.reserve(rows_.size());
    std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(ordered),
                 [](const core::TxHistoryItem& row) { return row.timestamp == 0; });
    // Marks where the mined part begins, so the sort leaves the unmined part in its order.
    const qsizetype unmined = ordered.size();
    std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(ordered),
                 [](const core::TxHistoryItem& row) { return row.timestamp != 0; });
    // The sort is stable, so transactions with equal timestamps keep their order from one update
    // to the next instead of changing places.
    std::stable_sort(ordered.begin() + unmined, ordered.end(),
                     [](const core::TxHistoryItem& a, const core::TxHistoryItem& b) { return a.timestamp > b.timestamp; });
    rows_ = std::move(ordered);

    // An empty table has no cell to name; its views learnt of the emptying by the removal.
    if (rowCount() > 0) {
        // The sort may have moved any row, so the whole table is announced as changed and not just
        // the rows added at the end.
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1), {});
    }
}

// Returns a copy, so the caller's item stays good when an update replaces rows_.
std::optional<core::TxHistoryItem> TransactionsHistoryTableModel::GetTransaction(int row) const {
    if (row < 0 || row >= rows_.size()) {
        return std::nullopt;
    }
    return rows_.at(row);
}

QString TransactionsHistoryTableModel::AddressText(const core::TxHistoryItem& item) {
    // Picks the other side of the transfer: the senders for direction 0, the recipients for
    // direction 1. A missing list or another direction leaves this null and gives an empty text.
    const std::optional<std::vector<std::string>>* source = nullptr;
    if (item.direction == 0 && item.from) {
        source = &item.from;
    } else if (item.direction == 1 && item.to) {
        source = &item.to;
    }
    if (source == nullptr) {
        return {};
    }
    QStringList kept;
    for (const std::string& address : **source) {
        const QString text = QString::fromStdString(address);
        // An address named several times is kept once, at its first place: A, B, A comes out as
        // A,B.
        if (!kept.contains(text)) {
            kept.append(text);
        }
    }
    QString joined;
    for (const QString& address : kept) {
        if (!joined.isEmpty() && !joined.endsWith(' ')) {
            joined += ',';
        }
        joined += address;
    }
    return joined;
}

QVariant TransactionsHistoryTableModel::data(const QModelIndex& index, int role) const {
    // The coin lookups below use the wallet and its coin list without a further test, so both must
    // be there.
    if (wallet_ == nullptr || !wallet_->GetCoins() || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= kColumnCount) {
        return {};
    }
    const std::optional<core::TxHistoryItem> row = GetTransaction(index.row());
    if (!row) {
        return {};
    }
    if (const QVariant style = TransactionStyleData(index.row(), index.column(), role); style.isValid()) {
        return style;
    }
    // A lambda, so the lookup runs just for the columns that need the coin. The result may be
    // null, and each use below allows for that.
    const auto coin = [&] { return wallet_->GetCoins()->FindByUid(row->coin_uid); };
    switch (index.column()) {
        case kDirectionColumn:
            if (role == Qt::DecorationRole) {
                // The temporary pointer from coin() lives to the end of the full expression, so
                // the raw pointer stays good during the call. A null coin does not count as a
                // valueless call and gets the ordinary icon.
                if (IsValuelessCall(*row, coin().get())) {
                    return {};
                }
                // One icon per file, so its drawing at a size is made once, not at every paint of
                // every row.
                return velkor::widgets::SharedIcon(row->direction == 0
                                                       ? QStringLiteral(":/res/svg/ui/plus.svg")
                                                       : QStringLiteral(":/res/svg/ui/minus.svg"));
            }
            return {};
        case kCoinColumn:
            if (role == Qt::DecorationRole) {
                if (const auto found = coin()) {
                    return velkor::widgets::SharedIcon(
                        QString::fromStdString(core::coins::GetCoinIconPath(found)));
                }
            }
            return {};
        case kAmountColumn:
            if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
                if (const auto found = coin()) {
                    if (IsValuelessCall(*row, found.get())) {
                        // The cell has room for a short label; the tooltip carries the explanation
                        // with the coin's code.
                        return role == Qt::DisplayRole
                                   ? tr("Swap contract call")
                                   : tr("A call of a swap's contract: it moves no %1, only its network fee is paid.")
                                         .arg(QString::fromStdString(found->code));
                    }
                    // The two-argument arg() fills both places in one pass, so a percent sign
                    // inside the first text is not taken for a place to fill.
                    return QStringLiteral("%1 %2").arg(QString::fromStdString(row->amount),
                                                       QString::fromStdString(found->code));
                }
            }
            return {};
        case kAddressColumn:
            if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
                return AddressText(*row);
            }
            return {};
        case kDateColumn:
            if (role == Qt::DisplayRole) {
                // Zero marks an unmined transaction, as in the sort; a negative value is caught
                // too, instead of showing a date before 1970.
                if (row->timestamp < 1) {
                    return tr("Not mined");
                }
                return QDateTime::fromSecsSinceEpoch(row->timestamp).toString("dd.MM.yyyy hh:mm");
            }
            return {};
        case kMinedColumn:
            if (role == Qt::DecorationRole) {
                // The flag follows the item's mined field, not the timestamp that the date column
                // goes by.
                return velkor::widgets::SharedIcon(row->mined ? QStringLiteral(":/res/svg/ui/green-flag.svg")
                                                             : QStringLiteral(":/res/svg/ui/red-flag.svg"));
            }
            return {};
        default:
            return {};
    }
}

// Gathers a cell's values as name and text pairs: kind 1 carries the transaction id and the
// address texts, kind 0 the amount.
std::optional<TransactionsHistoryTableModel::TransactionMetaData> TransactionsHistoryTableModel::GetMetaData(
    const QModelIndex& index, bool addresses) const {
    const std::optional<core::TxHistoryItem> row = GetTransaction(index.row());
    TransactionMetaData meta;
    if (addresses) {
        // The text comes through data() for the index's own column, so a column without display
        // text, such as the icon columns, ends in nullopt.
        const QVariant display = data(index, Qt::DisplayRole);
        if (!display.isValid() || !display.canConvert<QString>()) {
            return std::nullopt;
        }
        meta.kind = 1;
        if (row) {
            meta.items.emplace_back(QStringLiteral("txid"), QString::fromStdString(row->tx_hash));
        }
        for (const QString& part : display.toString().split(' ')) {
            meta.items.emplace_back(QStringLiteral("address"), part.trimmed());
        }
        return meta;
    }
    meta.kind = 0;
    // If the row does not exist, the result still goes back with kind 0 and no items, so callers
    // must allow for an empty list.
    if (row) {
        meta.items.emplace_back(QStringLiteral("amount"), QString::fromStdString(row->amount));
    }
    return meta;
}

}  // namespace velkor::models

#include "moc_TransactionsHistoryTableModel.cpp"
