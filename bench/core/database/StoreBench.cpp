#include "core/AddressHistory.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/database/sql/RowCipher.h"
#include "core/database/sql/VelkorDatabase.h"
#include "core/identity/DatabaseSecret.h"
#include "core/orders/LimitOrder.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

namespace {

using velkor::core::AddressHistory;
using velkor::core::TxHistoryItem;
using velkor::core::database::DatabaseSettings;
using velkor::core::database::sql::VelkorDatabase;

// Qt's SQL drivers are plugins found through the application object.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_store";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// A fresh version-6 database file on disk, removed with the object.
struct DiskStore {
    DiskStore() {
        EnsureApplication();
        settings.name = QStringLiteral("quorvex-testnet.db");
        settings.SetDirectory(folder.path());
        settings.SetClientUuid(QUuid::createUuid());
        const std::vector<uint8_t> seed(64, 7);
        settings.SetDatabaseSecret(velkor::core::database::MakeDatabaseSecret(seed.data(), seed.size()));
        store = std::make_unique<VelkorDatabase>(settings);
        store->Open();
        store->CreateOrUpdate(std::nullopt);
    }
    // The file's connection is closed before its folder goes.
    ~DiskStore() { store->CloseConnections(); }
    QTemporaryDir folder;
    DatabaseSettings settings;
    std::unique_ptr<VelkorDatabase> store;
};

TxHistoryItem Item(int64_t n) {
    TxHistoryItem item;
    item.coin_uid = "1:44:0:1:1:1:0:0:BTC:0:0";
    item.tx_hash = "tx" + std::to_string(n);
    item.amount = "0.00015";
    item.direction = static_cast<int32_t>(n % 2);
    item.from = std::vector<std::string>{"tb1qsender", "tb1qother"};
    item.to = std::vector<std::string>{"tb1qreceiver"};
    item.timestamp = 1700000000 + n;
    item.mined = true;
    return item;
}

AddressHistory History(int64_t first, int64_t count) {
    AddressHistory history;
    for (int64_t n = first; n < first + count; ++n) {
        history.items.push_back(Item(n));
    }
    return history;
}

// One history row written with the single-row form on the file's kept connection: probe, insert
// or update, commit (full sync).
void BM_SingleRowUpsert(benchmark::State& state) {
    DiskStore disk;
    int64_t n = 0;
    for (auto _ : state) {
        if (!disk.store->AddOrUpdateTxHistory(Item(n++ % 100))) {
            state.SkipWithError("write failed");
        }
    }
}
BENCHMARK(BM_SingleRowUpsert)->Unit(benchmark::kMillisecond);

// One row read with the single-row form, as an observer reads the node it used last.
void BM_SingleRowRead(benchmark::State& state) {
    DiskStore disk;
    disk.store->SetUserData("last-node", "wss://127.0.0.1:50002");
    for (auto _ : state) {
        std::optional<std::string> value;
        if (!disk.store->GetUserData("last-node", value) || !value) {
            state.SkipWithError("read failed");
        }
    }
}
BENCHMARK(BM_SingleRowRead)->Unit(benchmark::kMicrosecond);

// 1,000 rows through the list form: one transaction.
void BM_HistoryListOf1000(benchmark::State& state) {
    DiskStore disk;
    int64_t batch = 0;
    for (auto _ : state) {
        if (!disk.store->AddOrUpdateTxHistory(History(batch++ * 1000, 1000))) {
            state.SkipWithError("write failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HistoryListOf1000)->Unit(benchmark::kMillisecond);

// The same 1,000 rows written one call each, for comparison.
void BM_HistoryOneByOne1000(benchmark::State& state) {
    DiskStore disk;
    int64_t batch = 0;
    for (auto _ : state) {
        const AddressHistory history = History(batch++ * 1000, 1000);
        for (const auto& item : history.items) {
            if (!disk.store->AddOrUpdateTxHistory(item)) {
                state.SkipWithError("write failed");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HistoryOneByOne1000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The key and IV of one encrypted row: four hashes over short inputs.
void BM_RowKeyDerivation(benchmark::State& state) {
    DiskStore disk;
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            velkor::core::database::sql::MakeCipherParams(disk.settings, "order" + std::to_string(n++)));
    }
}
BENCHMARK(BM_RowKeyDerivation);

// Reading back 200 own orders: one key derivation, one decryption and one JSON read per row.
void BM_ReadAllOrders200(benchmark::State& state) {
    using namespace velkor::core;
    DiskStore disk;
    const coins::Coins coins(true);
    const std::string xmr = coins.mainnet_coins[0]->coin_uid;
    const std::string btc = coins.mainnet_coins[1]->coin_uid;
    std::vector<orders::OrderPtr> list;
    for (int n = 0; n < 200; ++n) {
        list.push_back(std::make_shared<orders::LimitOrder>(
            orders::OrderOperation::Sell, "order-" + std::to_string(n),
            orders::OrderAsset(xmr, "XMR", float100_t(2), float100_t(2), float100_t("0.5")),
            orders::OrderAsset(btc, "BTC", float100_t("0.01"), float100_t("0.01"), float100_t(0)),
            float100_t("0.005"), orders::OrderMaker("{maker}", "{maker}"), 1700000000000));
    }
    if (!disk.store->AddOrUpdateOrders(list)) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        std::optional<std::vector<orders::OrderPtr>> read;
        if (!disk.store->GetAllOrders(read, std::nullopt) || !read || read->size() != 200) {
            state.SkipWithError("read failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_ReadAllOrders200)->Unit(benchmark::kMillisecond);

}  // namespace
