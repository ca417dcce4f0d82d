// The Electrum client against the project's Electrum front over btcd regtest: certificate trust
// only through configuration, requests and notifications, failing requests on a lost connection,
// reconnection, and moving on from a closed port to the next node. Stand-in servers on this
// machine play the misbehaving ones: a server that never completes the handshake, and the front
// itself stalled after connecting.

#include "app/config/IConfigurator.h"
#include "app/utils/FileSystem.h"
#include "app/utils/WalletRunState.h"
#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "core/bitcoin/chain/BlockHeader.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/observer/ChainVerifier.h"
#include "app/utils/TextUtils.h"
#include "chains/SpinUntil.h"
#include "common/TestCertificates.h"
#include "core/bitcoin/chain/Ecdsa.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/electrum/RequestBalanceMessage.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/electrum/ScriptHash.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/database/sql/FileLock.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/network/ReconnectHelper.h"
#include "core/orvelle/OrvelleObserver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <future>

namespace velkor::core::bitcoin {
namespace {

constexpr const char* kWallet = "bitcoin-observer-test-wallet";

using velkor::test::SpinFor;
using velkor::test::SpinUntil;

class FixedConfigurator : public velkor::config::IConfigurator {
public:
    explicit FixedConfigurator(nlohmann::json config) : config_(std::move(config)) {}
    bool GetConfig(nlohmann::json& out) override {
        out = config_;
        return true;
    }
    bool GetBlockchainSettings(nlohmann::json& out) override {
        out = nlohmann::json::object();
        return true;
    }

private:
    nlohmann::json config_;
};

// A "config.json" with one "bitcoin" server entry on the regtest network type.
nlohmann::json MakeConfig(const std::vector<std::string>& nodes, const nlohmann::json& tls) {
    nlohmann::json entry = {{"nodes", nodes}};
    if (!tls.is_null()) {
        entry["tls"] = tls;
    }
    return {{"common", {{"net-type", "testnet"}}}, {"testnet", {{"servers", {{"bitcoin", entry}}}}}};
}

database::DatabaseSettings MakeDatabaseSettings() {
    database::DatabaseSettings settings;
    settings.SetDirectory(filesystem::GetAppDataPath() + "/observer");
    settings.name = "quorvex-testnet.db";
    // An unlocked wallet always has its saved client UUID; the store's update refuses to run
    // without one.
    settings.SetClientUuid(QUuid::fromString(QStringLiteral("{3f2a1b0c-9d8e-4f7a-8b6c-5d4e3f2a1b0c}")));
    return settings;
}

WalletId TestWalletId() {
    WalletId id;
    id.text = kWallet;
    return id;
}

std::string LastNode(const std::string& service) {
    std::optional<std::string> stored;
    database::sql::MakeVelkorDatabase(MakeDatabaseSettings())->GetUserData(service + "::last-node-url", stored);
    return stored.value_or("");
}

// The observer writes its choice off its thread: the store holds `url` within a few seconds.
::testing::AssertionResult Remembers(const std::string& service, const std::string& url) {
    if (velkor::test::SpinUntil([&] { return LastNode(service) == url; }, 5000)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the store holds \"" << LastNode(service) << "\", not \"" << url << "\"";
}

// Runs a request on a worker thread while this thread serves the observer's socket.
template <typename Message, typename Argument>
typename Message::ResultType Request(BitcoinObserver& observer, const Argument& argument) {
    auto answer = std::async(std::launch::async,
                             [&] { return observer.SendRequestWithTimeout<Message>(argument); });
    SpinUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
    return answer.get();
}

uint16_t ClosedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const uint16_t port = server.serverPort();
    server.close();
    return port;
}

// Accepts connections and never lets the client's handshake complete. Without certificates it
// never answers the TLS hello; with them it completes TLS, reads the WebSocket upgrade request
// and never answers that.
class SilentServer : public QTcpServer {
public:
    explicit SilentServer(const velkor::test::TestCertificates* tls = nullptr) : tls_(tls) {
        listen(QHostAddress::LocalHost, 0);
    }
    std::string Url() const { return "wss://127.0.0.1:" + std::to_string(serverPort()); }

    int accepted = 0;
    int closed_by_client = 0;
    bool upgrade_request_read = false;

protected:
    void incomingConnection(qintptr handle) override {
        ++accepted;
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QSslSocket::disconnected, this, [this] { ++closed_by_client; });
        if (tls_ == nullptr) {
            return;
        }
        socket->setLocalCertificate(tls_->server);
        socket->setPrivateKey(tls_->server_key);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] {
            upgrade_request_read = upgrade_request_read || socket->readAll().contains("Upgrade: websocket");
        });
        socket->startServerEncryption();
    }

private:
    const velkor::test::TestCertificates* tls_;
};

misc::ReconnectHelper& ReconnectHelperOf(BitcoinObserver& observer) {
    return *observer.findChild<misc::ReconnectHelper*>();
}

chain::Script TestScript(uint8_t fill) {
    chain::Bytes secret(32, fill);
    secret[0] = 0x01;
    return chain::Script::PayToWitnessPublicKeyHash(*chain::PublicKeyOf(secret));
}

QByteArray ScriptBytes(const chain::Script& script) {
    const auto& bytes = script.GetBytes();
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

class BitcoinObserverChain : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        velkor::utils::WalletRunState::SetActive(kWallet, true);
        // A failure here must fail every test, not skip it as an exception in this hook would.
        try {
            chain_ = std::make_unique<velkor::test::ElectrumChain>(velkor::test::ElectrumChain::Kind::Bitcoin);
        } catch (const std::exception& error) {
            start_error_ = error.what();
        }
    }
    // The observer remembers its node in the wallet's store, which the wallet creates first.
    static void CreateStore() { ASSERT_TRUE(database::sql::MakeVelkorDatabase(MakeDatabaseSettings())->CreateOrUpdate({})); }
    static void TearDownTestSuite() { chain_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(chain_) << start_error_;
        CreateStore();
    }

    static std::string Url() { return chain_->ElectrumUrl().toString().toStdString(); }
    static nlohmann::json TrustCa() { return {{"ca-files", {chain_->CaFile().toStdString()}}}; }

    static std::unique_ptr<velkor::test::ElectrumChain> chain_;
    static std::string start_error_;
};

std::unique_ptr<velkor::test::ElectrumChain> BitcoinObserverChain::chain_;
std::string BitcoinObserverChain::start_error_;

TEST_F(BitcoinObserverChain, TrustsTheServerOnlyThroughItsConfiguredCaOrPinnedCertificate) {
    // The server certificate, read over a socket that trusts the run's CA.
    QWebSocket probe;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(chain_->CaFile()));
    probe.setSslConfiguration(tls);
    probe.open(chain_->ElectrumUrl());
    ASSERT_TRUE(SpinUntil([&] { return probe.state() == QAbstractSocket::ConnectedState; }, 15000));
    const std::string pin =
        probe.sslConfiguration().peerCertificate().digest(QCryptographicHash::Sha256).toHex(':').toStdString();
    probe.abort();

    struct Case {
        const char* what;
        nlohmann::json tls;
        bool connects;
    };
    const Case cases[] = {
        {"no trust configured: the self-signed chain is refused", nullptr, false},
        {"the run's CA configured", TrustCa(), true},
        {"the server's certificate pinned (upper case, colons)",
         {{"cert-sha256", {QByteArray::fromStdString(pin).toUpper().toStdString()}}}, true},
        {"another certificate pinned", {{"cert-sha256", {std::string(64, 'a')}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixedConfigurator config(MakeConfig({Url()}, c.tls));
        BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
        QSignalSpy errors(&observer, &BitcoinObserver::ConnectionNotification);
        observer.Start();
        const bool connected = SpinUntil(
            [&] { return observer.GetConnectionState() == network::INetworkService::ConnectionState::Connected; },
            c.connects ? 15000 : 3000);
        EXPECT_EQ(connected, c.connects);
        observer.Stop();
    }
}

TEST_F(BitcoinObserverChain, RequestsNotificationsLostConnectionsAndReconnection) {
    FixedConfigurator config(MakeConfig({Url()}, TrustCa()));
    BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
    QSignalSpy connected(&observer, &BitcoinObserver::Connected);
    QSignalSpy notifications(&observer, &BitcoinObserver::NewNotification);
    observer.Start();
    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 1; }, 15000));
    EXPECT_TRUE(Remembers("bitcoin-observer::bitcoin", Url()));

    const chain::Script script = TestScript(0x41);
    const std::string scriptHash = electrum::ScriptHashOf(script);
    observer.SubscribeScriptHash(scriptHash);
    EXPECT_TRUE((Request<electrum::RequestHistoryMessage>(observer, scriptHash)).empty());
    chain_->FundScript(ScriptBytes(script), 25'000, true);
    ASSERT_TRUE(SpinUntil([&] { return notifications.count() > 0; }, 20000));
    const auto note = nlohmann::json::parse(notifications.first().first().toByteArray().toStdString());
    EXPECT_EQ(note.at("params").at(0), scriptHash);
    EXPECT_EQ((Request<electrum::RequestBalanceMessage>(observer, scriptHash)).confirmed, 25'000);
    EXPECT_EQ(observer.PendingCount(), 0u);

    // A stalled server, then a dropped connection: the waiting request fails at once rather than
    // after its time-out, and leaves nothing registered.
    chain_->SetFaults(false, true);
    QElapsedTimer clock;
    clock.start();
    auto waiting = std::async(std::launch::async, [&] {
        return observer.SendRequestWithTimeout<electrum::RequestBalanceMessage>(scriptHash);
    });
    ASSERT_TRUE(SpinUntil([&] { return observer.PendingCount() == 1; }, 5000));
    QSignalSpy disconnected(&observer, &BitcoinObserver::Disconnected);
    // The reconnection delay runs from the moment the loss is seen.
    QElapsedTimer sinceLoss;
    QObject::connect(&observer, &BitcoinObserver::Disconnected, [&] { sinceLoss.start(); });
    chain_->DropConnections();
    ASSERT_TRUE(SpinUntil([&] { return waiting.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          9000));
    try {
        waiting.get();
        ADD_FAILURE() << "a request on a dropped connection succeeded";
    } catch (const Error& error) {
        EXPECT_EQ(error, (Error{2, "connection lost"}));
    }
    EXPECT_LT(clock.elapsed(), 9000);
    EXPECT_EQ(observer.PendingCount(), 0u);
    EXPECT_EQ(disconnected.count(), 1);
    chain_->SetFaults(false, false);

    // The reconnection follows by itself, after its delay, to the same node.
    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 2; }, 15000));
    // Delay timers may fire up to 5 % early.
    EXPECT_GE(sinceLoss.elapsed(), BitcoinObserver::kReconnectDelayMs * 95 / 100);
    EXPECT_EQ((Request<electrum::RequestBalanceMessage>(observer, scriptHash)).confirmed, 25'000);

    // Stopped, it stays down.
    observer.Stop();
    SpinFor(BitcoinObserver::kReconnectDelayMs + 1000);
    EXPECT_EQ(connected.count(), 2);
}

TEST_F(BitcoinObserverChain, AClosedPortMovesToTheNextNodeAndTheChoiceIsRemembered) {
    const std::string closed = "wss://127.0.0.1:" + std::to_string(ClosedPort());
    FixedConfigurator config(MakeConfig({closed, Url()}, TrustCa()));
    {
        BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
        QSignalSpy connected(&observer, &BitcoinObserver::Connected);
        QElapsedTimer clock;
        clock.start();
        observer.Start();
        ASSERT_TRUE(SpinUntil([&] { return connected.count() == 1; }, 20000));
        // The retry comes after the reconnection delay (timers may fire up to 5 % early).
        EXPECT_GE(clock.elapsed(), BitcoinObserver::kReconnectDelayMs * 95 / 100);
        EXPECT_EQ(observer.NodeIndex(), 1);
        EXPECT_TRUE(Remembers("bitcoin-observer::bitcoin", Url()));
    }
    // The next run starts at the remembered node, with no wait. It reads the store off the thread
    // that starts it: while this thread holds the store's file, the start neither waits for it
    // nor fails, and the connection follows once the file is free.
    BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
    QSignalSpy connected(&observer, &BitcoinObserver::Connected);
    QElapsedTimer clock;
    clock.start();
    {
        const database::sql::FileLock held(MakeDatabaseSettings().GetFilePath());
        observer.Start();
        SpinFor(300);
        EXPECT_EQ(connected.count(), 0);
    }
    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 1; }, 15000));
    EXPECT_LT(clock.elapsed(), BitcoinObserver::kReconnectDelayMs);
    EXPECT_EQ(observer.NodeIndex(), 1);
}

TEST_F(BitcoinObserverChain, EverySocketErrorOfAnAttemptSchedulesAReconnection) {
    // The attempt stays open against a server that never answers; each error is raised on it the
    // way the socket raises it. Those that tell of a bad node also move on to the next one.
    SilentServer silent;
    FixedConfigurator config(MakeConfig({silent.Url(), Url()}, TrustCa()));
    using E = QAbstractSocket::SocketError;
    struct Case {
        E error;
        bool moves;
    };
    const Case cases[] = {
        {E::UnknownSocketError, true},         {E::ConnectionRefusedError, true},
        {E::RemoteHostClosedError, true},      {E::HostNotFoundError, true},
        {E::SocketAccessError, true},          {E::SocketResourceError, false},
        {E::SocketTimeoutError, false},        {E::DatagramTooLargeError, false},
        {E::NetworkError, true},               {E::AddressInUseError, true},
        {E::SocketAddressNotAvailableError, true}, {E::UnsupportedSocketOperationError, true},
        {E::UnfinishedSocketOperationError, false}, {E::ProxyAuthenticationRequiredError, true},
        {E::SslHandshakeFailedError, true},    {E::ProxyConnectionRefusedError, true},
        {E::ProxyConnectionClosedError, true}, {E::ProxyConnectionTimeoutError, true},
        {E::ProxyNotFoundError, true},         {E::ProxyProtocolError, true},
        {E::OperationError, false},            {E::SslInternalError, false},
        {E::SslInvalidUserDataError, false},   {E::TemporaryError, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QMetaEnum::fromType<E>().valueToKey(c.error));
        // Fresh choice of the first node for every case.
        ASSERT_TRUE(database::sql::MakeVelkorDatabase(MakeDatabaseSettings())
                        ->SetUserData("bitcoin-observer::bitcoin::last-node-url", silent.Url()));
        BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
        // Nothing fires by itself while the case runs.
        observer.SetTimings(600000, 600000, 600000);
        const int accepted = silent.accepted;
        observer.Start();
        ASSERT_TRUE(SpinUntil([&] { return silent.accepted == accepted + 1; }, 5000));
        ASSERT_EQ(ReconnectHelperOf(observer).Pending(), 0);
        ASSERT_TRUE(QMetaObject::invokeMethod(&observer, "OnSocketError", Qt::DirectConnection, Q_ARG(QAbstractSocket::SocketError, c.error)));
        EXPECT_GE(ReconnectHelperOf(observer).Pending(), 1);
        EXPECT_EQ(observer.NodeIndex(), c.moves ? 1 : 0);
        observer.Stop();
    }
}

TEST_F(BitcoinObserverChain, AHandshakeThatNeverCompletesIsGivenUpForTheNextNode) {
    QTemporaryDir dir;
    const auto standIn = velkor::test::TestCertificates::Make();
    const QString standInCa = dir.filePath("stand-in-ca.pem");
    ASSERT_TRUE(standIn.WriteCaFile(standInCa));
    nlohmann::json trust = {{"ca-files", {chain_->CaFile().toStdString(), standInCa.toStdString()}}};
    struct Case {
        const char* what;
        const velkor::test::TestCertificates* tls;
    };
    const Case cases[] = {{"no answer to the TLS hello", nullptr},
                          {"TLS up, no answer to the WebSocket upgrade", &standIn}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(database::sql::MakeVelkorDatabase(MakeDatabaseSettings())
                        ->SetUserData("bitcoin-observer::bitcoin::last-node-url", ""));
        SilentServer silent(c.tls);
        FixedConfigurator config(MakeConfig({silent.Url(), Url()}, trust));
        BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
        constexpr int kHandshakeMs = 1500;
        observer.SetTimings(300, kHandshakeMs, BitcoinObserver::kPingIntervalMs);
        QSignalSpy connected(&observer, &BitcoinObserver::Connected);
        QSignalSpy notes(&observer, &BitcoinObserver::ConnectionNotification);
        QElapsedTimer clock;
        clock.start();
        observer.Start();
        ASSERT_TRUE(SpinUntil([&] { return connected.count() == 1; }, 20000));
        EXPECT_GE(clock.elapsed(), kHandshakeMs * 95 / 100);
        EXPECT_EQ(observer.NodeIndex(), 1);
        EXPECT_TRUE(Remembers("bitcoin-observer::bitcoin", Url()));
        EXPECT_EQ(silent.accepted, 1);
        EXPECT_TRUE(SpinUntil([&] { return silent.closed_by_client == 1; }, 5000));
        EXPECT_EQ(silent.upgrade_request_read, c.tls != nullptr);
        EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const QList<QVariant>& note) {
            return note.at(1).toString().endsWith("socket error - handshake timeout");
        }));
        observer.Stop();
    }
}

TEST_F(BitcoinObserverChain, AServerThatStopsAnsweringIsLeftForTheNextNode) {
    // The same front under two names: the second stands for the next server of the list.
    const std::string first = Url();
    QUrl second = chain_->ElectrumUrl();
    second.setHost("localhost");
    FixedConfigurator config(MakeConfig({first, second.toString().toStdString()}, TrustCa()));
    BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
    constexpr int kPingMs = 300;
    observer.SetTimings(300, BitcoinObserver::kHandshakeTimeoutMs, kPingMs);
    QSignalSpy connected(&observer, &BitcoinObserver::Connected);
    QSignalSpy disconnected(&observer, &BitcoinObserver::Disconnected);
    observer.Start();
    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 1; }, 15000));
    EXPECT_EQ(observer.NodeIndex(), 0);

    // A server that answers its pings keeps the connection.
    SpinFor(kPingMs * 8);
    EXPECT_EQ(disconnected.count(), 0);

    // It reads requests and answers none: the pings go unanswered and the connection is dropped.
    chain_->SetFaults(false, true);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(SpinUntil([&] { return disconnected.count() == 1; }, 10000));
    // Found by the pings, within a few of their intervals.
    EXPECT_LE(clock.elapsed(), kPingMs * (BitcoinObserver::kPingFailureLimit + 2) + 2000);
    chain_->SetFaults(false, false);

    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 2; }, 15000));
    EXPECT_EQ(observer.NodeIndex(), 1);
    EXPECT_TRUE(Remembers("bitcoin-observer::bitcoin", second.toString().toStdString()));
    observer.Stop();
}

TEST_F(BitcoinObserverChain, TheVersionIsAgreedFirstAndAServerOutsideTheRangeIsLeftForTheNextNode) {
    // The same front under two names; it answers a protocol version the wallet does not speak.
    QUrl second = chain_->ElectrumUrl();
    second.setHost("localhost");
    FixedConfigurator config(MakeConfig({Url(), second.toString().toStdString()}, TrustCa()));
    BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
    observer.SetTimings(300, BitcoinObserver::kHandshakeTimeoutMs, BitcoinObserver::kPingIntervalMs);
    QSignalSpy connected(&observer, &BitcoinObserver::Connected);
    QSignalSpy notes(&observer, &BitcoinObserver::ConnectionNotification);
    chain_->SetProtocolVersion("1.2");
    observer.Start();
    // Both names are tried and left; the socket connected each time, the observer never did.
    ASSERT_TRUE(SpinUntil([&] { return observer.NodeIndex() >= 2; }, 15000));
    EXPECT_EQ(connected.count(), 0);
    EXPECT_EQ(observer.ProtocolVersion(), "");
    const bool told = std::any_of(notes.begin(), notes.end(), [](const QList<QVariant>& note) {
        return note.at(1).toString().endsWith("unsupported server");
    });
    EXPECT_TRUE(told);

    // Speaking a version in range again, it is taken; the front, which closes a session whose
    // first request is anything else, answers the requests that follow.
    chain_->SetProtocolVersion("");
    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 1; }, 15000));
    EXPECT_EQ(observer.ProtocolVersion(), "1.4");
    EXPECT_TRUE((Request<electrum::RequestHistoryMessage>(observer, electrum::ScriptHashOf(TestScript(0x51)))).empty());
    observer.Stop();
    EXPECT_EQ(observer.ProtocolVersion(), "");
}

// A Bitcoin account given an Orvelle server, whose genesis block is none of Bitcoin's: the server
// is left like one of an unsupported version. A request and a subscription made while it was
// being asked never reach it: the request ends without an answer, and a payment to the subscribed
// script brings no notification. The regtest front of Bitcoin is taken.
TEST_F(BitcoinObserverChain, AServerOfAnotherNetworkIsLeftAndAnswersNothing) {
    velkor::test::ElectrumChain orvelle(velkor::test::ElectrumChain::Kind::Orvelle);
    nlohmann::json config = {{"common", {{"net-type", "mainnet"}}},
                             {"mainnet",
                              {{"servers",
                                {{"bitcoin",
                                  {{"nodes", {orvelle.ElectrumUrl().toString().toStdString()}},
                                   {"tls", {{"ca-files", {orvelle.CaFile().toStdString()}}}}}}}}}}};
    FixedConfigurator configurator(config);
    BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &configurator);
    observer.SetTimings(300, BitcoinObserver::kHandshakeTimeoutMs, BitcoinObserver::kPingIntervalMs);
    QSignalSpy connected(&observer, &BitcoinObserver::Connected);
    QSignalSpy notifications(&observer, &BitcoinObserver::NewNotification);
    const chain::Script script = TestScript(0x61);
    const std::string scriptHash = electrum::ScriptHashOf(script);
    observer.Start();
    // While the first connection is being made, before the server's network is known.
    ASSERT_TRUE(SpinUntil([&] { return observer.NodeIndex() >= 0; }, 15000));
    observer.SubscribeScriptHash(scriptHash);
    EXPECT_THROW((Request<electrum::RequestHistoryMessage>(observer, scriptHash)), Error);
    ASSERT_TRUE(observer.GetNetworkMismatch().has_value());
    EXPECT_EQ(observer.GetNetworkMismatch()->expected, "Bitcoin");
    EXPECT_TRUE(observer.GetNetworkMismatch()->found.starts_with("genesis block "))
        << observer.GetNetworkMismatch()->found;
    orvelle.FundScript(ScriptBytes(script), 25'000, true);
    SpinFor(3000);
    EXPECT_EQ(notifications.count(), 0);
    EXPECT_EQ(connected.count(), 0);
    EXPECT_EQ(observer.ProtocolVersion(), "");
    EXPECT_NE(observer.GetConnectionState(), network::INetworkService::ConnectionState::Connected);
    observer.Stop();

    // Bitcoin's regtest front, for the same main network wallet: a private chain is taken.
    nlohmann::json regtest = MakeConfig({Url()}, TrustCa());
    regtest["common"]["net-type"] = "mainnet";
    regtest["mainnet"] = regtest["testnet"];
    regtest.erase("testnet");
    FixedConfigurator accepting(regtest);
    BitcoinObserver accepted(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &accepting);
    QSignalSpy up(&accepted, &BitcoinObserver::Connected);
    accepted.Start();
    ASSERT_TRUE(SpinUntil([&] { return up.count() == 1; }, 15000));
    EXPECT_FALSE(accepted.GetNetworkMismatch().has_value());
    chain_->FundScript(ScriptBytes(script), 25'000, true);
    EXPECT_EQ((Request<electrum::RequestBalanceMessage>(accepted, scriptHash)).confirmed, 25'000);
    accepted.Stop();
}

TEST_F(BitcoinObserverChain, ManyRequestsGoOutWithoutWaitingForEachAnswerAndComeBackInOrder) {
    FixedConfigurator config(MakeConfig({Url()}, TrustCa()));
    BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
    // No ping joins the requests counted below.
    observer.SetTimings(BitcoinObserver::kReconnectDelayMs, BitcoinObserver::kHandshakeTimeoutMs, 3'600'000);
    QSignalSpy connected(&observer, &BitcoinObserver::Connected);
    observer.Start();
    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 1; }, 15000));

    std::vector<std::string> hashes;
    for (int i = 0; i < 150; ++i) {
        hashes.push_back(electrum::ScriptHashOf(TestScript(static_cast<uint8_t>(0x60 + i))));
    }
    for (int i : {0, 77, 149}) {
        chain_->FundScript(ScriptBytes(TestScript(static_cast<uint8_t>(0x60 + i))), 10'000 + i, false);
    }
    chain_->Mine(1);

    // A stalled server: the window fills and no more is sent until answers come.
    chain_->SetFaults(false, true);
    auto stalled = std::async(std::launch::async, [&] {
        return observer.SendRequestsWithTimeout<electrum::RequestBalanceMessage>(hashes);
    });
    ASSERT_TRUE(SpinUntil([&] { return observer.PendingCount() == BitcoinObserver::kPipelineWindow; }, 5000));
    SpinFor(500);
    EXPECT_EQ(observer.PendingCount(), BitcoinObserver::kPipelineWindow);
    chain_->DropConnections();
    ASSERT_TRUE(SpinUntil([&] { return stalled.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
    EXPECT_THROW(stalled.get(), Error);
    EXPECT_EQ(observer.PendingCount(), 0u);
    chain_->SetFaults(false, false);

    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 2; }, 15000));
    auto answered = std::async(std::launch::async, [&] {
        return observer.SendRequestsWithTimeout<electrum::RequestBalanceMessage>(hashes);
    });
    ASSERT_TRUE(SpinUntil([&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
    const auto balances = answered.get();
    ASSERT_EQ(balances.size(), hashes.size());
    for (size_t i = 0; i < balances.size(); ++i) {
        const int64_t expected = (i == 0 || i == 77 || i == 149) ? 10'000 + static_cast<int64_t>(i) : 0;
        EXPECT_EQ(balances[i].confirmed, expected) << i;
    }
    EXPECT_EQ(observer.PendingCount(), 0u);

    // An error ends the call with that error and leaves nothing registered.
    chain_->RefuseMethods({"blockchain.scripthash.get_balance"});
    auto refused = std::async(std::launch::async, [&] {
        return observer.SendRequestsWithTimeout<electrum::RequestBalanceMessage>(hashes);
    });
    ASSERT_TRUE(SpinUntil([&] { return refused.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
    EXPECT_THROW(refused.get(), Error);
    chain_->RefuseMethods({});
    SpinUntil([&] { return observer.PendingCount() == 0; }, 5000);
    EXPECT_EQ(observer.PendingCount(), 0u);
    observer.Stop();
}

TEST(OrvelleObserverChain, ServesTheOrvelleChainUnderItsOwnNameAndLastNodeKey) {
    velkor::utils::WalletRunState::SetActive(kWallet, true);
    ASSERT_TRUE(database::sql::MakeVelkorDatabase(MakeDatabaseSettings())->CreateOrUpdate({}));
    velkor::test::ElectrumChain chain(velkor::test::ElectrumChain::Kind::Orvelle);
    const std::string url = chain.ElectrumUrl().toString().toStdString();
    nlohmann::json document = MakeConfig({}, nullptr);
    document["testnet"]["servers"]["orvelle"] = {{"nodes", {url}},
                                                 {"tls", {{"ca-files", {chain.CaFile().toStdString()}}}}};
    FixedConfigurator config(document);
    orvelle::OrvelleObserver observer(TestWalletId(), MakeDatabaseSettings(), "orvelle", &config);
    EXPECT_EQ(observer.MakeStatusText("connected"), "orvelle-observer::orvelle service: connected");
    QSignalSpy connected(&observer, &BitcoinObserver::Connected);
    observer.Start();
    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 1; }, 15000));
    EXPECT_TRUE(Remembers("orvelle-observer::orvelle", url));

    const chain::Script script = TestScript(0x42);
    chain.FundScript(ScriptBytes(script), 40'000, true);
    EXPECT_EQ((Request<electrum::RequestBalanceMessage>(observer, electrum::ScriptHashOf(script))).confirmed, 40'000);
    observer.Stop();
}

// A server that shows a payment of the pool in a block of its own making: its history lists the
// payment at the tip's height, its Merkle branch leads to the payment's id as that block's root,
// and it serves a header there whose root is that id. The wallet counts the block only once the
// header passes its own checks, so the payment stays unconfirmed whatever the header gets wrong,
// and the headers before the refused one still count. Once a real block holds the payment and the
// server tells the truth, the same read finds it confirmed.
TEST_F(BitcoinObserverChain, ATransactionCountsAsMinedOnlyByAProofToAHeaderTheWalletChecked) {
    const QByteArray script = ScriptBytes(TestScript(0x31));
    const std::string txid = chain_->FundScript(script, 70'000, false).txid.toStdString();
    const int height = chain_->Height();
    velkor::test::ElectrumTestClient honest(chain_->HonestElectrumUrl(), chain_->CaFile());
    const auto headerAt = [&](int at) {
        const std::string hex = honest.Result("blockchain.block.header", {at}).toString().toStdString();
        return *chain::BlockHeader::Parse(velkor::utils::FromHex(hex));
    };
    const chain::BlockHeader real = headerAt(height);
    chain::Hash32 root{};
    const auto id = velkor::utils::FromHex(velkor::utils::ReverseHexBytes(txid));
    std::copy(id.begin(), id.end(), root.begin());
    // A header at the tip's height whose root is the payment's id, its nonce found for `bits`.
    const auto forged = [&](uint32_t bits, const chain::Hash32& previous) {
        chain::BlockHeader header = real;
        header.previous = previous;
        header.merkle_root = root;
        header.bits = bits;
        const auto target = chain::TargetFromBits(bits);
        for (header.nonce = 0; target && !chain::HashMeetsTarget(header.Hash(), *target); ++header.nonce) {
        }
        return velkor::utils::ToHex(header.Serialize());
    };
    const std::string scriptHash = electrum::ScriptHashOf(chain::Script(chain::Bytes(script.begin(), script.end())));
    const nlohmann::json listed = {{"history", {{scriptHash, {{{"tx_hash", txid}, {"height", height}}}}}},
                                   {"merkle", {{txid, {{"block_height", height}, {"merkle", nlohmann::json::array()}, {"pos", 0}}}}}};
    chain::Hash32 elsewhere{};
    elsewhere.fill(0x5a);
    struct Case {
        const char* what;
        std::string header;
    };
    const Case cases[] = {
        {"its hash above the target its bits claim", [&] {
             chain::BlockHeader header = headerAt(height);
             header.merkle_root = root;
             header.bits = 0x1d00ffff;
             return velkor::utils::ToHex(header.Serialize());
         }()},
        {"bits easier than the network's limit", forged(0x20ffffff, real.previous)},
        {"no link to the block before", forged(real.bits, elsewhere)},
    };
    const QString store = filesystem::GetAppDataPath() + "/observer/headers-bitcoin-testnet.bin";
    FixedConfigurator config(MakeConfig({Url()}, TrustCa()));
    const auto read = [&](BitcoinObserver& observer) {
        auto answer = std::async(std::launch::async, [&] { return observer.Chain().Transaction(txid); });
        SpinUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
        return answer.get();
    };
    const auto tip = [&](BitcoinObserver& observer) {
        auto answer = std::async(std::launch::async, [&] { return observer.Chain().TipHeight(); });
        SpinUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
        return answer.get();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(store);
        nlohmann::json lies = listed;
        lies["headers"] = {{std::to_string(height), c.header}};
        chain_->SetLies(lies);
        BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
        observer.Start();
        ASSERT_TRUE(SpinUntil(
            [&] { return observer.GetConnectionState() == network::INetworkService::ConnectionState::Connected; }, 15000));
        const auto tx = read(observer);
        EXPECT_EQ(tx.txid, txid);
        EXPECT_FALSE(tx.confirmations);
        EXPECT_FALSE(tx.blockhash);
        EXPECT_EQ(tip(observer), height - 1);
        observer.Stop();
    }

    chain_->SetLies({{"clear", true}});
    chain_->Mine(1);
    QFile::remove(store);
    BitcoinObserver observer(TestWalletId(), MakeDatabaseSettings(), "bitcoin", &config);
    observer.Start();
    ASSERT_TRUE(SpinUntil(
        [&] { return observer.GetConnectionState() == network::INetworkService::ConnectionState::Connected; }, 15000));
    const auto mined = read(observer);
    EXPECT_EQ(mined.confirmations.value_or(0), 1);
    EXPECT_EQ(mined.blockhash.value_or(""), chain::HashToHex(headerAt(height + 1).Hash()));
    observer.Stop();
}

}  // namespace
}  // namespace velkor::core::bitcoin
