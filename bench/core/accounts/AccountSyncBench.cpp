// The first synchronisation of a Bitcoin account holding 1,000 transactions over 200 receive
// addresses from the local Electrum front, and the resynchronisation after a restart of the
// Wallet over the same store. Reports the seconds and the requests sent to the server; the
// resync must not fetch again what the store already holds. Run it in the loopback-only
// namespace: scripts/offline.sh build/bench/core/accounts/bench_account_sync

#include "AccountWalletFixture.h"

#include "app/utils/ThreadPool.h"
#include "chains/ElectrumChain.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/KeyRequest.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

using velkor::core::accounts::BitcoinAccount;

constexpr int kAddresses = 200;
constexpr int kTransactions = 1000;

struct Sync {
    double seconds = 0;
    int requests = 0;
    // Transactions fetched: what the store holds must not be fetched again.
    int transaction_gets = 0;
    size_t rows = 0;
};

// Starts the observer and runs a history pass and a balance update (besides the ones the account
// starts itself on connection), until the history holds every transaction and the balance is the
// funded total; counts the requests written to the server meanwhile.
Sync Synchronise(velkor::test::AccountWallet& opened, uint64_t total) {
    auto& account = dynamic_cast<BitcoinAccount&>(opened.Account(velkor::core::coins::CoinType::Bitcoin));
    auto* observer = opened.GetWallet().GetBitcoinObserver();
    std::atomic<int> requests{0};
    std::atomic<int> transactionGets{0};
    const auto connection = QObject::connect(observer, &velkor::core::bitcoin::BitcoinObserver::Send,
                                             [&](const QString& request) {
                                                 ++requests;
                                                 if (request.contains("\"blockchain.transaction.get\"")) {
                                                     ++transactionGets;
                                                 }
                                             });
    QElapsedTimer clock;
    clock.start();
    observer->Start();
    if (!velkor::test::SpinUntil([&] { return account.IsConnected(); }, 60000)) {
        throw std::runtime_error("not connected");
    }
    velkor::test::Await(account.UpdateHistory(), 600000);
    const auto balance = velkor::test::Await(account.UpdateBalance(), 600000);
    Sync sync;
    sync.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    sync.requests = requests.load();
    sync.transaction_gets = transactionGets.load();
    std::optional<velkor::core::AddressHistory> rows;
    opened.GetWallet().GetDatabase()->GetAllTxHistory(rows);
    sync.rows = rows ? rows->items.size() : 0;
    if (balance.confirmed != total) {
        throw std::runtime_error("balance " + balance.confirmed.str() + " instead of " + std::to_string(total));
    }
    observer->Stop();
    QObject::disconnect(connection);
    return sync;
}

void BM_AccountSync(benchmark::State& state) {
    for (auto _ : state) {
        velkor::test::ElectrumChain chain(velkor::test::ElectrumChain::Kind::Bitcoin);
        std::vector<std::string> phrase(23, "abandon");
        phrase.push_back("art");
        velkor::test::AccountWallet opened(
            phrase, velkor::test::ServersConfig("testnet", {{"bitcoin", {chain.ElectrumUrl().toString().toStdString()}}},
                                                chain.CaFile().toStdString()));
        auto& account = dynamic_cast<BitcoinAccount&>(opened.Account(velkor::core::coins::CoinType::Bitcoin));
        std::vector<std::string> addresses;
        for (int i = 0; i < kAddresses; ++i) {
            velkor::core::hdwallet::KeyRequest request;
            auto path = account.GetCoin()->GetDerivationPath();
            path.SetAddressIndex(i);
            request.SetCoin(account.GetCoin()).SetDeriveOnly(true).SetPath(path);
            addresses.push_back(account.GetAddressByKey(*opened.GetHDWallet().GetCoinKeyData(request)));
        }
        uint64_t total = 0;
        for (int i = 0; i < kTransactions; ++i) {
            const qint64 amount = 10'000 + i;
            chain.Fund(QString::fromStdString(addresses[static_cast<size_t>(i % kAddresses)]), amount, false);
            total += static_cast<uint64_t>(amount);
            if (i % 20 == 19) {
                chain.Mine(1);
            }
        }
        chain.Mine(1);
        const Sync first = Synchronise(opened, total);
        opened.Restart();
        const Sync again = Synchronise(opened, total);
        state.SetIterationTime(first.seconds);
        state.counters["first_s"] = first.seconds;
        state.counters["first_requests"] = first.requests;
        state.counters["first_rows"] = static_cast<double>(first.rows);
        state.counters["resync_s"] = again.seconds;
        state.counters["resync_requests"] = again.requests;
        state.counters["first_tx_gets"] = first.transaction_gets;
        state.counters["resync_tx_gets"] = again.transaction_gets;
    }
}
BENCHMARK(BM_AccountSync)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
