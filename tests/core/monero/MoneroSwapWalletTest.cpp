// The Monero observer and the swap wallet against a regtest monerod and the real
// monero-wallet-rpc that the observer starts itself.

#include "MoneroSwapWalletFixture.h"

#include "app/utils/FileSystem.h"
#include "chains/LocalPort.h"
#include "chains/MoneroDaemonForwarder.h"
#include "chains/SpinUntil.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/FileLock.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/monero/Address.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWallet.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/monero/rpcserver/GetHeightRequest.h"
#include "core/monero/rpcserver/GetVersionRequest.h"
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/Ed25519.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <future>
#include <limits>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// The wait the program gives its own wallet-rpc: making and opening wallets costs it a fresh
// RSA key each, minutes on a loaded machine.
static constexpr int64_t kWalletCallMs = velkor::core::monero::MoneroWalletRpcServer::kCallWaitMs;

namespace velkor::core::monero {
namespace {

using velkor::test::SpinFor;
using velkor::test::SpinUntil;
using Recipient = MoneroObserver::Recipient;
namespace ed25519 = velkor::core::crypto::ed25519;

TEST(MoneroSwapWalletRestoreHeight, BacksOffTenBlocksFromTheReportedHeightButNotBelowTheFloor) {
    using nlohmann::json;
    const struct {
        json reported;
        uint64_t floor;
        uint64_t height;
    } cases[] = {
        {2500000, 2000000, 2499990},
        {2000011, 2000000, 2000001},
        {2000010, 2000000, 2000000},
        {2000005, 2000000, 2000000},
        {0, 2000000, 2000000},
        {-5, 2000000, 2000000},
        {std::numeric_limits<int64_t>::min(), 2000000, 2000000},
        {2500000.7, 2000000, 2499990},
        {-1e300, 2000000, 2000000},
        {"2500000", 2000000, 2000000},
        {nullptr, 2000000, 2000000},
        {json::object({{"height", 2500000}}), 2000000, 2000000},
        // A private chain's configured floor of 0 lets the reported height count from the start.
        {25, 0, 15},
        {10, 0, 0},
        {5, 0, 0},
        // Beyond the signed range: the largest height, never a wrapped-around small one.
        {std::numeric_limits<uint64_t>::max(), 2000000, uint64_t(std::numeric_limits<int64_t>::max()) - 10},
        {1e300, 2000000, uint64_t(std::numeric_limits<int64_t>::max()) - 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoneroWallet::RestoreHeightFor(c.reported, c.floor), c.height) << c.reported.dump() << " " << c.floor;
    }
    // This side's own reading of the chain, taken before the peer could lock, caps what the peer names.
    const struct {
        json reported;
        json own;
        uint64_t height;
    } capped[] = {
        {2500000, 2100000, 2099990},
        {2100000, 2500000, 2099990},
        {2500000, nullptr, 2499990},
        {2500000, "2100000", 2499990},
        {nullptr, 2100000, 2000000},
        {2500000, 2000005, 2000000},
    };
    for (const auto& c : capped) {
        EXPECT_EQ(MoneroWallet::RestoreHeightFor(c.reported, c.own, 2000000), c.height)
            << c.reported.dump() << " " << c.own.dump();
    }
}

TEST_F(MoneroSwapWallet, MadeFromKeysSeesAPaymentAndSweepsIt) {
    // A coinbase output to the keys, unlocked, with enough unlocked coinbases around it to serve
    // as ring members.
    const Keys keys = FunderKeys();
    StartChain(PaidStart());
    observer_->Start();
    // The first node never answers: the observer moves on to the second, starts the process and
    // remembers the node.
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    std::optional<std::string> remembered;
    database::sql::MakeVelkorDatabase(MakeDatabaseSettings())->GetUserData("monero-observer::monero::last-node-url",
                                                                           remembered);
    EXPECT_EQ(remembered.value_or(""), ("http://" + chain_->DaemonAddress()).toStdString());

    // Daemon requests go to the chosen node.
    const nlohmann::json height = Await(std::async(std::launch::async, [this] {
        return observer_->SendRequestWithTimeout<rpcserver::GetHeightRequest>(Recipient::Daemon, 10000);
    }));
    EXPECT_EQ(height.at("height").get<int64_t>(), chain_->Height());

    const WalletId id = TestWalletId();
    const std::string name = "2b7e1516-28ae-4d2a-9f15-88095cf4f3c1";
    const std::string password = "swap-password";
    const Keys destination = RandomKeys();
    std::string txid;
    {
        MoneroWallet wallet(id, observer_.get(), 2);
        EXPECT_TRUE(MoneroWallet::IsWalletLocked(id));
        EXPECT_THROW(MoneroWallet(id, observer_.get(), 2), std::runtime_error);
        const std::string view = ed25519::KeyToHex(keys.view, false);
        const std::string spend = ed25519::KeyToHex(keys.spend, false);
        // Keys that do not belong to the address are refused and leave no wallet behind, so the
        // real restore below under the same name cannot find a wrong one as already made.
        const Keys other = RandomKeys();
        const std::string otherView = ed25519::KeyToHex(other.view, false);
        const std::string otherSpend = ed25519::KeyToHex(other.spend, false);
        EXPECT_THROW(Await(wallet.RestoreFromKeys(name, password, keys.address, otherView, spend, 0, kWalletCallMs)),
                     std::runtime_error);
        EXPECT_THROW(Await(wallet.RestoreFromKeys(name, password, keys.address, view, otherSpend, 0, kWalletCallMs)),
                     std::runtime_error);
        EXPECT_THROW(Await(wallet.RestoreFromKeysViewOnly(name, password, keys.address, otherView, 0, kWalletCallMs)),
                     std::runtime_error);
        EXPECT_FALSE(QFile::exists(
            QDir(observer_->GetRpcServer()->GetWalletDir()).filePath(QString::fromStdString(name) + ".keys")));
        EXPECT_TRUE(Await(wallet.RestoreFromKeys(name, password, keys.address, view, spend, 0, kWalletCallMs)));
        // A step that runs again finds the wallet its earlier run made.
        EXPECT_TRUE(Await(wallet.RestoreFromKeys(name, password, keys.address, view, spend, 0, kWalletCallMs)));
        // So does one after a kill while the wallet was being made, which leaves its keys file
        // without its cache: the process answers that with another code and text, and the wallet
        // is opened all the same.
        EXPECT_TRUE(Await(wallet.Close(kWalletCallMs)));
        const QString cache = QDir(observer_->GetRpcServer()->GetWalletDir()).filePath(QString::fromStdString(name));
        QFile::remove(cache);
        ASSERT_FALSE(QFile::exists(cache));
        EXPECT_TRUE(Await(wallet.RestoreFromKeys(name, password, keys.address, view, spend, 0, kWalletCallMs)));
        EXPECT_TRUE(Await(wallet.Open(name, password, kWalletCallMs)));
        EXPECT_TRUE(Await(wallet.RefreshWallet(0, kWalletCallMs)));
        const Balance balance = Await(wallet.GetBalance(kWalletCallMs));
        EXPECT_GT(balance.confirmed, 0);
        const auto transfers = Await(wallet.GetTransfers(true, false, false, false, false, 0, std::nullopt, kWalletCallMs));
        ASSERT_EQ(transfers.in.size(), 1u);
        EXPECT_EQ(uint256_t(transfers.in[0].amount), balance.confirmed);

        txid = Await(wallet.SwapAll(destination.address, kWalletCallMs));
        EXPECT_EQ(txid.size(), 64u);
        chain_->Mine(1);
        // The wallet sees the block after a refresh; on a loaded machine that may take more than one.
        nlohmann::json sent;
        EXPECT_TRUE(SpinUntil(
            [&] {
                Await(wallet.RefreshWallet(0, kWalletCallMs));
                sent = Await(wallet.GetTransferByTxid(txid, kWalletCallMs));
                return sent.contains("transfer") && sent.at("transfer").contains("confirmations") &&
                       sent.at("transfer").at("confirmations").get<int>() >= 1;
            },
            60000));
        EXPECT_EQ(sent.at("transfer").value("confirmations", 0), 1);
        EXPECT_EQ(Await(wallet.GetBalance(kWalletCallMs)).confirmed, 0);
    }
    EXPECT_FALSE(MoneroWallet::IsWalletLocked(id));

    // The swept coins reached the destination: a view-only wallet of it sees them.
    {
        MoneroWallet watch(id, observer_.get(), 2);
        const std::string watchName = "3c8e1516-28ae-4d2a-9f15-88095cf4f3c1";
        EXPECT_TRUE(Await(watch.RestoreFromKeysViewOnly(watchName, password, destination.address,
                                                        ed25519::KeyToHex(destination.view, false), 0, kWalletCallMs)));
        EXPECT_TRUE(Await(watch.Open(watchName, password, kWalletCallMs)));
        EXPECT_TRUE(Await(watch.RefreshWallet(0, kWalletCallMs)));
        const auto received = Await(watch.GetTransfers(true, false, false, false, false, 0, std::nullopt, kWalletCallMs));
        ASSERT_EQ(received.in.size(), 1u);
        EXPECT_EQ(received.in[0].txid, txid);
    }

    const QString folder = observer_->GetRpcServer()->GetWalletDir();
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QString::fromStdString(name) + ".keys")));
    EXPECT_FALSE(MoneroWallet::RemoveWalletFiles(id, "../monero/" + name, false));
    EXPECT_FALSE(MoneroWallet::RemoveWalletFiles(id, "main", false));
    EXPECT_TRUE(MoneroWallet::RemoveWalletFiles(id, name, false));
    for (const char* suffix : {"", ".keys", ".address.txt"}) {
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QString::fromStdString(name) + suffix)));
    }
    EXPECT_TRUE(MoneroWallet::RemoveWalletFiles(id, name, false));
}

// A test network wallet given a regtest daemon, which serves a private chain of the main
// network's kind: the daemon is asked which network it serves and nothing else. No wallet process
// starts against it, and a request for the daemon made before it answered ends unanswered.
TEST_F(MoneroSwapWallet, ADaemonOfAnotherNetworkIsAskedNothingButItsNetworkAndGetsNoWalletProcess) {
    StartChain(std::nullopt);
    velkor::test::MoneroDaemonForwarder daemon(chain_->RpcUrl());
    velkor::test::FixedConfigurator config(nlohmann::json{
        {"common", {{"net-type", "testnet"}}},
        {"testnet", {{"servers", {{"monero", {{"nodes", {daemon.Url().toStdString()}}}}}}}}});
    MoneroObserver observer(TestWalletId(), MakeDatabaseSettings(), &manager_, "monero", &config,
                            velkor::test::UnusedLocalPort());
    observer.SetTimings(1000, 5000);
    observer.Start();
    auto height = std::async(std::launch::async, [&] {
        return observer.SendRequestWithTimeout<rpcserver::GetHeightRequest>(Recipient::Daemon, 4000);
    });
    ASSERT_TRUE(SpinUntil([&] { return observer.GetNetworkMismatch().has_value(); }, 30000));
    EXPECT_EQ(observer.GetNetworkMismatch()->expected, "Monero testnet");
    EXPECT_EQ(observer.GetNetworkMismatch()->found, "Monero regtest");
    EXPECT_THROW(Await(std::move(height)), std::exception);
    SpinFor(3000);
    EXPECT_FALSE(observer.GetRpcServer()->IsRunning());
    EXPECT_NE(observer.GetConnectionState(), network::INetworkService::ConnectionState::Connected);
    observer.Stop();
    const std::vector<QString> calls = daemon.Calls();
    EXPECT_GE(calls.size(), 2u);
    for (const QString& call : calls) {
        EXPECT_EQ(call, "get_info");
    }
}

TEST_F(MoneroSwapWallet, KilledProcessComesBackWithTheSameLoginAndRequestsGoOn) {
    StartChain();
    observer_->Start();
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    MoneroWalletRpcServer* server = observer_->GetRpcServer();
    const std::string password = server->GetRpcLoginPassword();
    const qint64 first = server->ProcessId();
    QFile cmdline(QString("/proc/%1/cmdline").arg(first));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    EXPECT_FALSE(cmdline.readAll().contains(QByteArray::fromStdString(password)));

    ::kill(static_cast<pid_t>(first), SIGKILL);
    ASSERT_TRUE(SpinUntil([&] { return !Connected(); }, 20000));
    ASSERT_TRUE(SpinUntil([&] { return server->ProcessId() != 0 && server->ProcessId() != first; }, 30000));
    EXPECT_EQ(server->GetRpcLoginPassword(), password);
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));

    // A request to a process that is gone fails at once rather than at its deadline, and leaves
    // no pending entry behind.
    observer_->Stop();
    ASSERT_TRUE(SpinUntil([&] { return server->ProcessId() == 0; }, 30000));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(Await(std::async(std::launch::async, [this] {
                     return observer_->SendRequestWithTimeout<rpcserver::GetVersionRequest>(Recipient::RpcServer,
                                                                                           60000);
                 })),
                 std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(observer_->PendingCount(), 0u);
}

// The established TCP connections of this process to port `port`, read from the kernel's tables.
int OwnConnectionsTo(quint16 port) {
    QSet<QByteArray> inodes;
    for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[128] = {};
        const ssize_t size = ::readlink(("/proc/self/fd/" + fd).toLocal8Bit().constData(), target, sizeof target - 1);
        const QByteArray link(target, size > 0 ? static_cast<int>(size) : 0);
        if (link.startsWith("socket:[")) {
            inodes.insert(link.mid(8, link.size() - 9));
        }
    }
    QFile table("/proc/self/net/tcp");
    if (!table.open(QIODevice::ReadOnly)) {
        return -1;
    }
    int count = 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // sl local remote state queues timer retransmits uid timeout inode
        const QByteArray remotePort = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
        if (fields.size() > 9 && fields[3] == "01" && fields[2].endsWith(remotePort) && inodes.contains(fields[9])) {
            ++count;
        }
    }
    return count;
}

// A node that stops answering holds every request sent to it. Those whose callers stopped waiting
// are aborted, so their connections close: kept, they would fill the few connections the network
// manager opens to one host, and every later request would queue behind them and time out too.
TEST_F(MoneroSwapWallet, ARequestItsCallerStoppedWaitingForLeavesNoConnectionOpen) {
    StartChain();
    observer_->Start();
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    const quint16 port = static_cast<quint16>(chain_->DaemonAddress().section(':', -1).toUInt());
    const auto node = static_cast<pid_t>(chain_->Process().NodePid());
    ASSERT_GT(node, 0);
    ASSERT_EQ(::kill(node, SIGSTOP), 0);
    auto resume = qScopeGuard([&] { ::kill(node, SIGCONT); });
    const int before = OwnConnectionsTo(port);
    ASSERT_GE(before, 0);

    constexpr int kAbandoned = 8;
    std::vector<std::future<bool>> calls;
    for (int i = 0; i < kAbandoned; ++i) {
        calls.push_back(std::async(std::launch::async, [this] {
            try {
                (void)observer_->SendRequestWithTimeout<rpcserver::GetHeightRequest>(Recipient::Daemon, 500);
                return false;
            } catch (const std::exception&) {
                return true;
            }
        }));
    }
    for (auto& call : calls) {
        EXPECT_TRUE(Await(std::move(call))) << "a request to a stopped node was answered";
    }
    SpinFor(2000);
    // At most the pings sent meanwhile are still open.
    EXPECT_LE(OwnConnectionsTo(port), before + 1);
    EXPECT_LE(observer_->PendingCount(), 1u);
}

// Starting reads the remembered node off this thread: while this thread holds the store's file (a
// store operation of its own would throw here), the start neither waits for it nor fails, and
// once the file is free the observer goes straight to the remembered node, not the first listed.
TEST_F(MoneroSwapWallet, StartingNeverWaitsForTheStoreAndGoesStraightToTheRememberedNode) {
    StartChain();
    const std::string node = ("http://" + chain_->DaemonAddress()).toStdString();
    ASSERT_TRUE(database::sql::MakeVelkorDatabase(MakeDatabaseSettings())
                    ->SetUserData("monero-observer::monero::last-node-url", node));
    {
        const database::sql::FileLock held(MakeDatabaseSettings().GetFilePath());
        QElapsedTimer clock;
        clock.start();
        observer_->Start();
        EXPECT_LT(clock.elapsed(), 100);
        SpinFor(300);
        EXPECT_FALSE(observer_->GetCurrentNodeUrl().has_value());
        EXPECT_FALSE(Connected());
    }
    ASSERT_TRUE(SpinUntil([&] { return observer_->GetCurrentNodeUrl().has_value(); }, 5000));
    EXPECT_EQ(observer_->GetCurrentNodeUrl()->toString().toStdString(), node);
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    EXPECT_EQ(observer_->GetCurrentNodeUrl()->toString().toStdString(), node);
}

// The swaps' process runs on demand: not while nothing needs it, started for a swap wallet (whose
// first operation waits for it instead of failing), kept for the linger time after the wallet
// went, then stopped (storing the wallet kept open) without the observer taking it for a lost
// node, and started again, the kept wallet opened anew, for the next swap wallet.
TEST_F(MoneroSwapWallet, AProcessOnDemandRunsOnlyWhileASwapWalletNeedsIt) {
    StartChain();
    const std::string node = ("http://" + chain_->DaemonAddress()).toStdString();
    ASSERT_TRUE(database::sql::MakeVelkorDatabase(MakeDatabaseSettings())
                    ->SetUserData("monero-observer::monero::last-node-url", node));
    constexpr int kLingerMs = 3000;
    observer_->SetRpcServerOnDemand(kLingerMs);
    QStringList notes;
    QObject::connect(observer_.get(), &MoneroObserver::ConnectionNotification,
                     [&](velkor::common::NotificationType, const QString& text) { notes << text; });
    const auto noted = [&](const char* word) {
        return std::count_if(notes.begin(), notes.end(), [&](const QString& text) { return text.endsWith(word); });
    };
    observer_->Start();
    ASSERT_TRUE(SpinUntil([&] { return noted("daemon connected") == 1; }, 30000));
    MoneroWalletRpcServer* server = observer_->GetRpcServer();
    SpinFor(2000);
    EXPECT_EQ(server->ProcessId(), 0);
    EXPECT_FALSE(Connected());
    const QString pidsPath = QDir(filesystem::GetAppDataPath()).filePath("monero-wallet-rpc.pids");
    const auto listed = [&](qint64 pid) {
        QFile pids(pidsPath);
        return pids.open(QIODevice::ReadOnly) && pids.readAll().contains(QByteArray::number(pid) + '\t');
    };

    const WalletId id = TestWalletId();
    const Keys keys = RandomKeys();
    const std::string name = "4d9f1516-28ae-4d2a-9f15-88095cf4f3c1";
    const std::string password = "swap-password";
    const std::string view = ed25519::KeyToHex(keys.view, false);
    qint64 first = 0;
    {
        MoneroWallet wallet(id, observer_.get(), 2);
        EXPECT_TRUE(Await(wallet.RestoreFromKeysViewOnly(name, password, keys.address, view, 0, kWalletCallMs)));
        EXPECT_TRUE(Await(wallet.OpenKept(name, password, kWalletCallMs)));
        first = server->ProcessId();
        EXPECT_NE(first, 0);
        EXPECT_TRUE(listed(first));
    }
    EXPECT_TRUE(MoneroWallet::IsKeptOpen(id, name));
    // Kept for the linger time, then stopped for good.
    SpinFor(kLingerMs / 2);
    EXPECT_EQ(server->ProcessId(), first);
    ASSERT_TRUE(SpinUntil([&] { return server->ProcessId() == 0; }, kLingerMs + 30000));
    EXPECT_NE(::kill(static_cast<pid_t>(first), 0), 0);
    EXPECT_FALSE(listed(first));
    EXPECT_FALSE(MoneroWallet::IsKeptOpen(id, name));
    // No reconnection and no other node: the process is simply not needed.
    SpinFor(7000);
    EXPECT_EQ(noted("reconnect"), 0);
    EXPECT_EQ(server->ProcessId(), 0);
    EXPECT_EQ(observer_->GetCurrentNodeUrl()->toString().toStdString(), node);

    {
        MoneroWallet wallet(id, observer_.get(), 2);
        EXPECT_TRUE(Await(wallet.OpenKept(name, password, kWalletCallMs)));
        EXPECT_TRUE(Await(wallet.RefreshWallet(0, kWalletCallMs)));
        EXPECT_NE(server->ProcessId(), 0);
        EXPECT_NE(server->ProcessId(), first);
    }
    EXPECT_EQ(noted("daemon connected"), 1);
}

}  // namespace
}  // namespace velkor::core::monero
