/*
 * Shows one side of an order book as a table whose row count is set once and then stays. Update
 * takes the pair and the side table, lets ReadLevels turn the table's JSON values into decimals
 * and ready texts in levels_, and then announces the change. From then on data answers from that
 * cache, so a changed precision or table shows only after another Update. The side decides column
 * order, alignment and price colour, and while there is no table both cells and headers answer
 * nothing.
 */
#include "ui/models/OrderBookTableModel.h"

#include "app/utils/DecimalUtils.h"
#include "core/currencies/CurrencyPair.h"
#include "core/orders/orderbook/IOrderBookTable.h"
#include "core/orders/orderbook/IOrderBookTableData.h"
#include "ui/models/Float100MetaType.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QIcon>

#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

namespace velkor::models {

namespace {

// The first three values index Level::values and Level::texts. kArrow is negative and has no slot
// there, so it must be ruled out before indexing.
enum ColumnKind { kTotal = 0, kAmount = 1, kPrice = 2, kArrow = -1 };

// The constructor takes its size in points; setPixelSize replaces it, so the text has a fixed
// height in pixels.
QFont MakeBookFont(int pixels, int weight) {
    QFont font("Roboto Mono", pixels, weight, false);
    font.setPixelSize(pixels);
    return font;
}

// The order matters twice: the first three keys follow ColumnKind, and all five follow the roles
// from TotalRole to MatchedAmountRole. RelativeVolumeRole - TotalRole is 3, which is "rvolume".
constexpr const char* kValueKeys[] = {"total", "amount", "price", "rvolume", "mamount"};

// A level value as a decimal; a missing or unreadable value gives nothing, and so does a value that
// is not finite, which must never reach a cell or the bar drawing.
std::optional<float100_t> ReadDecimal(const core::orders::IOrderBookTableData& row, const char* key) {
    const nlohmann::json& value = row.GetValue(key);
    // Only strings are parsed; a JSON number counts as missing.
    if (!value.is_string()) {
        return std::nullopt;
    }
    try {
        float100_t number = utils::ParseFloat100(value.get<std::string>());
        if (!boost::multiprecision::isfinite(number)) {
            return std::nullopt;
        }
        return number;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

struct OrderBookTableModel::Level {
    bool present = false;                 // the table has a row here
    std::optional<float100_t> values[5];  // in the order of kValueKeys
    // Both flags stay invalid when the row holds no boolean for them, so the reader can tell
    // "unknown" from false.
    QVariant client;
    QVariant cross;
    QString texts[3];  // of the total, amount and price columns; null when there is none
};

OrderBookTableModel::OrderBookTableModel(core::wallet::Wallet* wallet, int side, QObject* parent)
    : QAbstractTableModel(parent),
      wallet_(wallet),
      side_(side),
      cell_font_(MakeBookFont(12, 400)),
      header_font_(MakeBookFont(10, 500)),
      arrow_icon_(":/res/svg/ui/order-book-row-arrow.svg") {
    qRegisterMetaType<float100_t>("float100_t");
}

// Defined here because levels_ holds Level, which the header only declares; destroying the vector
// needs the full type.
OrderBookTableModel::~OrderBookTableModel() = default;

void OrderBookTableModel::Update(std::shared_ptr<core::currencies::CurrencyPair> pair,
                                 std::shared_ptr<core::orders::IOrderBookTable> table) {
    pair_ = std::move(pair);
    table_ = std::move(table);
    // Read before any announcement, because views may query cells as soon as they are told of new
    // rows or changed data.
    ReadLevels();
    if (row_count_ == 0) {
        // The count changes between the two announcements, so attached views never ask for rows
        // the model does not have.
        beginInsertRows(QModelIndex(), 0, kLevelRows - 1);
        row_count_ = kLevelRows;
        endInsertRows();
    }
    const QModelIndex first = index(0, 0);
    const QModelIndex last = index(std::max(0, rowCount() - 1), std::max(0, columnCount() - 1));
    Q_EMIT dataChanged(first, last, {});
}

void OrderBookTableModel::ReadLevels() {
    // Resetting all levels first, even for a null table, blanks the rows a shorter table no longer
    // fills. With 5 rows in the table, levels 5 to 12 are left not present.
    levels_.assign(kLevelRows, Level{});
    if (!table_) {
        return;
    }
    const auto& rows = table_->GetProcessedData();
    for (size_t i = 0; i < rows.size() && i < levels_.size(); ++i) {
        if (!rows[i]) {
            continue;
        }
        Level& level = levels_[i];
        level.present = true;
        for (size_t key = 0; key < std::size(kValueKeys); ++key) {
            level.values[key] = ReadDecimal(*rows[i], kValueKeys[key]);
        }
        const nlohmann::json& client = rows[i]->GetValue("client");
        const nlohmann::json& cross = rows[i]->GetValue("cross");
        level.client = client.is_boolean() ? QVariant(client.get<bool>()) : QVariant();
        level.cross = cross.is_boolean() ? QVariant(cross.get<bool>()) : QVariant();
        // Without a pair the total and amount precisions are unknown: the texts stay null and the
        // cells blank, while the raw values still reach the delegate through the user roles.
        if (!pair_) {
            continue;
        }
        // Indexed by ColumnKind. The price precision comes from SetPricePrecision and not from the
        // pair, so it has to be set before Update to count.
        const int digits[] = {pair_->display_total_precision, pair_->display_amount_precision, price_decimals_};
        for (int kind = kTotal; kind <= kPrice; ++kind) {
            if (level.values[kind]) {
                // A negative precision is raised to 0 before the cast, which would otherwise turn
                // -1 into a huge unsigned number.
                level.texts[kind] = QString::fromStdString(
                    utils::DecimalToString(*level.values[kind], static_cast<unsigned>(std::max(0, digits[kind])), false));
            }
        }
    }
}

int OrderBookTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : row_count_;
}

int OrderBookTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

// The column is not checked here; callers make sure it is 0 to 3. Column 1 is the amount in the
// buy table and the price in the sell table.
int OrderBookTableModel::ColumnKind(int column) const {
    static constexpr int kBuy[] = {kTotal, kAmount, kPrice, kArrow};
    static constexpr int kSell[] = {kArrow, kPrice, kAmount, kTotal};
    return side_ == 1 ? kBuy[column] : kSell[column];
}

QVariant OrderBookTableModel::data(const QModelIndex& index, int role) const {
    // After an Update with a null table the rows still exist, but their cells are empty.
    if (!table_ || !index.isValid() || index.model() != this || index.row() >= rowCount() ||
        index.column() >= columnCount()) {
        return {};
    }
    const bool hasLevel = static_cast<size_t>(index.row()) < levels_.size() && levels_[index.row()].present;
    const int kind = ColumnKind(index.column());

    if (role >= Qt::UserRole && role <= CrossRole) {
        // The side is known without a level, so it is answered for empty rows too.
        if (role == SideRole) {
            return side_;
        }
        if (!hasLevel) {
            return {};
        }
        const Level& level = levels_[index.row()];
        if (role == ClientRole || role == CrossRole) {
            return role == ClientRole ? level.client : level.cross;
        }
        // SideRole, ClientRole and CrossRole are dealt with above, so the difference is 0 to 4:
        // AmountRole gives values[1].
        const auto& value = level.values[role - TotalRole];
        return value ? QVariant::fromValue(*value) : QVariant();
    }

    switch (role) {
        case Qt::FontRole:
            return cell_font_;
        case Qt::TextAlignmentRole: {
            if (index.column() == ArrowColumn()) {
                return int(Qt::AlignHCenter | Qt::AlignVCenter);
            }
            return int((side_ == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        case Qt::BackgroundRole:
            return QColor(217, 217, 217, 25);
        case Qt::ForegroundRole:
            if (index.column() == PriceColumn()) {
                return QBrush(side_ == 1 ? QColor(95, 251, 81, 255) : QColor(255, 97, 97, 255));
            }
            return QBrush(QColor(255, 255, 255, 255));
        case Qt::DisplayRole: {
            // The arrow has to be caught here: its kind of -1 would index before the start of
            // texts.
            if (!hasLevel || kind == kArrow) {
                return {};
            }
            const QString& text = levels_[index.row()].texts[kind];
            return text.isNull() ? QVariant() : QVariant(text);
        }
        case Qt::DecorationRole:
            if (index.column() == ArrowColumn()) {
                return arrow_icon_;
            }
            return {};
        default:
            return {};
    }
}

QVariant OrderBookTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The section is checked before ColumnKind uses it as an array index.
    if (orientation != Qt::Horizontal || !table_ || section < 0 || section >= columnCount()) {
        return {};
    }
    switch (role) {
        case Qt::FontRole:
            return header_font_;
        case Qt::TextAlignmentRole:
            return int((side_ == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return QBrush(QColor(178, 178, 192, 255));
        case Qt::DisplayRole:
            switch (ColumnKind(section)) {
                case kTotal:
                    return QObject::tr("Total");
                case kAmount:
                    return QObject::tr("Amount");
                case kPrice:
                    return QObject::tr("Price");
                default:
                    return {};
            }
        default:
            return {};
    }
}

bool OrderBookTableModel::insertRows(int, int, const QModelIndex&) {
    // The window of levels is fixed: announcing rows that rowCount does not report would leave the
    // views with rows that do not exist.
    return false;
}

// Refused for the same reason as insertRows: row_count_ goes from 0 to kLevelRows once and does
// not shrink.
bool OrderBookTableModel::removeRows(int, int, const QModelIndex&) {
    return false;
}

}  // namespace velkor::models
