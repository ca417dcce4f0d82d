#pragma once

// One side of the selected pair's order book as a fixed window of 13 price levels. Each refresh
// hands the model a copy of the side table and it announces that every cell changed; it reads the
// 13 levels' values and texts once then, not on every repaint. Raw level values go to the painting
// delegate through user roles.

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>

#include <memory>
#include <vector>

namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::core::currencies {
struct CurrencyPair;
}
namespace velkor::core::orders {
class IOrderBookTable;
}

namespace velkor::models {

class OrderBookTableModel : public QAbstractTableModel {
public:
    // The levels shown once the model has been updated.
    static constexpr int kLevelRows = 13;

    // User roles read by the painting delegate.
    enum Role {
        SideRole = Qt::UserRole,  // 1 buy table, 2 sell table
        TotalRole,
        AmountRole,
        PriceRole,
        RelativeVolumeRole,
        MatchedAmountRole,
        ClientRole,
        CrossRole,
    };

    // `side` 1 shows the buy table (Total, Amount, Price, arrow), 2 the sell table (mirrored).
    // `wallet` is not owned.
    OrderBookTableModel(velkor::core::wallet::Wallet* wallet, int side, QObject* parent = nullptr);
    ~OrderBookTableModel() override;

    // Replaces the pair and the side table (either may be empty) and announces a change of every
    // cell; the first call also inserts the 13 rows.
    void Update(std::shared_ptr<velkor::core::currencies::CurrencyPair> pair,
                std::shared_ptr<velkor::core::orders::IOrderBookTable> table);
    // Decimals of the price column; takes effect with the next Update.
    void SetPricePrecision(int decimals) { price_decimals_ = decimals; }
    int GetSide() const { return side_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The row count is fixed once updated: both refuse and announce nothing.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    // What the cells of one level show, read from the level's row once per Update: views ask for
    // every role of every cell on each repaint.
    struct Level;
    void ReadLevels();

    // The column of the level's total, amount and price in this side's layout; -1 for the arrow.
    int ColumnKind(int column) const;
    int ArrowColumn() const { return side_ == 1 ? 3 : 0; }
    int PriceColumn() const { return side_ == 1 ? 2 : 1; }

    velkor::core::wallet::Wallet* wallet_;
    int side_;
    std::shared_ptr<velkor::core::currencies::CurrencyPair> pair_;
    std::shared_ptr<velkor::core::orders::IOrderBookTable> table_;
    int price_decimals_ = 0;
    int row_count_ = 0;
    std::vector<Level> levels_;  // the first kLevelRows rows of the table
    // Made once: views ask for them for every cell on each repaint, and an icon made per query
    // would render its image anew each time.
    QFont cell_font_;
    QFont header_font_;
    QIcon arrow_icon_;
};

}  // namespace velkor::models
