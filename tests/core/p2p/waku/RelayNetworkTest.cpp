#include "LogCapture.h"
#include "RelayNetwork.h"
#include "WalletGateway.h"

#include "app/config/VelkorConfigurator.h"

#include "core/p2p/P2PGatewayProxy.h"
#include "core/p2p/relay/RelayEnvelope.h"
#include "core/p2p/relay/SessionKeys.h"
#include "core/p2p/waku/WakuConfigProvider.h"
#include "core/p2p/waku/WakuGateway.h"
#include "core/p2p/waku/WakuNode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <latch>
#include <mutex>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;
using velkor::core::wallet::P2PGatewayProxy;

namespace {

const P2PGatewayProxy::Ticks kHistoryPeriod{1'200'000'000};

// One wallet's relay: its gateway as the Wallet builds it, the proxy every service talks to, and a
// listener on the proxy.
struct WalletRelay {
    WalletRelay(const std::string& walletId, const std::optional<std::vector<std::string>>& bootstrapNodes)
        : owned(MakeWalletGateway(walletId, bootstrapNodes)), gateway(AsWaku(*owned)), proxy(gateway, kHistoryPeriod) {
        proxy.RegisterReceiver(&recorder);
        proxy.RegisterNetworkStatusListener(&recorder);
    }
    bool Connected(std::chrono::milliseconds limit) {
        return recorder.WaitFor([](const Recorder& r) { return r.LastStatus() == P2PNetworkStatus::Connected; },
                                limit);
    }
    bool Received(const std::string& payload, size_t times, std::chrono::milliseconds limit) {
        return recorder.WaitFor([&](const Recorder& r) { return r.Count(payload) >= times; }, limit);
    }

    // Declared first, so it goes last: the node's events reach it until the proxy has stopped
    // the gateway.
    Recorder recorder;
    std::unique_ptr<IP2PGateway> owned;
    WakuGateway& gateway;
    P2PGatewayProxy proxy;
};

bool HistoryHolds(const std::vector<P2PMessage>& history, const std::string& payload, const std::string& sender) {
    return std::any_of(history.begin(), history.end(), [&](const P2PMessage& message) {
        return message.payload == payload && message.sender == sender;
    });
}

// Broadcasts `payload` from a wallet whose one peer is the node program until the program's store
// holds it: the wallet's history comes from there. A message sent before the wallet reached the
// program (slow on a loaded machine) went nowhere, so it is sent again.
bool BroadcastUntilStored(WalletRelay& wallet, const std::string& payload) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        wallet.proxy.Broadcast(payload);
        std::this_thread::sleep_for(2s);
        const auto now = std::chrono::system_clock::now();
        if (HistoryHolds(wallet.gateway.GetHistory(now - 1h, now + 1min), payload, wallet.gateway.GetAddress())) {
            return true;
        }
    }
    return false;
}

std::string RandomBytes(size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator());
    }
    return bytes;
}

class RelayNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"program", "c"}) {
            QDir(dir.path()).mkpath(name);
        }
        // Ports outside the shipped range: a wallet node of a test running beside this one takes
        // the shipped ones first, and unlike a wallet node this program cannot move to free ones.
        program = std::make_unique<WakuNodeProgram>("127.0.0.1", 60200, 9200, Folder("program").toStdString());
        enr = program->Start();
        ASSERT_FALSE(enr.empty()) << "the node program did not start" << program->Report();
    }
    QString Folder(const char* name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<WakuNodeProgram> program;
    std::string enr;
};

}  // namespace

TEST_F(RelayNetwork, WalletsFindEachOtherReplayWhatTheyMissedAndDeliverBroadcastsDirectAndLargeMessages) {
    WalletRelay a("wallet-a", std::vector{enr});
    a.gateway.Start();
    // A alone has one peer: not connected, but what it publishes reaches the store node.
    ASSERT_TRUE(a.recorder.WaitFor([](const Recorder& r) { return !r.Statuses().empty(); }, 5s));
    EXPECT_EQ(a.recorder.Statuses().front(), P2PNetworkStatus::Disconnected);
    ASSERT_TRUE(BroadcastUntilStored(a, "sent while b was away")) << "the node program never stored the message";

    std::this_thread::sleep_for(1s);
    WalletRelay b("wallet-b", std::vector{enr});
    b.gateway.Start();
    ASSERT_TRUE(a.Connected(45s));
    ASSERT_TRUE(b.Connected(45s));
    // The connection replayed the stored message, signed by A.
    ASSERT_TRUE(b.Received("sent while b was away", 1, 10s));
    EXPECT_EQ(b.recorder.Messages().front().sender, a.gateway.GetAddress());

    // Each way, so the one-off messages below cannot fall into the moment before the relay
    // knows both subscriptions.
    ASSERT_TRUE(ProbeUntil(a.proxy, "probe", [&] { return b.recorder.Count("probe") >= 1; }));
    ASSERT_TRUE(ProbeUntil(b.proxy, "probe", [&] { return a.recorder.CountFrom("probe", b.gateway.GetAddress()) >= 1; }));

    // A broadcast reaches every node once, its sender included.
    a.proxy.Broadcast("hello");
    ASSERT_TRUE(b.Received("hello", 1, 10s));
    ASSERT_TRUE(a.Received("hello", 1, 10s));
    // A direct message reaches its addressee only.
    a.proxy.SendDirect("for b only", b.gateway.GetAddress());
    ASSERT_TRUE(b.Received("for b only", 1, 10s));
    // The largest swap message: a 48,732-byte proof as hex inside the record, about 130 KB in base64.
    const std::string large = RandomBytes(97'464);
    b.proxy.Broadcast(large);
    ASSERT_TRUE(a.Received(large, 1, 15s));
    EXPECT_EQ(Base64Encode(large).size() / 1000, 129u);

    std::this_thread::sleep_for(1s);
    EXPECT_EQ(a.recorder.Count("hello"), 1u);
    EXPECT_EQ(b.recorder.Count("hello"), 1u);
    EXPECT_EQ(a.recorder.Count("for b only"), 0u);
    EXPECT_EQ(b.recorder.Count(large), 1u);  // the sender sees its own echo
    for (const P2PMessage& message : b.recorder.Messages()) {
        if (message.payload == "probe") {
            continue;
        }
        EXPECT_EQ(message.sender, message.payload == large ? b.gateway.GetAddress() : a.gateway.GetAddress());
        EXPECT_EQ(message.direct, message.payload == "for b only") << message.payload.substr(0, 30);
    }
}

TEST_F(RelayNetwork, AMessageIsDeliveredAsFromTheKeyThatSignedItAndUnsignedOnesNotAtAll) {
    WalletRelay a("wallet-a", std::vector{enr});
    WalletRelay b("wallet-b", std::vector{enr});
    a.gateway.Start();
    b.gateway.Start();
    ASSERT_TRUE(b.Connected(45s));

    // A third node of our library, built with a wallet's node configuration and a key of its
    // own, claims to be A.
    WakuNode forger(WakuConfigProvider({enr}, "sqlite3://" + Folder("c").toStdString() + "/p2pnet.db").GetNodeConfig());
    forger.Start();
    forger.RelaySubscribe({WakuGateway::kBroadcastContentTopic}, WakuGateway::kPubsubTopic);
    for (int i = 0; i < 100 && forger.GetPeersCount() < 2; ++i) {
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_GE(forger.GetPeersCount(), 1u);
    std::this_thread::sleep_for(2s);  // let the relay mesh take the new peer in
    const SessionKeys forgerKeys = SessionKeys::Generate();
    auto publish = [&](const std::string& payload, const std::string& signingKey) {
        WakuMessage message;
        message.payload = RelayEnvelope{a.gateway.GetAddress(), payload}.Encode();
        message.contentTopic = WakuGateway::kBroadcastContentTopic;
        message.timestamp = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
        forger.RelayPublish(WakuNode::EncodeMessageSymmetric(message, WakuGateway::kDefaultSharedKey, signingKey),
                            WakuGateway::kPubsubTopic);
    };
    publish("unsigned claim", "");
    publish("signed claim", forgerKeys.privateKey);
    publish("marker", forgerKeys.privateKey);
    // The relay does not keep the order of one sender's messages: wait for both signed ones.
    ASSERT_TRUE(b.Received("marker", 1, 10s));
    ASSERT_TRUE(b.Received("signed claim", 1, 10s));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(b.recorder.Count("unsigned claim"), 0u);
    ASSERT_EQ(b.recorder.Count("signed claim"), 1u);
    for (const P2PMessage& message : b.recorder.Messages()) {
        if (message.payload == "signed claim") {
            EXPECT_EQ(message.sender, forgerKeys.address);
            EXPECT_NE(message.sender, a.gateway.GetAddress());
        }
    }
    forger.Stop();
}

TEST_F(RelayNetwork, AKilledNodeDisconnectsItsPeersAndTheRebuiltNodesReconnectWhenItReturns) {
    LogCapture out;
    WalletRelay a("wallet-a", std::vector{enr});
    WalletRelay b("wallet-b", std::vector{enr});
    a.gateway.Start();
    b.gateway.Start();
    ASSERT_TRUE(a.Connected(45s));
    ASSERT_TRUE(b.Connected(45s));

    program->Kill();
    // Each wallet is left with one peer, the other wallet: below the threshold.
    auto disconnected = [](const Recorder& r) { return r.LastStatus() == P2PNetworkStatus::Disconnected; };
    ASSERT_TRUE(a.recorder.WaitFor(disconnected, 20s));
    ASSERT_TRUE(b.recorder.WaitFor(disconnected, 20s));

    // 30 s later the watchdog rebuilds each node: the new node is made before the old one is
    // freed. The node program returns after that, and the rebuilt nodes find it again.
    const auto limit = std::chrono::steady_clock::now() + 45s;
    while (!out.Contains("restarting the relay node") && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(out.Contains("restarting the relay node"));
    ASSERT_FALSE(program->Start().empty()) << program->Report();
    // Both at once: a wallet whose rebuilt node found nobody within 30 s is rebuilt again, and its
    // old node's leaving turns the other wallet disconnected until the new node joins it.
    auto bothConnected = [&](const Recorder&) {
        return a.recorder.LastStatus() == P2PNetworkStatus::Connected &&
               b.recorder.LastStatus() == P2PNetworkStatus::Connected;
    };
    ASSERT_TRUE(a.recorder.WaitFor(bothConnected, 120s));
    ASSERT_TRUE(ProbeUntil(a.proxy, "probe", [&] { return b.recorder.Count("probe") >= 1; }));
    a.proxy.Broadcast("after the rebuild");
    ASSERT_TRUE(b.Received("after the rebuild", 1, 15s));
    ASSERT_TRUE(a.Received("after the rebuild", 1, 15s));
}

// Broadcasts once from inside the Connected notification, as a service does that announces or
// withdraws something the moment its node connects.
class SendOnConnect : public IP2PNetworkStatusListener {
public:
    explicit SendOnConnect(std::string payload) : payload_(std::move(payload)) {}
    // Made before the gateway it listens to, so it outlives the gateway's notifications.
    void SendThrough(IP2PGateway& sender) { sender_ = &sender; }
    void NetworkStatusChanged(P2PNetworkStatus status) override {
        if (status == P2PNetworkStatus::Connected && sender_ != nullptr && !sent_.exchange(true)) {
            sender_->Broadcast(payload_);
        }
    }

private:
    IP2PGateway* sender_ = nullptr;
    std::string payload_;
    std::atomic<bool> sent_{false};
};

// True once `holds` is true of the node's discovery port (listening on it, or not), false after
// `limit`. The port is free exactly when nobody else can listen on it.
bool DiscoveryListens(quint16 port, bool holds, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        QUdpSocket probe;
        probe.setProxy(QNetworkProxy::NoProxy);
        const bool listening = !probe.bind(QHostAddress::AnyIPv4, port, QUdpSocket::DontShareAddress);
        probe.close();
        if (listening == holds) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(200ms);
    }
}

TEST_F(RelayNetwork, DiscoveryRestsWhileTheBootstrapNodeIsConnectedAndSearchesAgainWhenItLeaves) {
    // A wallet's node configuration, resting while its one bootstrap node is connected, on a
    // discovery port of its own.
    const quint16 udpPort = 9260;
    nlohmann::json config =
        nlohmann::json::parse(WakuConfigProvider({enr}, "sqlite3://" + Folder("c").toStdString() + "/p2pnet.db").GetNodeConfig());
    config["discV5UDPPort"] = udpPort;
    config["discV5RestPeers"] = 1;
    // Made on the heap as the program makes its nodes: the node is shared with the library's threads.
    const auto node = std::make_unique<WakuNode>(config.dump());
    node->Start();
    node->RelaySubscribe({WakuGateway::kBroadcastContentTopic}, WakuGateway::kPubsubTopic);
    auto peers = [&](bool some, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while ((node->GetPeersCount() > 0) != some && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(200ms);
        }
        return (node->GetPeersCount() > 0) == some;
    };
    ASSERT_TRUE(peers(true, 30s));
    // Connected to its bootstrap node, the node stops searching and closes its discovery port.
    EXPECT_TRUE(DiscoveryListens(udpPort, false, 15s));

    program->Kill();
    ASSERT_TRUE(peers(false, 20s));
    EXPECT_TRUE(DiscoveryListens(udpPort, true, 15s)) << "no search after the bootstrap node left";

    // The bootstrap node returns: it is found again and the search rests once more.
    ASSERT_FALSE(program->Start().empty()) << program->Report();
    ASSERT_TRUE(peers(true, 60s));
    EXPECT_TRUE(DiscoveryListens(udpPort, false, 15s));
}

TEST_F(RelayNetwork, AMessageSentTheMomentANodeConnectsReachesItsPeers) {
    WalletRelay a("wallet-a", std::vector{enr});
    a.gateway.Start();
    ASSERT_TRUE(a.recorder.WaitFor([](const Recorder& r) { return !r.Statuses().empty(); }, 5s));
    std::this_thread::sleep_for(2s);
    SendOnConnect sender("sent on connecting");
    WalletRelay b("wallet-b", std::vector{enr});
    sender.SendThrough(b.gateway);
    b.gateway.RegisterNetworkStatusListener(&sender);
    b.gateway.Start();
    ASSERT_TRUE(b.Connected(45s));
    EXPECT_TRUE(a.Received("sent on connecting", 1, 15s));
}

// Once its peers have identified themselves, a connected store node is named for the history
// query at once: store nodes list the legacy store protocol the query speaks and not the newer
// store-query one, and requiring both left the query to the library's pick (perhaps a peer that
// had left) after the whole wait. The wallet's peers are two store nodes, as a network's
// bootstrap nodes are.
TEST_F(RelayNetwork, AHistoryQueryAfterThePeersHaveIdentifiedGoesToAConnectedStoreNodeAtOnce) {
    QDir(dir.path()).mkpath("second");
    WakuNodeProgram second("127.0.0.1", 60201, 9201, Folder("second").toStdString(), enr);
    const std::string enr2 = second.Start();
    ASSERT_FALSE(enr2.empty()) << "the second node program did not start" << second.Report();
    WalletRelay a("wallet-a", std::vector{enr, enr2});
    a.gateway.Start();
    ASSERT_TRUE(a.Connected(45s));
    // Its own broadcast comes back through the nodes, which store it.
    ASSERT_TRUE(ProbeUntil(a.proxy, "kept", [&] { return a.recorder.Count("kept") >= 1; }));

    // The wallet's own node hands the broadcast back before the store nodes have filed it (on a
    // loaded machine, a good while before), so the history is asked again until it holds it:
    // every answer must come from a store node at once.
    LogCapture out;
    bool held = false;
    for (int query = 0; query < 15 && !held; ++query) {
        SCOPED_TRACE(query);
        const auto now = std::chrono::system_clock::now();
        const auto asked = std::chrono::steady_clock::now();
        held = HistoryHolds(a.gateway.GetHistory(now - 1h, now + 1min), "kept", a.gateway.GetAddress());
        EXPECT_LT(std::chrono::steady_clock::now() - asked, WakuGateway::kStorePeerWait);
        if (!held) {
            std::this_thread::sleep_for(1s);
        }
    }
    EXPECT_FALSE(out.Contains("No peers with store supported found")) << out.Text();
    EXPECT_TRUE(held) << "no store node filed the broadcast";
}

// A wallet that comes back asks the bootstrap node for what it missed, not another user's wallet
// node it met through discovery: that node stores only what passed while it ran, so a restarted
// wallet that asked it never learnt of its killed run's order and never withdrew it. The peers
// list comes in no fixed order, so each of several queries must go to the bootstrap node.
TEST_F(RelayNetwork, AHistoryQueryGoesToTheBootstrapNodeAndNotToAnotherWalletsNodeThatJoinedLater) {
    std::string earlier;
    {
        WalletRelay a("wallet-a", std::vector{enr});
        a.gateway.Start();
        earlier = a.gateway.GetAddress();
        ASSERT_TRUE(BroadcastUntilStored(a, "before the others came")) << "the node program never stored the message";
    }
    // B's node stores only what passes from now on. It reaches the node program before C comes,
    // so C's discovery finds it there.
    WalletRelay b("wallet-b", std::vector{enr});
    b.gateway.Start();
    ASSERT_TRUE(b.recorder.WaitFor([](const Recorder& r) { return !r.Statuses().empty(); }, 5s));
    std::this_thread::sleep_for(3s);
    WalletRelay c("wallet-c", std::vector{enr});
    c.gateway.Start();
    // C's two peers are the node program and B's node, both store nodes.
    ASSERT_TRUE(c.Connected(90s));
    for (int query = 0; query < 6; ++query) {
        SCOPED_TRACE(query);
        const auto now = std::chrono::system_clock::now();
        const auto asked = std::chrono::steady_clock::now();
        const std::vector<P2PMessage> history = c.gateway.GetHistory(now - 1h, now + 1min);
        EXPECT_LT(std::chrono::steady_clock::now() - asked, WakuGateway::kStorePeerWait);
        EXPECT_TRUE(HistoryHolds(history, "before the others came", earlier));
    }
}

TEST(RelayGateway, AStoppedGatewayIsNotRebuiltByItsWatchdog) {
    LogCapture out;
    // The shipped bootstrap records name local nodes that do not run here: the gateway stays
    // disconnected and its watchdog runs.
    WalletRelay a("wallet-a", std::nullopt);
    a.gateway.Start();
    ASSERT_TRUE(a.recorder.WaitFor([](const Recorder& r) { return !r.Statuses().empty(); }, 5s));
    EXPECT_TRUE(out.Contains("watchdog started"));
    a.gateway.Stop();
    std::this_thread::sleep_for(32s);
    EXPECT_FALSE(out.Contains("restarting the relay node"));
}

TEST(RelayGateway, TwoCopiesWithTheShippedConfigurationBothRunOnAMachineWithOnlyLoopback) {
    // The test runs with loopback as its only network: the wildcard listen address of the shipped
    // configuration must still give the node an address it can advertise, and the second copy
    // finds the configured ports taken by the first.
    WalletRelay a("wallet-a", std::nullopt);
    WalletRelay b("wallet-b", std::nullopt);
    a.gateway.Start();
    b.gateway.Start();
    const std::string idA = WaitForNodeId(a.gateway, 10s);
    const std::string idB = WaitForNodeId(b.gateway, 10s);
    EXPECT_FALSE(idA.empty()) << "the first copy's node did not start";
    EXPECT_FALSE(idB.empty()) << "the second copy's node did not start";
    EXPECT_NE(idA, idB);
}

// One copy of the program's relay in a process of its own, run by the test below: a wallet whose
// configuration is the shipped one but for its bootstrap node. It starts at the given moment and
// writes to its report file (not the output, which the log shares) its node id (empty when the
// node did not start within 10 s), "connected" once it has its two peers, and "saw" once a
// broadcast of the other copy arrived; it goes on broadcasting until the parent closes its input.
TEST(RelayCopy, DISABLED_OneCopyOfTheProgramsRelayForItsParent) {
    const char* wallet = std::getenv("VELKOR_RELAY_COPY_WALLET");
    const char* bootstrap = std::getenv("VELKOR_RELAY_COPY_BOOTSTRAP");
    const char* startAt = std::getenv("VELKOR_RELAY_COPY_START_AT");
    const char* reportPath = std::getenv("VELKOR_RELAY_COPY_REPORT");
    ASSERT_TRUE(wallet != nullptr && bootstrap != nullptr && startAt != nullptr && reportPath != nullptr);
    std::ofstream report(reportPath);
    WalletRelay copy(wallet, std::vector<std::string>{bootstrap});
    // Shared with the reader, which may outlive this case when the parent never closes the input.
    auto parentDone = std::make_shared<std::atomic<bool>>(false);
    std::thread([parentDone] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        *parentDone = true;
    }).detach();
    std::this_thread::sleep_until(std::chrono::system_clock::time_point(std::chrono::milliseconds(std::atoll(startAt))));
    copy.gateway.Start();
    report << "id " << WaitForNodeId(copy.gateway, 10s) << std::endl;
    if (copy.Connected(60s)) {
        report << "connected" << std::endl;
    }
    const std::string own = std::string("copy ") + wallet;
    bool saw = false;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!*parentDone && std::chrono::steady_clock::now() < deadline) {
        copy.proxy.Broadcast(own);
        std::this_thread::sleep_for(1s);
        for (const P2PMessage& message : copy.recorder.Messages()) {
            if (!saw && message.payload.rfind("copy ", 0) == 0 && message.payload != own) {
                saw = true;
                report << "saw" << std::endl;
            }
        }
    }
}

TEST_F(RelayNetwork, TwoCopiesOfTheProgramStartedAtOnceWithTheShippedPortsBothStartAndSeeEachOther) {
    // Two processes, as two users' copies on one machine: the ports they find free a moment before
    // their nodes take them may be taken by the other copy meanwhile.
    const QString startAt = QString::number(
        std::chrono::duration_cast<std::chrono::milliseconds>((std::chrono::system_clock::now() + 3s).time_since_epoch())
            .count());
    std::vector<std::unique_ptr<QProcess>> copies;
    for (const char* wallet : {"wallet-a", "wallet-b"}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELKOR_RELAY_COPY_WALLET", wallet);
        environment.insert("VELKOR_RELAY_COPY_BOOTSTRAP", QString::fromStdString(enr));
        environment.insert("VELKOR_RELAY_COPY_START_AT", startAt);
        environment.insert("VELKOR_RELAY_COPY_REPORT", Folder(wallet) + ".report");
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=RelayCopy.DISABLED_OneCopyOfTheProgramsRelayForItsParent",
                        "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(process->waitForStarted(10000));
        copies.push_back(std::move(process));
    }
    auto reports = [&] {
        std::vector<QString> texts;
        for (const char* wallet : {"wallet-a", "wallet-b"}) {
            QFile file(Folder(wallet) + ".report");
            texts.push_back(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
        }
        return texts;
    };
    const auto deadline = std::chrono::steady_clock::now() + 100s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<QString> texts = reports();
        if (std::all_of(texts.begin(), texts.end(), [](const QString& text) { return text.contains("\nsaw\n"); })) {
            break;
        }
        std::this_thread::sleep_for(200ms);
    }
    for (auto& process : copies) {
        process->closeWriteChannel();
    }
    for (const auto& process : copies) {
        EXPECT_TRUE(process->waitForFinished(30000));
    }
    const std::vector<QString> outputs = reports();
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(outputs[i].toStdString());
        const QRegularExpressionMatch id = QRegularExpression("^id (\\S+)$", QRegularExpression::MultilineOption)
                                               .match(outputs[i]);
        EXPECT_TRUE(id.hasMatch()) << "copy " << i << "'s node did not start within 10 s";
        // Its two peers can only be the bootstrap node and the other copy.
        EXPECT_TRUE(outputs[i].contains("\nconnected\n"));
        EXPECT_TRUE(outputs[i].contains("\nsaw\n")) << "copy " << i << " never received the other's broadcast";
        EXPECT_EQ(copies[i]->exitCode(), 0);
    }
}

TEST(RelayGateway, ShippedPortsHeldByAnotherProgramAreReplacedForTheRunAndTheLogNamesTheSettings) {
    // Held as another program holds them, not shared.
    // Without a proxy, as the program's own sockets: asking for the system's proxy would start its
    // lookup on a thread of its own for nothing.
    QTcpServer tcp;
    tcp.setProxy(QNetworkProxy::NoProxy);
    ASSERT_TRUE(tcp.listen(QHostAddress::AnyIPv4, 60000));
    QUdpSocket udp;
    udp.setProxy(QNetworkProxy::NoProxy);
    ASSERT_TRUE(udp.bind(QHostAddress::AnyIPv4, 9000, QAbstractSocket::DontShareAddress));
    LogCapture out;
    WalletRelay a("wallet-a", std::nullopt);
    a.gateway.Start();
    EXPECT_FALSE(WaitForNodeId(a.gateway, 10s).empty()) << out.Text();
    ASSERT_TRUE(a.recorder.WaitFor([](const Recorder& r) { return !r.Starts().empty(); }, 5s));
    EXPECT_EQ(a.recorder.Starts().front(), "");
    const std::string text = out.Text();
    for (const auto& [what, setting, taken] : {std::tuple{"listen (TCP) port", "port", 60000},
                                                std::tuple{"discovery (UDP) port", "discV5UDPPort", 9000}}) {
        SCOPED_TRACE(setting);
        const std::string named = std::string("relay node's ") + what + " " + std::to_string(taken) + " (\"" +
                                  setting + "\" in the relay node configuration) is in use by another program";
        const size_t at = text.find(named);
        ASSERT_NE(at, std::string::npos) << text;
        const std::string line = text.substr(at, text.find('\n', at) - at);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(line, match, std::regex("uses port ([0-9]+) for this run"))) << line;
        EXPECT_NE(std::stoi(match[1].str()), taken);
    }
}

TEST(RelayGateway, ANodeThatCannotStartTellsTheListenersWhy) {
    // A message store that is no database: the node's start opens it and fails.
    const std::string folder = velkor::config::VelkorConfigurator::GetWalletFolderPath("wallet-a").toStdString();
    QDir().mkpath(QString::fromStdString(folder));
    QFile store(QDir(QString::fromStdString(folder)).filePath("p2pnet.db"));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write(QByteArray(4096, 'x'));
    store.close();
    WalletRelay a("wallet-a", std::nullopt);
    a.gateway.Start();
    ASSERT_TRUE(a.recorder.WaitFor([](const Recorder& r) { return !r.Starts().empty(); }, 10s));
    EXPECT_NE(a.recorder.Starts().front(), "");
    EXPECT_TRUE(a.gateway.GetNodeId().empty());
}


TEST_F(RelayNetwork, ARebuildWhileAStatusListenerSendsEndsAndKeepsTheNodeIdentity) {
    // Like the order service, it sends as soon as the relay is connected. Made before the
    // gateways, it outlives them: stopping them still tells it of each status change.
    std::atomic<bool> sent{false};
    IP2PGateway* sender = nullptr;
    ConnectionHold listener([&] {
        sender->Broadcast("sent from the status listener");
        sent = true;
    });
    WalletRelay a("wallet-a", std::vector{enr});
    WalletRelay b("wallet-b", std::vector{enr});
    sender = &a.gateway;
    a.gateway.RegisterNetworkStatusListener(&listener);
    a.gateway.Start();
    b.gateway.Start();
    const std::string idBefore = WaitForNodeId(a.gateway, 10s);
    ASSERT_FALSE(idBefore.empty());
    ASSERT_TRUE(listener.WaitEntered(45s)) << "a never connected";

    // The rebuild takes the node lock and stops the node while the listener is still inside the
    // connection event; the listener's send then waits for the rebuild.
    auto finished = std::make_shared<std::promise<std::chrono::steady_clock::duration>>();
    std::future<std::chrono::steady_clock::duration> rebuilt = finished->get_future();
    std::thread([&a, finished] {
        const auto begin = std::chrono::steady_clock::now();
        a.gateway.RestartWakuNode();
        finished->set_value(std::chrono::steady_clock::now() - begin);
    }).detach();
    std::this_thread::sleep_for(1s);
    listener.Release();
    if (rebuilt.wait_for(30s) != std::future_status::ready) {
        // The two wait for each other for good: nothing of this process can end cleanly.
        std::cerr << "the node rebuild did not end: deadlock" << std::endl;
        std::_Exit(1);
    }
    // The old node stopped at once: the rebuild did not have to leave it behind after the stop
    // limit because its stop waited for the listener.
    EXPECT_LT(rebuilt.get(), WakuGateway::kNodeStopLimit);
    EXPECT_EQ(WaitForNodeId(a.gateway, 10s), idBefore);
    ASSERT_TRUE(ProbeUntil(b.proxy, "probe", [&] { return a.recorder.CountFrom("probe", b.gateway.GetAddress()) >= 1; }));
    EXPECT_TRUE(sent);
}

namespace {

// A node made from a wallet's node configuration with a store of its own in `folder`, started and
// on the relay topic.
std::unique_ptr<WakuNode> StartedWalletNode(const QTemporaryDir& folder, const QString& name) {
    const std::string database = QDir(folder.path()).filePath(name + ".db").toStdString();
    auto node = std::make_unique<WakuNode>(WakuConfigProvider({}, "sqlite3://" + database).GetNodeConfig());
    node->Start();
    node->RelaySubscribe({WakuGateway::kBroadcastContentTopic}, WakuGateway::kPubsubTopic);
    return node;
}

// Starts `count` nodes in this process, stops them all at the same moment from threads of their
// own, then starts a new one as a rebuild does. Ends the process with status 0 when all of it
// returned and the new node runs.
[[noreturn]] void StopNodesTogetherThenRebuildOne(int count) {
    // The library logs to standard output; the caller reads standard error.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    QTemporaryDir folder;
    std::vector<std::unique_ptr<WakuNode>> nodes;
    for (int i = 0; i < count; ++i) {
        nodes.push_back(StartedWalletNode(folder, QString("node%1").arg(i)));
    }
    std::latch ready(count);
    std::vector<std::thread> stops;
    for (auto& node : nodes) {
        stops.emplace_back([&ready, &node] {
            ready.arrive_and_wait();
            node->Stop();
        });
    }
    for (std::thread& stop : stops) {
        stop.join();
    }
    nodes.push_back(StartedWalletNode(folder, "rebuilt"));
    const bool rebuilt = !nodes.back()->GetPeerId().empty();
    nodes.clear();
    std::fflush(nullptr);
    std::_Exit(rebuilt ? 0 : 3);
}

}  // namespace

TEST(RelayNodes, NodesOfOneProcessStopTogetherAndEachNodeHasAConnectionManagerOfItsOwn) {
    // Each round in a fresh process: whatever the nodes of one process share is made once per
    // process, and the panic of closing it twice comes only when two stops meet. No node may find
    // another's manager, the rebuilt one included: its relay could not register its delivery tag
    // there, which the relay logs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EXIT(StopNodesTogetherThenRebuildOne(4), ::testing::ExitedWithCode(0),
                    ::testing::Not(::testing::HasSubstr("unable to create decaying delivery tag")));
    }
}
