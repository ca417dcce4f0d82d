/*
 * Turns swap records into table rows and keeps those rows in step with the database and the swap
 * processor. Stored records are read in the pool thread and handed over by a signal, while live
 * changes come from the processor. Both arrive through queued slots and end in Apply, so rows_
 * changes in the model's own thread and goes without a lock. Apply stores a row of values taken
 * from each accepted record, and data() answers from that row, asking the wallet just for coins
 * and currency pairs.
 */
#include "ui/models/SwapsTableModel.h"

#include "app/utils/DecimalUtils.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/database/IVelkorDatabase.h"
#include "core/orders/IOrder.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/trades/ITrade.h"
#include "ui/models/SwapTexts.h"
#include "ui/models/TableFont.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace velkor::models {

using velkor::core::swaps::coinswap::CoinSwap;

namespace {

// Four columns carry text (from, to, price, status); the fifth has neither a title nor a display
// text here.
constexpr int kColumns = 5;

// A common value that the swap keeps as a JSON text; empty when absent.
std::string CommonText(const CoinSwap& swap, const char* key) {
    // A value of another JSON type reads as absent, because get<std::string>() would throw on it.
    const std::optional<nlohmann::json> value = swap.GetCommonData(key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

void RegisterMetaTypesOnce() {
    // The initialiser of a function-local static runs once, however many models are built. Qt
    // copies the arguments of queued signals through their meta types, so these must be registered
    // before the constructor's connections deliver.
    static const bool registered = [] {
        velkor::core::swaps::coinswap::RegisterCoinSwapMetaTypes();
        qRegisterMetaType<std::vector<SwapsTableModel::SwapLog>>();
        return true;
    }();
    (void)registered;
}

}  // namespace

SwapsTableModel::SwapsTableModel(core::wallet::Wallet* wallet, int kind, QObject* parent)
    : QAbstractTableModel(parent), wallet_(wallet), kind_(kind) {
    RegisterMetaTypesOnce();
    // The signal is emitted in the pool thread; the queued connection carries the swaps over to
    // the model's thread, where rows may change and views may be told.
    connect(this, &SwapsTableModel::CoinSwapsUpdated, this, &SwapsTableModel::OnCoinSwapsUpdated,
            Qt::QueuedConnection);
    if (wallet_ != nullptr) {
        // With a processor of another type, or none, the cast gives null and the model shows just
        // what the load finds.
        if (auto* processor = dynamic_cast<core::swaps::coinswap::SwapProcessor*>(wallet_->GetSwapProcessor())) {
            connect(processor, &core::swaps::coinswap::SwapProcessor::CoinSwapUpdated, this,
                    &SwapsTableModel::OnCoinSwapUpdated, Qt::QueuedConnection);
        }
    }
    // A zero timer fires once the event loop runs, so the load starts after construction. The
    // processor is connected before that, so a change reported during the load is not missed.
    QTimer::singleShot(0, this, &SwapsTableModel::LoadFromDatabase);
}

SwapsTableModel::~SwapsTableModel() {
    // The load task uses wallet_ and emits through this, so it must have ended before the object
    // is taken apart. The wallet, too, has to outlive this wait.
    pool_.wait_for_tasks();
}

void SwapsTableModel::LoadFromDatabase() {
    if (wallet_ == nullptr) {
        return;
    }
    (void)pool_.submit([this] {
        // This runs in the pool thread: it reads the wallet and the database but must not touch
        // rows_, which belongs to the model's thread.
        const auto database = wallet_->GetDatabase();
        if (!database) {
            VLOG_ERROR(velkor::log::Database) << "Failed to get an instance of the database class";
            return;
        }
        std::optional<std::vector<CoinSwap>> swaps;
        if (!database->GetAllCoinSwaps(swaps, wallet_->GetClientUuid().toStdString(), std::nullopt)) {
            VLOG_ERROR(velkor::log::Database) << "Failed to load all coin swaps!";
        }
        // A failed call is logged but does not end the task: what counts is whether swaps was
        // filled. An empty optional emits nothing and leaves the rows as they are.
        if (swaps) {
            Q_EMIT CoinSwapsUpdated(std::move(*swaps));
        }
    });
}

// The answer can change during a swap's life: once it finishes, a kSwapsInProgress model turns it
// down and a kFinishedSwaps model takes it, so Apply removes the row from the one and inserts it
// in the other.
bool SwapsTableModel::Accepts(const CoinSwap& swap) const {
    switch (kind_) {
        case kAllSwaps:
            return true;
        case kSwapsInProgress:
            return !swap.IsSwapFinished();
        case kFinishedSwaps:
            return swap.IsSwapFinished();
        default:
            return false;
    }
}

// Takes out of the record what the views will ask for, so data() needs no swap record. The row
// flag and size start at their defaults; Apply carries the old ones over when it replaces a row.
std::shared_ptr<SwapsTableModel::ModelData> SwapsTableModel::MakeModelData(const CoinSwap& swap) const {
    auto row = std::make_shared<ModelData>();
    row->creation_timestamp = swap.GetCreationTimestamp();
    row->swap_id = swap.GetSwapId();
    row->trade = swap.GetTrade();
    row->from_coin_uid = CommonText(swap, "from-coin-uid");
    row->to_coin_uid = CommonText(swap, "to-coin-uid");
    row->status_text = swap.GetSwapStatusText().value_or(std::string());
    for (const auto& entry : swap.GetSwapLogs()) {
        SwapLog log;
        // States outside 0 to 3 become 0: 3 stays 3, while 4 and -1 both read as 0.
        log.state = entry.state >= 0 && entry.state <= 3 ? entry.state : 0;
        log.timestamp = entry.timestamp;
        log.log = entry.log;
        log.meta_data = entry.meta_data;
        row->logs.push_back(std::move(log));
    }
    // The record's road map shares its points with the swap's worker: the row keeps its own.
    row->road_map = swap.GetRoadMap().Clone();
    return row;
}

// A linear search, since the rows are ordered by time and not by id. The iterator holds until
// rows_ next changes and equals end() for an unlisted swap.
std::vector<std::shared_ptr<SwapsTableModel::ModelData>>::iterator SwapsTableModel::FindRow(
    const std::string& swapId) {
    return std::find_if(rows_.begin(), rows_.end(),
                        [&](const std::shared_ptr<ModelData>& row) { return row->swap_id == swapId; });
}

// Views learn of every row where it really comes or goes, so that no view ever holds a row that
// shows another swap than the model's row at its place; the rows stay ordered newest first.
void SwapsTableModel::Apply(const CoinSwap& swap) {
    const auto found = FindRow(swap.GetSwapId());
    // For an unlisted swap this equals rows_.size(), so it names a real row just where found is
    // not end().
    const int row = static_cast<int>(found - rows_.begin());
    if (!Accepts(swap)) {
        if (found != rows_.end()) {
            // Qt wants the views told before the row goes and again after it has gone; rowCount()
            // reads the vector directly, so the erase must lie between the two calls.
            beginRemoveRows(QModelIndex(), row, row);
            rows_.erase(found);
            endRemoveRows();
        }
        return;
    }
    std::shared_ptr<ModelData> data = MakeModelData(swap);
    if (found != rows_.end()) {
        // An updated row keeps its place and what the views stored in it.
        data->row_size = (*found)->row_size;
        data->row_flag = (*found)->row_flag;
        *found = std::move(data);
        // The empty role list means that every role may have changed, and the range spans the row
        // because all its cells come from the one record.
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {});
        return;
    }
    // The comparison is turned round for the descending order, so this finds the first row older
    // than the new one. With rows at 300, 200 and 100, a swap at 200 goes to position 2, behind
    // the one of equal time.
    const auto place = std::upper_bound(rows_.begin(), rows_.end(), data->creation_timestamp,
                                        [](int64_t timestamp, const std::shared_ptr<ModelData>& other) {
                                            return timestamp > other->creation_timestamp;
                                        });
    const int at = static_cast<int>(place - rows_.begin());
    beginInsertRows(QModelIndex(), at, at);
    rows_.insert(place, std::move(data));
    endInsertRows();
}

void SwapsTableModel::OnCoinSwapsUpdated(std::vector<CoinSwap> swaps) {
    // Applied one by one, so a stored swap that a live change has already listed replaces its row
    // instead of doubling it.
    for (const CoinSwap& swap : swaps) {
        Apply(swap);
    }
}

void SwapsTableModel::OnCoinSwapUpdated(CoinSwap swap) {
    Apply(swap);
}

QModelIndex SwapsTableModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

int SwapsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SwapsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

std::shared_ptr<core::currencies::CurrencyPair> SwapsTableModel::FindCurrencyPair(const std::string& alpha,
                                                                               const std::string& beta) const {
    // The order counts: A/B and B/A are separate entries.
    const std::string key = alpha + "/" + beta;
    if (const auto cached = pair_cache_.find(key); cached != pair_cache_.end()) {
        return cached->second;
    }
    const auto& pairs = wallet_->GetCurrencyPairs();
    if (!pairs) {
        return nullptr;
    }
    auto pair = pairs->Find(alpha, beta);
    // Misses are not cached, so a pair that enters the wallet's list later is found by a following
    // call. The cache is mutable because this lookup runs from the const data().
    if (pair) {
        pair_cache_.emplace(key, pair);
    }
    return pair;
}

// Relies on data() having checked wallet_ and the coin list, which are used here without a test. A
// row without a trade shows no text at all, not even its status.
QVariant SwapsTableModel::DisplayText(const ModelData& row, int column) const {
    if (!row.trade || column > 3) {
        return {};
    }
    // Answered before the pair lookup, so the status shows even when the wallet does not know the
    // currency pair.
    if (column == 3) {
        return SwapTexts::Progress(row.status_text);
    }
    const auto& alpha = row.trade->GetAlphaAsset();
    const auto& beta = row.trade->GetBetaAsset();
    const auto pair = FindCurrencyPair(alpha.coin_uid, beta.coin_uid);
    if (!pair) {
        return {};
    }
    if (column == 2) {
        const auto& maker = row.trade->GetMakerOrder();
        if (!maker) {
            return {};
        }
        // A negative precision is raised to 0 before the cast, since as unsigned it would become a
        // huge digit count.
        return QString::fromStdString(
            utils::DecimalToString(maker->GetPrice(), static_cast<unsigned>(std::max(0, pair->price_precision)), true));
    }
    const auto coin = wallet_->GetCoins()->FindByUid(column == 0 ? row.from_coin_uid : row.to_coin_uid);
    if (!coin) {
        return {};
    }
    float100_t amount;
    int digits = 0;
    // The trade is kept as alpha and beta, the columns as from and to; the coin's uid decides
    // which side's amount and precision apply. If from is beta, column 0 shows beta's total with
    // total_precision and column 1 alpha's with amount_precision.
    if (coin->coin_uid == alpha.coin_uid) {
        amount = alpha.total_amount;
        digits = pair->amount_precision;
    } else if (coin->coin_uid == beta.coin_uid) {
        amount = beta.total_amount;
        digits = pair->total_precision;
    } else {
        return {};
    }
    return QString::fromStdString(coin->coin_value.ToString(amount, std::max(0, digits)) + " " + coin->code);
}

QVariant SwapsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount() || wallet_ == nullptr ||
        !wallet_->GetCoins()) {
        return {};
    }
    const ModelData& row = *rows_[static_cast<size_t>(index.row())];
    switch (role) {
        case SwapIdRole:
            return QString::fromStdString(row.swap_id);
        case SwapLogsRole:
            return QVariant::fromValue(row.logs);
        case RowFlagRole:
            return row.row_flag;
        case RowSizeRole:
            return row.row_size;
        case RoadMapRole:
            return QVariant::fromValue(row.road_map.Clone());
        case Qt::FontRole:
            return TableFont(400);
        case Qt::TextAlignmentRole:
            // QVariant does not take the alignment flags directly, so they travel as an int.
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // Odd rows give an invalid value, which leaves them the view's own background and
            // makes the stripes.
            return index.row() % 2 == 0 ? QVariant(QBrush(QColor(57, 60, 67, 255))) : QVariant();
        case Qt::ForegroundRole:
            return QBrush(QColor(255, 255, 255, 255));
        case Qt::DisplayRole:
            return DisplayText(row, index.column());
        default:
            return {};
    }
}

bool SwapsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the two roles kept for the views can be written; the default EditRole is refused, so a
    // view cannot alter what the record says.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount() ||
        (role != RowFlagRole && role != RowSizeRole)) {
        return false;
    }
    ModelData& row = *rows_[static_cast<size_t>(index.row())];
    // Both values belong to the whole row, whichever column the index names, and last until Apply
    // removes the row.
    if (role == RowFlagRole) {
        row.row_flag = value.toBool();
    } else {
        row.row_size = value.toSize();
    }
    Q_EMIT dataChanged(index, index, {role});
    return true;
}

QVariant SwapsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    switch (role) {
        case Qt::FontRole:
            return TableFont(500);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return QBrush(QColor(255, 255, 255, 255));
        case Qt::DisplayRole:
            switch (section) {
                case 0:
                    return tr("From");
                case 1:
                    return tr("To");
                case 2:
                    return tr("Price");
                case 3:
                    return tr("Status");
                default:
                    return {};
            }
        default:
            return {};
    }
}

// The rows are the swaps: nothing else adds or takes any.
bool SwapsTableModel::insertRows(int, int, const QModelIndex&) {
    return false;
}

bool SwapsTableModel::removeRows(int, int, const QModelIndex&) {
    return false;
}

Qt::ItemFlags SwapsTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return Qt::NoItemFlags;
    }
    // The editable flag lets a view open a delegate's editor on the cell; text committed through
    // EditRole would still be refused by setData().
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

}  // namespace velkor::models

#include "moc_SwapsTableModel.cpp"
