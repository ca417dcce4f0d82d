#pragma once

// The wallet's atomic swaps as a table: one row per stored swap record, newest first. The model
// loads the stored swaps once, on its own one-thread pool, and then follows every change the
// swap processor reports. Its kind, fixed at construction, selects the swaps it lists. Views learn
// of each row inserted or removed at its own place.

#include "app/utils/ThreadPool.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapRoadMap.h"

#include <QAbstractTableModel>
#include <QMetaType>
#include <QSize>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::core::currencies {
struct CurrencyPair;
}
namespace velkor::core::trades {
class ITrade;
}

namespace velkor::models {

class SwapsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Which swaps the model lists.
    static constexpr int kAllSwaps = 0;
    static constexpr int kSwapsInProgress = 1;
    static constexpr int kFinishedSwaps = 2;

    // Roles answered for every column of a row.
    enum Role {
        SwapIdRole = Qt::UserRole,  // QString
        SwapLogsRole,               // std::vector<SwapLog>, oldest first
        RowFlagRole,                // bool kept for the views
        RowSizeRole,                // QSize kept for the views
        RoadMapRole,                // SwapRoadMap, a deep copy
    };

    // One step of a swap's log as the views show it.
    struct SwapLog {
        int state = 0;  // 0 to 3; anything else reads as 0
        int64_t timestamp = 0;  // milliseconds since the epoch
        std::string log;
        std::vector<std::pair<std::string, std::string>> meta_data;
    };

    // One row.
    struct ModelData {
        int64_t creation_timestamp = 0;  // milliseconds since the epoch; the sort key
        std::string swap_id;
        std::shared_ptr<velkor::core::trades::ITrade> trade;
        std::string from_coin_uid;
        std::string to_coin_uid;
        std::string status_text;
        std::vector<SwapLog> logs;
        velkor::core::swaps::SwapRoadMap road_map;
        QSize row_size;  // set by the views through setData; invalid in a new row
        bool row_flag = false;
    };

    // `wallet` is not owned; `kind` is one of the constants above (any other lists nothing).
    SwapsTableModel(velkor::core::wallet::Wallet* wallet, int kind, QObject* parent = nullptr);
    // Waits for a load still running.
    ~SwapsTableModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Refused: the rows are the swaps.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // The stored swaps that the load found, from the pool thread.
    void CoinSwapsUpdated(std::vector<velkor::core::swaps::coinswap::CoinSwap> swaps);

private Q_SLOTS:
    void OnCoinSwapUpdated(velkor::core::swaps::coinswap::CoinSwap swap);
    void OnCoinSwapsUpdated(std::vector<velkor::core::swaps::coinswap::CoinSwap> swaps);

private:
    void LoadFromDatabase();
    std::shared_ptr<ModelData> MakeModelData(const velkor::core::swaps::coinswap::CoinSwap& swap) const;
    bool Accepts(const velkor::core::swaps::coinswap::CoinSwap& swap) const;
    std::vector<std::shared_ptr<ModelData>>::iterator FindRow(const std::string& swapId);
    // Adds, replaces or removes the swap's row as the model's kind takes it.
    void Apply(const velkor::core::swaps::coinswap::CoinSwap& swap);
    std::shared_ptr<velkor::core::currencies::CurrencyPair> FindCurrencyPair(const std::string& alpha,
                                                                            const std::string& beta) const;
    QVariant DisplayText(const ModelData& row, int column) const;

    thread_pool pool_{1};
    velkor::core::wallet::Wallet* wallet_;
    std::vector<std::shared_ptr<ModelData>> rows_;  // newest first
    int kind_;
    mutable std::map<std::string, std::shared_ptr<velkor::core::currencies::CurrencyPair>> pair_cache_;
};

}  // namespace velkor::models

Q_DECLARE_METATYPE(std::vector<velkor::models::SwapsTableModel::SwapLog>)
