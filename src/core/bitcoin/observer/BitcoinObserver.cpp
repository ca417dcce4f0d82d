/*
 * Keeps a WebSocket connection to an Electrum server and uses it for requests only after the
 * server has shown a supported version and the right network. Connect opens the socket, the
 * connected state sends the version request, its answer leads to the genesis request, and a
 * matching hash releases the held requests and reports Connected. Failures on the way go to the
 * reconnect helper, most after moving to the next node. attempt_open_ spans this handshake,
 * network_checked_ marks its success, and connect_issued_ lets the node index advance once per
 * attempt. pending_ matches replies to requests.
 */
#include "core/bitcoin/observer/BitcoinObserver.h"

#include "core/network/TlsTrust.h"

#include "core/bitcoin/observer/ChainVerifier.h"

#include "app/config/IConfigurator.h"
#include "app/config/VelkorConfigurator.h"
#include "app/utils/Log.h"
#include "core/database/sql/StoredUserValue.h"
#include "core/bitcoin/electrum/GenesisHeaderMessage.h"
#include "core/bitcoin/electrum/ServerPingMessage.h"
#include "core/bitcoin/electrum/ServerVersionMessage.h"
#include "core/bitcoin/electrum/SubscribeScriptHashMessage.h"
#include "core/network/NodeChoice.h"
#include "core/network/PingHelper.h"
#include "core/network/ReconnectHelper.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMetaEnum>
#include <QNetworkProxy>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace velkor::core::bitcoin {

namespace {

constexpr int kChannel = log::BitcoinObserver;

template <typename Enum>
const char* EnumName(Enum value) {
    // valueToKey returns null for a value the enum does not declare, and streaming a null char
    // pointer into the log is undefined behaviour.
    const char* key = QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value));
    return key != nullptr ? key : "Unknown";
}

// Socket errors after which the next node of the list is tried: the connection could not be made
// or was refused or broken by the other side, as opposed to local resource and timing trouble.
bool MovesToNextNode(QAbstractSocket::SocketError error) {
    const int code = static_cast<int>(error);
    // Codes 4 to 6, 11 and those from 19 up stay on the same node. RemoteHostClosedError is 1 and
    // moves on; SocketTimeoutError is 5 and does not.
    return code == -1 || (code >= 0 && code <= 3) || (code >= 7 && code <= 10) || (code >= 12 && code <= 18);
}

// The version request of a connection: its answer, value or error, is handed on as it settles,
// on the thread that read it. Nobody waits on it.
struct VersionRequest : electrum::ServerVersionMessage {
    using ServerVersionMessage::ServerVersionMessage;
    std::function<void(const std::string&, const std::optional<Error>&)> on_answer;

    void ParseResult(const nlohmann::json& reply) override {
        ServerVersionMessage::ParseResult(reply);
        // get() below would block the reading thread without end on a message that was left
        // unsettled, so such a message is settled with an error first.
        if (!IsFinished()) {
            SetError(Error{2, "malformed server.version answer"});
        }
        std::string version;
        std::optional<Error> error;
        try {
            version = GetFuture().get();
        } catch (const Error& e) {
            error = e;
        }
        // Called without a check, so on_answer has to be set before the request is sent, as
        // SendServerVersion does.
        on_answer(version, error);
    }
};

}  // namespace

BitcoinObserver::BitcoinObserver(const WalletId& walletId, const database::DatabaseSettings& databaseSettings,
                                 std::string name, velkor::config::IConfigurator* configurator, QObject* parent)
    : IWsService(parent),
      wallet_id_(walletId),
      database_settings_(databaseSettings),
      name_(std::move(name)),
      reconnect_helper_(new misc::ReconnectHelper(this)),
      ping_helper_(new misc::PingHelper(this)),
      handshake_timer_(new QTimer(this)) {
    handshake_timer_->setSingleShot(true);
    handshake_timer_->setInterval(kHandshakeTimeoutMs);
    ping_helper_->SetInterval(kPingIntervalMs);
    ping_helper_->failure_threshold = kPingFailureLimit;
    nlohmann::json config;
    std::optional<velkor::config::ServerSettings> settings;
    if (configurator != nullptr && configurator->GetConfig(config)) {
        // Any net type other than the text "testnet" counts as mainnet, here and in the name of
        // the header file below.
        testnet_ = velkor::config::VelkorConfigurator::GetNetType(config, "testnet") == "testnet";
        settings = velkor::config::VelkorConfigurator::GetServerSettings(config, name_);
    }
    // The checked headers of this network, kept beside the wallet's store.
    const QString store = database_settings_.directory.isEmpty()
                              ? QString()
                              : database_settings_.directory + QStringLiteral("/headers-") +
                                    QString::fromStdString(name_) +
                                    (testnet_ ? QStringLiteral("-testnet.bin") : QStringLiteral("-mainnet.bin"));
    verifier_ = std::make_unique<ChainVerifier>(*this, store, settings ? settings->checkpoint : std::nullopt);
    // Without settings for this name nothing is wired: the socket's signals and Send lead nowhere.
    // The verifier already exists by then.
    if (!settings) {
        return;
    }
    // Moved only now, because the verifier above still reads the checkpoint from settings.
    settings_ = std::move(*settings);
    Wire();
    // One observer per configured node, to ask more than one server where a server can hide a
    // transaction; started only when first asked.
    if (settings_.nodes.size() > 1) {
        for (size_t i = 0; i < settings_.nodes.size(); ++i) {
            others_.push_back(new BitcoinObserver(*this, settings_.nodes[i], i));
        }
    }
}

// Makes an observer for a single node of the primary's list. It copies the wallet, network and
// settings but makes no further observers, and its service tag, such as "::other-0" for index 0,
// keeps its stored last node apart from the primary's.
BitcoinObserver::BitcoinObserver(BitcoinObserver& primary, const QUrl& node, size_t index)
    : IWsService(&primary),
      wallet_id_(primary.wallet_id_),
      database_settings_(primary.database_settings_),
      name_(primary.name_),
      settings_(primary.settings_),
      reconnect_helper_(new misc::ReconnectHelper(this)),
      ping_helper_(new misc::PingHelper(this)),
      handshake_timer_(new QTimer(this)),
      testnet_(primary.testnet_),
      service_tag_("::other-" + std::to_string(index)) {
    handshake_timer_->setSingleShot(true);
    handshake_timer_->setInterval(kHandshakeTimeoutMs);
    ping_helper_->SetInterval(kPingIntervalMs);
    ping_helper_->failure_threshold = kPingFailureLimit;
    // With one node in the list, a retry comes back to this same server, and ServerUrl can answer
    // without the lock.
    settings_.nodes = {node};
    // Its proofs are checked against the primary's chain; it keeps no headers of its own.
    verifier_ = std::make_unique<ChainVerifier>(*this, QString(), std::nullopt);
    Wire();
}

void BitcoinObserver::Wire() {
    // Queued, so that Send can be emitted on another thread while the socket is touched only on
    // this object's own thread.
    connect(this, &BitcoinObserver::Send, this, &BitcoinObserver::OnSend, Qt::QueuedConnection);
    connect(socket, &QWebSocket::connected, this, &BitcoinObserver::OnSocketConnected);
    connect(socket, &QWebSocket::disconnected, this, &BitcoinObserver::OnSocketDisconnected);
    connect(socket, &QWebSocket::textMessageReceived, this, &BitcoinObserver::OnTextMessageReceived);
    connect(socket, &QWebSocket::binaryMessageReceived, this, &BitcoinObserver::OnBinaryMessageReceived);
    // Qt 6.4 names the signal error; later versions add errorOccurred.
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, &BitcoinObserver::OnSocketError);
    connect(socket, &QWebSocket::stateChanged, this, &BitcoinObserver::OnSocketStateChanged);
    connect(socket, &QWebSocket::peerVerifyError, this, &BitcoinObserver::OnSocketPeerVerifyError);
    // Has to run directly within the signal: ignoreSslErrors takes effect only while the socket is
    // still emitting it, so this connection must not become a queued one.
    connect(socket, &QWebSocket::sslErrors, this, &BitcoinObserver::OnSocketSslErrors);
    // These are the observer's own signals, not the socket's. A socket that is merely open has
    // passed neither the version nor the genesis check, and must not count as a success for the
    // helper.
    connect(this, &BitcoinObserver::Connected, reconnect_helper_, &misc::ReconnectHelper::OnConnected);
    connect(this, &BitcoinObserver::Disconnected, reconnect_helper_, &misc::ReconnectHelper::OnDisconnected);
    // A lost connection cannot answer: its callers learn it now instead of after their time-out.
    connect(this, &BitcoinObserver::Disconnected, this, [this] { pending_.FailAll(Error{2, "connection lost"}); });
    connect(reconnect_helper_, &misc::ReconnectHelper::Reconnect, this, &BitcoinObserver::Reconnect);
    connect(handshake_timer_, &QTimer::timeout, this, &BitcoinObserver::OnHandshakeTimeout);
    connect(ping_helper_, &misc::PingHelper::Ping, this, &BitcoinObserver::SendServerPing);
    connect(ping_helper_, &misc::PingHelper::PingFailed, this, &BitcoinObserver::OnServerSilent);
    reconnect_helper_->delay = kReconnectDelayMs;
    reconnect_helper_->max_delay = kReconnectMaxDelayMs;
}

// Changes the first retry delay, the handshake limit and the ping interval; the maximum delay and
// the number of failed pings allowed stay as set at construction.
void BitcoinObserver::SetTimings(int reconnectDelayMs, int handshakeTimeoutMs, int pingIntervalMs) {
    reconnect_helper_->delay = reconnectDelayMs;
    handshake_timer_->setInterval(handshakeTimeoutMs);
    ping_helper_->SetInterval(pingIntervalMs);
}

BitcoinObserver::~BitcoinObserver() {
    VLOG_VERBOSE(kChannel) << "Destroying";
    // The abort in Stop makes an open socket emit its signals at once. Cutting them first keeps
    // the handlers from running on an object that is being destroyed.
    socket->disconnect(this);
    Stop();
    // The socket's state handler no longer runs at this point, so callers still waiting for a
    // reply are released here.
    pending_.FailAll(Error{2, "Message expired"});
}

void BitcoinObserver::ConfigureTls() {
    std::vector<std::string> missing;
    QSslConfiguration tls = network::TlsConfigurationWithCaFiles(settings_.ca_files, &missing);
    // In Qt this value selects TLS 1.2 alone, not 1.2 and later.
    tls.setProtocol(QSsl::TlsV1_2);
    for (const auto& file : missing) {
        VLOG_ERROR(kChannel) << "No certificate in CA file: " << file;
    }
    socket->setSslConfiguration(tls);
}

void BitcoinObserver::Connect() {
    VLOG_VERBOSE(kChannel) << "Connect";
    // The stored node is loaded asynchronously. The flag is set before Load, so that the Loaded
    // handler finds it and calls Connect again; this first call opens nothing.
    if (!LastNode().IsLoaded()) {
        connect_after_load_ = true;
        LastNode().Load();
        return;
    }
    ConfigureTls();
    socket->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    const auto url = GetNodeUrl();
    // No node to try: no attempt is opened and no retry is scheduled.
    if (!url) {
        return;
    }
    VLOG_VERBOSE(kChannel) << "Try connect to: " << url->toString().toStdString();
    {
        // ServerUrl reads this value from other threads.
        utils::LockGuard lock(url_mutex_);
        current_url_ = *url;
    }
    // Flags and timer are set before open(), because an error it reports is judged by
    // OnSocketError with both flags.
    connect_issued_ = true;
    attempt_open_ = true;
    handshake_timer_->start();
    socket->open(*url);
}

void BitcoinObserver::Disconnect() {
    VLOG_VERBOSE(kChannel) << "Disconnect";
    // Ending the connection on purpose is no failed attempt.
    attempt_open_ = false;
    connect_after_load_ = false;
    handshake_timer_->stop();
    // Dropping an open socket reports UnconnectedState, whose handler does the rest of the reset.
    // With attempt_open_ still set, that handler would take this for a failed attempt and schedule
    // a retry.
    socket->abort();
}

void BitcoinObserver::Reconnect() {
    Q_EMIT ConnectionNotification(velkor::common::NotificationType(3), MakeStatusText("reconnect"));
    VLOG_VERBOSE(kChannel) << "Reconnect";
    Disconnect();
    Connect();
}

// Also the prefix of the key under which LastNode keeps the node URL, so a changed name no longer
// finds the value stored before.
std::string BitcoinObserver::ServiceName() const {
    return "bitcoin-observer::" + name_ + service_tag_;
}

// Returns the other servers that are connected, which may be none, and starts them on the first
// call. It can block the caller, so it must not run on this object's thread: the queued Start and
// the sockets need that thread's event loop, and the wait would only run out.
std::vector<BitcoinObserver*> BitcoinObserver::OtherServers(int waitMs) {
    if (others_.empty()) {
        return {};
    }
    // The exchange lets one caller alone start them. Stop resets the flag, so a call after it
    // starts them again with a new waiting period.
    if (!others_started_.exchange(true)) {
        {
            utils::LockGuard lock(url_mutex_);
            others_start_ = std::chrono::steady_clock::now();
        }
        QMetaObject::invokeMethod(
            this,
            [this] {
                for (BitcoinObserver* other : others_) {
                    other->Start();
                }
            },
            Qt::QueuedConnection);
    }
    const auto connectedOnes = [this] {
        std::vector<BitcoinObserver*> up;
        for (BitcoinObserver* other : others_) {
            if (other->GetConnectionState() == ConnectionState::Connected) {
                up.push_back(other);
            }
        }
        return up;
    };
    // Only their first connection is waited for: one that stays away afterwards must not hold
    // every later look back.
    std::chrono::steady_clock::time_point until;
    {
        utils::LockGuard lock(url_mutex_);
        // Counted from the start, not from this call. With waitMs 3000, a call 2 seconds after the
        // start waits 1 second at most, and one after 10 seconds does not wait.
        until = others_start_ + std::chrono::milliseconds(waitMs);
    }
    while (connectedOnes().size() < others_.size() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Asked again, since the loop may have ended by time with only some of them up.
    return connectedOnes();
}

QUrl BitcoinObserver::ServerUrl() const {
    // The list does not change after construction, so a single node needs no lock; with several,
    // the current one is whatever Connect last chose.
    if (settings_.nodes.size() == 1) {
        return settings_.nodes.front();
    }
    utils::LockGuard lock(url_mutex_);
    return current_url_;
}

void BitcoinObserver::Start() {
    VLOG_VERBOSE(kChannel) << "Start";
    // Enabled before Connect, so that an attempt failing right away is already retried.
    reconnect_helper_->enabled = true;
    SetServiceState(ServiceState::Started);
    Connect();
}

void BitcoinObserver::Stop() {
    VLOG_VERBOSE(kChannel) << "Stop";
    // Turned off before the abort below, whose Disconnected signal reaches the helper and must not
    // bring the connection back.
    reconnect_helper_->enabled = false;
    reconnect_helper_->OnConnected();
    ping_helper_->Stop();
    ping_helper_->Reset();
    attempt_open_ = false;
    connect_after_load_ = false;
    handshake_timer_->stop();
    VLOG_VERBOSE(kChannel) << "Disconnect";
    socket->abort();
    // The others are stopped only if OtherServers had started them.
    if (others_started_.exchange(false)) {
        for (BitcoinObserver* other : others_) {
            other->Stop();
        }
    }
    SetServiceState(ServiceState::Stopped);
}

void BitcoinObserver::Restart() {
    VLOG_VERBOSE(kChannel) << "Restart";
    Stop();
    Start();
}

int BitcoinObserver::NodeListLogChannel() const {
    return kChannel;
}

std::vector<QUrl> BitcoinObserver::GetNodeAddresses() const {
    if (settings_.nodes.empty()) {
        VLOG_ERROR(NodeListLogChannel()) << "Invalid node addresses";
    }
    return settings_.nodes;
}

// Gives no value when the node list is empty or the stored last node is not loaded yet; Connect
// then opens nothing.
std::optional<QUrl> BitcoinObserver::GetNodeUrl() {
    const auto nodes = GetNodeAddresses();
    if (nodes.empty() || !LastNode().IsLoaded()) {
        return std::nullopt;
    }
    const auto url = network::ChooseNode(nodes, [this] { return LastNode().Value(); }, node_index_);
    // Written when it changes only: a server that is away is asked again every few seconds.
    if (url && !connect_issued_) {
        LastNode().Set(url->toString().toStdString());
    }
    return url;
}

database::sql::StoredUserValue& BitcoinObserver::LastNode() {
    if (last_node_ == nullptr) {
        last_node_ = new database::sql::StoredUserValue(database_settings_, ServiceName() + "::last-node-url", this);
        connect(last_node_, &database::sql::StoredUserValue::Loaded, this, [this] {
            // Taking the flag out with exchange makes a load trigger one Connect at most, and a
            // load that ends after Disconnect or Stop opens nothing.
            if (std::exchange(connect_after_load_, false)) {
                Connect();
            }
        });
    }
    return *last_node_;
}

// The message serves only to build the request text. It is not added to pending_, so nobody waits
// for its reply; what the server announces on its own is passed on by ReceiveFrame through
// NewNotification.
void BitcoinObserver::SubscribeScriptHash(const std::string& scriptHash) {
    auto message = std::make_shared<electrum::SubscribeScriptHashMessage>(scriptHash);
    message->SetWalletId(wallet_id_.text);
    Q_EMIT Send(message->GetRequestText());
}

void BitcoinObserver::OnSend(QString data) {
    // A server not yet known to serve the account's network could answer with another chain's
    // coins, or take a payment meant for this one.
    if (attempt_open_ && !network_checked_) {
        held_ << data;
        return;
    }
    Write(data);
}

void BitcoinObserver::Write(const QString& data) const {
    // A raw transaction can carry a swap's secret before the network has it: a broadcast is
    // logged by its method alone.
    const std::string logged = data.contains(QLatin1String("\"blockchain.transaction.broadcast\""))
                                   ? std::string("blockchain.transaction.broadcast (raw transaction not logged)")
                                   : data.toStdString();
    VLOG_VERBOSE(kChannel) << "Send message: " << logged;
    const qint64 written = socket->sendTextMessage(data);
    if (written == data.size()) {
        VLOG_VERBOSE(kChannel) << "Sent to Electrum: " << logged;
    } else {
        VLOG_WARN(kChannel) << "Error write to Electrum: " << socket->errorString().toStdString();
    }
}

// Common path of text and binary frames. Replies go to the waiting messages inside DispatchFrame;
// what comes back are the server's own notifications, which are emitted one by one.
void BitcoinObserver::ReceiveFrame(const QByteArray& frame) {
    if (frame.isEmpty()) {
        return;
    }
    const auto result = pending_.DispatchFrame(frame);
    if (result.too_large) {
        VLOG_ERROR(kChannel) << "Reply too large, dropping the connection";
        // The abort takes the normal way of a lost connection: the state handler resets the
        // handshake data, and Disconnected fails the requests still waiting.
        socket->abort();
        return;
    }
    for (const auto& notification : result.notifications) {
        Q_EMIT NewNotification(notification);
    }
}

void BitcoinObserver::OnTextMessageReceived(QString message) {
    ReceiveFrame(message.toUtf8());
}

void BitcoinObserver::OnBinaryMessageReceived(QByteArray message) {
    ReceiveFrame(message);
}

// Only reports the open socket. The handshake starts in OnSocketStateChanged, and the observer
// counts as connected after the genesis check.
void BitcoinObserver::OnSocketConnected() {
    Q_EMIT ConnectionNotification(velkor::common::NotificationType(2), MakeStatusText("connected"));
    VLOG_VERBOSE(kChannel) << "Connected";
}

void BitcoinObserver::OnSocketDisconnected() {
    Q_EMIT ConnectionNotification(velkor::common::NotificationType(3), MakeStatusText("disconnected"));
    VLOG_WARN(kChannel) << "Disconnected";
}

// Advances once per attempt, however many failure paths report it. After a handshake time-out has
// moved the index, a socket error from the same attempt finds the flag cleared and does not skip
// another node.
void BitcoinObserver::MoveToNextNode() {
    if (connect_issued_) {
        connect_issued_ = false;
        ++node_index_;
    }
}

void BitcoinObserver::AttemptFailed() {
    // Cleared here so that the UnconnectedState that follows an abort does not schedule a second
    // retry.
    attempt_open_ = false;
    handshake_timer_->stop();
    // A failed attempt never reached the connected state, so no Disconnected follows it: the
    // retry is scheduled here.
    reconnect_helper_->OnDisconnected();
}

void BitcoinObserver::OnSocketError(QAbstractSocket::SocketError error) {
    const bool moves = MovesToNextNode(error) && connect_issued_;
    if (moves) {
        MoveToNextNode();
    }
    // Any error before the connection is up ends the attempt, whether or not it moves on to the
    // next node; a broken connection that moves on is retried at once as well.
    if (moves || attempt_open_) {
        AttemptFailed();
    }
    const QString name = QString::fromLatin1(EnumName(error));
    Q_EMIT ConnectionNotification(velkor::common::NotificationType(4), MakeStatusText("socket error - " + name));
    VLOG_ERROR(kChannel) << "Socket error - " << name.toStdString();
}

void BitcoinObserver::OnSocketStateChanged(QAbstractSocket::SocketState state) {
    if (state == QAbstractSocket::UnconnectedState) {
        ping_helper_->Stop();
        ping_helper_->Reset();
        // With null ids, an answer of the old connection that is still queued matches nothing and
        // is dropped.
        version_id_ = QUuid();
        genesis_id_ = QUuid();
        // Held requests end at their callers' time-outs, as any sent to a lost connection.
        network_checked_ = false;
        held_.clear();
        {
            utils::LockGuard lock(protocol_mutex_);
            protocol_version_.clear();
        }
        // An attempt that ended without reaching the connected state and without an error that
        // already scheduled the retry.
        if (attempt_open_) {
            AttemptFailed();
        }
        // Comes last because Disconnected wakes the reconnect helper and fails the pending
        // requests; both should meet an observer that is already reset.
        SetConnectionState(ConnectionState::Disconnected);
    } else if (state == QAbstractSocket::ConnectedState) {
        // The attempt stays open, under the handshake time limit, until the version is agreed.
        SendServerVersion();
    }
    VLOG_VERBOSE(kChannel) << "Socket state changed - " << EnumName(state);
}

void BitcoinObserver::OnSocketPeerVerifyError(const QSslError& error) {
    VLOG_ERROR(kChannel) << error.errorString().toStdString();
}

void BitcoinObserver::OnSocketSslErrors(const QList<QSslError>& errors) {
    for (const auto& error : errors) {
        VLOG_ERROR(kChannel) << error.errorString().toStdString();
    }
    // Only a certificate the user pinned for this server lets errors pass; a self-signed or
    // mismatched certificate alone never does.
    const QSslCertificate peer = socket->sslConfiguration().peerCertificate();
    // Returning without ignoring the errors lets the TLS handshake fail, which then arrives as a
    // socket error.
    if (!network::IsPinnedCertificate(peer, settings_.cert_sha256)) {
        return;
    }
    // Passing the list limits the exception to the errors reported here; the overload without
    // arguments would let others pass as well.
    socket->ignoreSslErrors(errors);
    VLOG_VERBOSE(kChannel) << "Ignore SSL errors of the pinned certificate "
                           << peer.digest(QCryptographicHash::Sha256).toHex().toStdString();
}

}  // namespace velkor::core::bitcoin

namespace velkor::core::bitcoin {

// One limit covers the whole way from open() through TLS and the version answer to the accepted
// genesis hash, since the timer starts in Connect and stops only when the attempt ends. A server
// that accepts the socket but stays silent is left this way.
void BitcoinObserver::OnHandshakeTimeout() {
    if (!attempt_open_) {
        return;
    }
    VLOG_ERROR(kChannel) << "Handshake not completed within " << handshake_timer_->interval() << " ms";
    Q_EMIT ConnectionNotification(velkor::common::NotificationType(4), MakeStatusText("socket error - handshake timeout"));
    MoveToNextNode();
    AttemptFailed();
    socket->abort();
}

void BitcoinObserver::SendServerPing() {
    // Takes out the previous ping if it was never answered, so that pings to a silent server do
    // not pile up in pending_.
    pending_.Remove(last_ping_id_);
    // The reply may be read after the helper is gone; the QPointer is null by then and the
    // callback does nothing.
    const QPointer<misc::PingHelper> pinger(ping_helper_);
    auto message = std::make_shared<electrum::ServerPingMessage>([pinger] {
        if (pinger) {
            pinger->OnPong(true);
        }
    });
    message->SetWalletId(wallet_id_.text);
    last_ping_id_ = message->GetId();
    pending_.Add(message);
    Write(message->GetRequestText());
}

void BitcoinObserver::OnServerSilent() {
    VLOG_ERROR(kChannel) << "Server does not answer, trying the next node";
    Q_EMIT ConnectionNotification(velkor::common::NotificationType(4), MakeStatusText("server not answering"));
    // The index moves before the drop, because the retry that the drop sets off chooses its node
    // by it.
    MoveToNextNode();
    // The drop reaches the reconnect helper through Disconnected, like any lost connection.
    Disconnect();
}

}  // namespace velkor::core::bitcoin

namespace velkor::core::bitcoin {

// Empty until the genesis check has passed, and empty again once the socket is lost. The lock
// allows calls from other threads.
std::string BitcoinObserver::ProtocolVersion() const {
    utils::LockGuard lock(protocol_mutex_);
    return protocol_version_;
}

void BitcoinObserver::SendServerVersion() {
    const QString application = QCoreApplication::applicationName();
    auto message = std::make_shared<VersionRequest>(application.isEmpty() ? std::string("Quorvex")
                                                                          : application.toStdString());
    message->SetWalletId(wallet_id_.text);
    const QPointer<BitcoinObserver> self(this);
    // The callback keeps the id and not the message: it is stored inside the message, and a shared
    // pointer to it would keep the message alive for good.
    message->on_answer = [self, id = message->GetId()](const std::string& version, const std::optional<Error>& error) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, id, version, error] {
                // An answer for an earlier connection finds another id and changes nothing.
                if (self && self->version_id_ == id) {
                    self->OnServerVersion(version, error);
                }
            },
            Qt::QueuedConnection);
    };
    // Set before the request is registered and written, so that its answer finds the matching id.
    version_id_ = message->GetId();
    pending_.Add(message);
    // Written directly, because OnSend would hold this request until the genesis check, which
    // itself waits for this answer.
    Write(message->GetRequestText());
}

void BitcoinObserver::OnServerVersion(const std::string& version, const std::optional<Error>& error) {
    version_id_ = QUuid();
    // The attempt may have ended, by time-out or Disconnect, while the answer was queued.
    if (!attempt_open_) {
        return;
    }
    // A choice of "1.4.2" goes on to the genesis request; "1.7" lies above the maximum and is
    // treated like a refusal.
    if (error || !electrum::ServerVersionMessage::IsSupported(version)) {
        const std::string why = error ? "refused the version request: " + error->message
                                      : "chose protocol version " + version;
        VLOG_ERROR(kChannel) << "Server " << why << ", trying the next node";
        Q_EMIT ConnectionNotification(velkor::common::NotificationType(4), MakeStatusText("unsupported server"));
        MoveToNextNode();
        AttemptFailed();
        socket->abort();
        return;
    }
    VLOG_VERBOSE(kChannel) << "Protocol version " << version;
    // Kept aside for now: ProtocolVersion shows it only after the genesis check, so readers never
    // see the version of a server that is then rejected.
    agreed_version_ = version;
    SendGenesisRequest();
}

// The hash of the last server that passed the check; a lost connection does not clear it.
std::string BitcoinObserver::GenesisHash() const {
    utils::LockGuard lock(mismatch_mutex_);
    return genesis_hash_;
}

// Stays set through retries and disconnects until a server of the right network is found.
std::optional<network::NetworkMismatch> BitcoinObserver::GetNetworkMismatch() const {
    utils::LockGuard lock(mismatch_mutex_);
    return mismatch_;
}

// The index moves and the attempt is closed before the abort, whose state handler would otherwise
// count the same failure again.
void BitcoinObserver::LeaveServer() {
    MoveToNextNode();
    AttemptFailed();
    socket->abort();
}

void BitcoinObserver::SendGenesisRequest() {
    const QPointer<BitcoinObserver> self(this);
    // The message's own id, known once it is made; an answer for an earlier connection finds
    // another id and changes nothing.
    auto sent = std::make_shared<QUuid>();
    auto message = std::make_shared<electrum::GenesisHeaderMessage>([self, sent](const std::string& hash) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, id = *sent, hash] {
                if (self && self->genesis_id_ == id) {
                    self->OnGenesisHash(hash);
                }
            },
            Qt::QueuedConnection);
    });
    *sent = message->GetId();
    message->SetWalletId(wallet_id_.text);
    genesis_id_ = message->GetId();
    pending_.Add(message);
    Write(message->GetRequestText());
}

void BitcoinObserver::OnGenesisHash(const std::string& hash) {
    genesis_id_ = QUuid();
    if (!attempt_open_) {
        return;
    }
    // An empty hash means the answer held no usable genesis header, so the network cannot be
    // confirmed.
    if (hash.empty()) {
        VLOG_ERROR(kChannel) << "Server does not show its genesis block, trying the next node";
        Q_EMIT ConnectionNotification(velkor::common::NotificationType(4), MakeStatusText("unsupported server"));
        LeaveServer();
        return;
    }
    if (const auto mismatch = electrum::GenesisHeaderMessage::CheckNetwork(name_, testnet_, hash)) {
        bool changed = false;
        {
            utils::LockGuard lock(mismatch_mutex_);
            // Retries meet the same wrong server again and again: an unchanged mismatch is not
            // logged a second time, while the notification below goes out each time.
            changed = mismatch_ != mismatch;
            mismatch_ = mismatch;
        }
        if (changed) {
            VLOG_ERROR(kChannel) << "The server serves " << mismatch->found << ", not " << mismatch->expected
                                 << ": it is not used";
        }
        Q_EMIT ConnectionNotification(velkor::common::NotificationType(4),
                                      MakeStatusText(QString::fromStdString("the server serves " + mismatch->found +
                                                                            ", not " + mismatch->expected)));
        // Since this server never reached the connected state, no Disconnected signal follows to
        // fail the waiting requests; that is why they are failed explicitly afterwards.
        LeaveServer();
        // What waited for this server gets no answer from it: its callers learn so now.
        pending_.FailAll(Error{2, "server of another network"});
        return;
    }
    {
        utils::LockGuard lock(mismatch_mutex_);
        mismatch_.reset();
        genesis_hash_ = hash;
    }
    {
        utils::LockGuard lock(protocol_mutex_);
        protocol_version_ = agreed_version_;
    }
    // Both flags change before the held requests go out, so requests that OnSend receives from now
    // on are written directly.
    network_checked_ = true;
    attempt_open_ = false;
    handshake_timer_->stop();
    ping_helper_->Reset();
    ping_helper_->Start();
    // The exchange empties held_ before the first write. These requests go out before Connected is
    // announced, and so ahead of those its listeners make.
    for (const QString& data : std::exchange(held_, {})) {
        Write(data);
    }
    // Announced last, when the genesis hash and the protocol version can already be read and the
    // pings are running.
    SetConnectionState(ConnectionState::Connected);
}

}  // namespace velkor::core::bitcoin

#include "moc_BitcoinObserver.cpp"
