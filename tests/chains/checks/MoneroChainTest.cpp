#include "chains/ChainProcess.h"
#include "chains/HttpJson.h"
#include "chains/LocalPort.h"
#include "chains/MoneroChain.h"
#include "chains/SpinUntil.h"

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace velkor::test {
namespace {

using namespace std::chrono_literals;

// CPU seconds a process has used so far (user and system), from /proc.
double CpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK)) : 0;
}

TEST(MoneroChain, RegtestDaemonMinesOnRequestAndStopsLeavingNoProcess) {
    MoneroChain chain;
    const QJsonObject info = chain.Call("get_info").toObject();
    EXPECT_EQ(info.value("status").toString(), "OK");
    EXPECT_TRUE(info.value("offline").toBool());
    EXPECT_TRUE(chain.DaemonAddress().startsWith("127.0.0.1:"));

    // More than one of the batches the blocks are asked for in.
    const qint64 start = chain.Height();
    EXPECT_EQ(chain.Mine(12), start + 12);
    EXPECT_EQ(chain.Height(), start + 12);
    const QJsonObject last = chain.Call("get_last_block_header").toObject().value("block_header").toObject();
    EXPECT_EQ(last.value("height").toInteger(), start + 11);
    // The blocks above paid the launcher's own address; the daemon refuses one that is not valid.
    EXPECT_THROW(chain.Mine(1, "not-an-address"), std::runtime_error);

    const qint64 node = chain.Process().NodePid();
    ASSERT_TRUE(ProcessAlive(node));
    EXPECT_TRUE(chain.Stop());
    EXPECT_FALSE(ProcessAlive(node));
}

std::string BlockHash(const MoneroChain& chain, qint64 height) {
    return chain.Call("get_block_header_by_height", {{"height", height}})
        .toObject()
        .value("block_header")
        .toObject()
        .value("hash")
        .toString()
        .toStdString();
}

// Every start from the same description runs on its own copy of one chain mined once: what a case
// mines stays in its copy.
TEST(MoneroChain, PreparedStartsAreCopiesOfOneChainMinedOnce) {
    const MoneroChain::Start start{{{kAbandonArtAddress, 1}}, 6};
    MoneroChain first(start);
    EXPECT_EQ(first.Height(), 6);
    EXPECT_EQ(first.Mine(2), 8);
    MoneroChain second(start);
    EXPECT_EQ(second.Height(), 6);
    for (const qint64 height : {1, 5}) {
        EXPECT_FALSE(BlockHash(first, height).empty());
        EXPECT_EQ(BlockHash(second, height), BlockHash(first, height)) << height;
    }
    EXPECT_EQ(second.Mine(1), 7);
}

// At the daemon's fixed difficulty of 1 every hash meets the target, so its miner keeps the first
// nonce it tries: the blocks of a shipped start, mined with their proof of work, carry the same
// nonce and difficulty as blocks mined here, where the tests' preloaded layer leaves the proof of
// work out of the daemon.
TEST(MoneroChain, EveryBlockKeepsTheFirstNonceItsMinerTries) {
    MoneroChain shipped(AbandonArtStart());
    MoneroChain fresh;
    fresh.Mine(3);
    const std::vector<std::pair<const MoneroChain*, qint64>> blocks{{&shipped, 1}, {&shipped, 83}, {&fresh, 1},
                                                                    {&fresh, 3}};
    for (const auto& [chain, height] : blocks) {
        const QJsonObject header = chain->Call("get_block_header_by_height", {{"height", height}})
                                       .toObject()
                                       .value("block_header")
                                       .toObject();
        EXPECT_EQ(header.value("height").toInteger(), height);
        EXPECT_EQ(header.value("nonce").toInteger(-1), 0) << height;
        EXPECT_EQ(header.value("difficulty").toInteger(), 1) << height;
    }
}

// A mining call the launcher gives up on after its 30 s (here the daemon is stopped meanwhile, as
// a loaded machine slows it) is waited out: the chain grows by the blocks asked for, no more.
TEST(MoneroChain, MiningThatOutlastsTheLaunchersLimitStillMakesTheBlocksAskedFor) {
    MoneroChain chain;
    const qint64 start = chain.Height();
    const qint64 node = chain.Process().NodePid();
    const double idle = CpuSeconds(node);
    // Enough blocks to keep the daemon mining for a while (a millisecond of CPU each without their
    // proof of work, as the tests' preloaded layer has it, a hundred times that with it): stopped
    // once it is busy, it is stopped inside one of the launcher's calls or before the next one
    // reaches it, and that call outlasts the launcher's limit.
    constexpr int kBlocks = 400;
    std::future<qint64> mined = std::async(std::launch::async, [&] { return chain.Mine(kBlocks); });
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (CpuSeconds(node) < idle + 0.05 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(node), SIGSTOP), 0);
    const bool done_before_stop = mined.wait_for(0s) == std::future_status::ready;
    std::this_thread::sleep_for(35s);
    ASSERT_EQ(::kill(static_cast<pid_t>(node), SIGCONT), 0);
    ASSERT_FALSE(done_before_stop) << "the daemon had mined every block before it was stopped";
    EXPECT_EQ(mined.get(), start + kBlocks);
    EXPECT_EQ(chain.Height(), start + kBlocks);
}

// A monero-wallet-rpc of the test's own, offline, on a free loopback port, serving the wallets of
// `dir`: with the preloaded layer of the tests (inherited, as every case that starts Monero's
// programs has it) or without it.
class OfflineWalletRpc {
public:
    OfflineWalletRpc(const QString& dir, bool layer) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!layer) {
            environment.remove(QStringLiteral("LD_PRELOAD"));
        }
        const quint16 port = UnusedLocalPort();
        url_ = QStringLiteral("http://127.0.0.1:%1/json_rpc").arg(port);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(QStandardPaths::findExecutable(QStringLiteral("monero-wallet-rpc")),
                       {"--offline", "--rpc-bind-ip", "127.0.0.1", "--rpc-bind-port", QString::number(port),
                        "--wallet-dir", dir, "--disable-rpc-login", "--non-interactive", "--rpc-ssl", "disabled",
                        "--log-file", dir + QStringLiteral("/wallet-rpc.log")});
        if (!process_.waitForStarted()) {
            throw std::runtime_error("monero-wallet-rpc did not start");
        }
        const bool answered = SpinUntil(
            [&] {
                try {
                    Call("get_version");
                    return true;
                } catch (const std::runtime_error&) {
                    return process_.state() != QProcess::Running;
                }
            },
            60000);
        if (!answered || process_.state() != QProcess::Running) {
            throw std::runtime_error("monero-wallet-rpc did not answer");
        }
    }
    ~OfflineWalletRpc() {
        process_.terminate();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QJsonValue Call(const QString& method, const QJsonObject& params = {}) const {
        return JsonRpcCall(url_, method, params);
    }
    // Opens the wallet `name` with `password`: its view key, or empty when the wallet refused it.
    std::string OpenedViewKey(const QString& name, const QString& password) const {
        try {
            Call("open_wallet", {{"filename", name}, {"password", password}});
        } catch (const std::runtime_error&) {
            return {};
        }
        const QString key = Call("query_key", {{"key_type", "view_key"}}).toObject().value("key").toString();
        Call("close_wallet");
        return key.toStdString();
    }

private:
    QProcess process_;
    QString url_;
};

// Inside monero-wallet-rpc the tests' preloaded layer answers a key derivation it has made before
// from the result it kept. The keys and files of a wallet stay those of the program without the
// layer: a wallet made and reopened with it opens without it, and a wrong password of the same
// length is still refused after the right one was derived in the same process, with and without.
TEST(MoneroChain, WalletFilesMadeUnderTheTestsLayerAreThoseOfTheProgramWithoutIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string view_key;
    {
        const OfflineWalletRpc layered(dir.path(), true);
        layered.Call("create_wallet", {{"filename", "kept"}, {"password", "right"}, {"language", "English"}});
        view_key = layered.Call("query_key", {{"key_type", "view_key"}}).toObject().value("key").toString().toStdString();
        layered.Call("close_wallet");
        ASSERT_EQ(view_key.size(), 64);
        EXPECT_EQ(layered.OpenedViewKey("kept", "right"), view_key);
        EXPECT_EQ(layered.OpenedViewKey("kept", "wrong"), "");
        EXPECT_EQ(layered.OpenedViewKey("kept", "right"), view_key);
    }
    const OfflineWalletRpc plain(dir.path(), false);
    EXPECT_EQ(plain.OpenedViewKey("kept", "wrong"), "");
    EXPECT_EQ(plain.OpenedViewKey("kept", "right"), view_key);
}

}  // namespace
}  // namespace velkor::test
