/*
 * Links one Monero wallet to a remote daemon and a local wallet-rpc process. A ping finds out
 * whether the daemon answers and serves the wallet's network; that verdict releases held daemon
 * requests and starts the process, while failed pings go to the helpers that lead to Reconnect and
 * the next node. Requests are entered in a locked pending list first and then sent by id; their
 * replies are matched through the id stored on the network request. The process can also run on
 * demand, driven by a hold count and a linger timer. Network work and most state stay on the
 * observer's thread; other threads use the mutexes and atomics.
 */
#include "core/monero/MoneroObserver.h"

#include "app/config/VelkorConfigurator.h"
#include "app/utils/Log.h"
#include "core/database/sql/StoredUserValue.h"
#include "core/monero/MoneroWallet.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/monero/rpcserver/GetInfoRequest.h"
#include "core/monero/rpcserver/RedactSecrets.h"
#include "core/network/NodeChoice.h"
#include "core/network/PingHelper.h"
#include "core/network/ReconnectHelper.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace velkor::core::monero {

namespace {

constexpr auto kObserverLog = velkor::log::MoneroObserver;
constexpr int kFirstPingDelayMs = 1000;
// The attribute User already carries the request id, so the recipient gets the next free number.
constexpr auto kRecipientAttribute = static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 1);

QUuid RequestId(const QNetworkReply* reply) {
    return reply->request().attribute(QNetworkRequest::User).toUuid();
}

int DefaultPort(const QString& scheme) {
    return scheme == QLatin1String("http") ? 80 : 443;
}

// Brings a configured fingerprint to the form QByteArray::toHex gives, lower case without
// separators: "AB:CD" becomes "abcd".
QByteArray NormalizedFingerprint(const std::string& text) {
    return QByteArray::fromStdString(text).toLower().replace(':', QByteArray());
}

// Exceptions are off, so a broken body comes back as a discarded value that the callers must test
// for; comments inside the JSON are skipped.
nlohmann::json ParseBody(const QByteArray& body) {
    return nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false, true);
}

}  // namespace

// ServiceName() is used while the members are being initialised and reads settings_name_, so
// settings_name_ must be initialised before last_node_. Without a configuration or server settings
// the constructor returns before the signals below are connected, and the node list stays as it
// was default-made.
MoneroObserver::MoneroObserver(const WalletId& wallet, const database::DatabaseSettings& database,
                               QNetworkAccessManager* manager, const std::string& settings_name,
                               velkor::config::IConfigurator* configurator, uint64_t bind_port, QObject* parent)
    : INetworkService(parent),
      wallet_id_(wallet),
      database_(database),
      settings_name_(settings_name),
      manager_(manager),
      rpc_server_(new MoneroWalletRpcServer(wallet.text, settings_name, configurator, bind_port, this)),
      reconnect_helper_(new velkor::core::misc::ReconnectHelper(this)),
      ping_helper_(new velkor::core::misc::PingHelper(this)),
      last_node_(new velkor::core::database::sql::StoredUserValue(database_, ServiceName() + "::last-node-url", this)) {
    // Finishes a Connect that had to wait for the stored node. The flag is cleared as it is read,
    // so one load leads to at most one Connect, and none if Disconnect withdrew the wish
    // meanwhile.
    connect(last_node_, &velkor::core::database::sql::StoredUserValue::Loaded, this, [this] {
        if (std::exchange(connect_after_load_, false)) {
            Connect();
        }
    });
    nlohmann::json config;
    if (configurator == nullptr || !configurator->GetConfig(config)) {
        return;
    }
    testnet_ = velkor::config::VelkorConfigurator::GetNetType(config, "testnet") == "testnet";
    const auto settings = velkor::config::VelkorConfigurator::GetServerSettings(config, settings_name_);
    if (!settings) {
        return;
    }
    settings_ = *settings;
    // Queued, so a signal emitted on another thread is handled on the observer's thread, where the
    // network manager, in_flight_ and held_daemon_requests_ are used without a lock.
    connect(this, &MoneroObserver::SendGet, this, &MoneroObserver::OnSendGet, Qt::QueuedConnection);
    connect(this, &MoneroObserver::SendPost, this, &MoneroObserver::OnSendPost, Qt::QueuedConnection);
    if (manager_ != nullptr) {
        connect(manager_, &QNetworkAccessManager::authenticationRequired, this,
                &MoneroObserver::OnAuthenticationRequired);
    }
    connect(rpc_server_, &MoneroWalletRpcServer::ServiceStateChanged, this, &MoneroObserver::OnRpcServerStateChanged,
            Qt::QueuedConnection);
    connect(this, &INetworkService::Connected, reconnect_helper_, &velkor::core::misc::ReconnectHelper::OnConnected,
            Qt::QueuedConnection);
    // Decided when the loss is reported: a process stopped for want of holds is no lost connection.
    connect(this, &INetworkService::Disconnected, this, &MoneroObserver::OnDisconnected, Qt::DirectConnection);
    connect(reconnect_helper_, &velkor::core::misc::ReconnectHelper::Reconnect, this, &MoneroObserver::Reconnect,
            Qt::QueuedConnection);
    connect(ping_helper_, &velkor::core::misc::PingHelper::Ping, this, &MoneroObserver::PingDaemon,
            Qt::QueuedConnection);
    connect(ping_helper_, &velkor::core::misc::PingHelper::PingFailed, reconnect_helper_,
            &velkor::core::misc::ReconnectHelper::OnDisconnected, Qt::QueuedConnection);
    ping_helper_->failure_threshold = 3;
    SetTimings(10000, 5000);
}

MoneroObserver::~MoneroObserver() {
    VLOG_VERBOSE(kObserverLog) << "Destroying";
    Stop();
}

std::string MoneroObserver::ServiceName() const {
    return "monero-observer::" + settings_name_;
}

void MoneroObserver::SetTimings(int ping_interval_ms, int reconnect_delay_ms) {
    ping_helper_->SetInterval(ping_interval_ms);
    reconnect_helper_->delay = reconnect_delay_ms;
}

void MoneroObserver::Start() {
    VLOG_VERBOSE(kObserverLog) << "Start";
    reconnect_helper_->enabled = true;
    ping_helper_->Start();
    SetServiceState(ServiceState::Started);
    Connect();
}

// The reconnect helper is disabled before the process is stopped, so that the loss caused here
// does not lead to a new connection. The linger timer goes first, because its end would stop the
// process a second time.
void MoneroObserver::Stop() {
    VLOG_VERBOSE(kObserverLog) << "Stop";
    if (linger_timer_ != nullptr) {
        linger_timer_->stop();
    }
    reconnect_helper_->enabled = false;
    reconnect_helper_->OnConnected();  // drops the counts and any waiting reconnection
    ping_helper_->Stop();
    ping_helper_->Reset();
    // The process manager asks the wallet-rpc to store its wallet and exit (stop_wallet) without
    // blocking this thread, and kills it only when it does not end in time.
    Disconnect();
    SetServiceState(ServiceState::Stopped);
}

void MoneroObserver::Restart() {
    VLOG_VERBOSE(kObserverLog) << "Restart";
    Stop();
    Start();
}

std::vector<QUrl> MoneroObserver::GetNodeAddresses() const {
    if (settings_.nodes.empty()) {
        VLOG_ERROR(kObserverLog) << "Invalid node addresses";
    }
    return settings_.nodes;
}

std::optional<QUrl> MoneroObserver::GetCurrentNodeUrl() {
    const std::vector<QUrl> nodes = GetNodeAddresses();
    if (nodes.empty() || !last_node_->IsLoaded()) {
        return std::nullopt;
    }
    const auto url = network::ChooseNode(nodes, [this] { return last_node_->Value(); }, node_index_);
    // Stored until Connect marks the attempt. Later calls, such as the one DaemonUrl makes for
    // each daemon request, then skip the write.
    if (url && !connect_attempted_) {
        last_node_->Set(url->toString().toStdString());
    }
    return url;
}

// Needs the stored node, which loads asynchronously: if it is not there yet, the call notes the
// wish, starts the load and returns, and the Loaded handler calls it again. The connection itself
// is judged by the ping started here, not by this method.
void MoneroObserver::Connect() {
    VLOG_VERBOSE(kObserverLog) << "Connect";
    if (!last_node_->IsLoaded()) {
        connect_after_load_ = true;
        last_node_->Load();
        return;
    }
    const std::optional<QUrl> url = GetCurrentNodeUrl();
    if (!url) {
        return;
    }
    VLOG_VERBOSE(kObserverLog) << "Try connect to: " << url->toString().toStdString();
    connect_attempted_ = true;
    // The service may be stopped within this second, so the state is looked at again when the
    // timer fires.
    QTimer::singleShot(kFirstPingDelayMs, this, [this] {
        if (GetServiceState() == ServiceState::Started) {
            PingDaemon();
        }
    });
}

// Clearing connect_after_load_ keeps a load that ends after this call from connecting. With
// daemon_connected_ false, daemon requests are held again until a ping succeeds.
void MoneroObserver::Disconnect() {
    VLOG_VERBOSE(kObserverLog) << "Disconnect";
    connect_after_load_ = false;
    daemon_connected_ = false;
    rpc_coming_ = false;
    rpc_server_->Stop();
}

void MoneroObserver::Reconnect() {
    Q_EMIT ConnectionNotification(velkor::common::NotificationType::Disconnected, MakeStatusText("reconnect"));
    VLOG_VERBOSE(kObserverLog) << "Reconnect";
    ping_helper_->Reset();
    Disconnect();
    // Moves on to the next node only when one was really tried. If the stored node was still
    // loading, no node has failed and the index stays.
    if (connect_attempted_) {
        connect_attempted_ = false;
        ++node_index_;
    }
    Connect();
}

void MoneroObserver::AddPendingRequest(Recipient recipient, const std::shared_ptr<INetworkMessage>& request) {
    utils::LockGuard lock(pending_mutex_);
    pending_.push_back(std::make_shared<PendingEntry>(recipient, request));
}

void MoneroObserver::RemovePendingRequest(const QUuid& id) {
    // Declared outside the locked block so that the entry, and perhaps the request with it, is
    // destroyed after the mutex is released.
    std::shared_ptr<PendingEntry> removed;
    {
        utils::LockGuard lock(pending_mutex_);
        const auto it = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const auto& entry) { return entry->second->GetId() == id; });
        if (it == pending_.end()) {
            return;
        }
        removed = *it;
        pending_.erase(it);
    }
    // Queued behind the request's own sending, which is queued to this thread too.
    QMetaObject::invokeMethod(this, [this, id] { AbortAbandoned(id); }, Qt::QueuedConnection);
}

// The id is taken out before the abort. The finished signal that abort raises then finds no
// pending entry, because the caller removed it earlier, so the reply is just deleted. An id
// without a reply yields null and nothing happens.
void MoneroObserver::AbortAbandoned(const QUuid& id) {
    const QPointer<QNetworkReply> reply = in_flight_.take(id);
    if (reply != nullptr && reply->isRunning()) {
        reply->abort();
    }
}

std::shared_ptr<MoneroObserver::PendingEntry> MoneroObserver::FindPendingRequest(const QUuid& id) const {
    utils::LockGuard lock(pending_mutex_);
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const auto& entry) { return entry->second->GetId() == id; });
    return it == pending_.end() ? nullptr : *it;
}

size_t MoneroObserver::PendingCount() const {
    utils::LockGuard lock(pending_mutex_);
    return pending_.size();
}

bool MoneroObserver::IsPendingReply(QNetworkReply* reply) const {
    return reply != nullptr && FindPendingRequest(RequestId(reply)) != nullptr;
}

// The entry leaves the list under the lock before the body is parsed, so a request is completed at
// most once and its ParseResult runs without the mutex held. The body is tried as JSON even after
// a network error, because an error reply can carry a readable answer.
void MoneroObserver::CompletePendingRequest(QNetworkReply* reply) {
    const QUuid id = RequestId(reply);
    std::shared_ptr<PendingEntry> entry;
    {
        utils::LockGuard lock(pending_mutex_);
        const auto it = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const auto& candidate) { return candidate->second->GetId() == id; });
        if (it == pending_.end()) {
            return;
        }
        entry = *it;
        pending_.erase(it);
    }
    if (entry->second->IsFinished()) {
        return;
    }
    const QByteArray body = reply->readAll();
    const nlohmann::json document = ParseBody(body);
    if (!document.is_discarded() && !document.is_null()) {
        entry->second->ParseResult(document);
    } else if (reply->error() != QNetworkReply::NoError) {
        // Nothing readable will come for this request (a refused connection, a process that is
        // starting or gone): its caller learns it now instead of at its deadline.
        entry->second->SetError(Error{2, reply->errorString().toStdString()});
    }
}

void MoneroObserver::OnSendGet(QUrl destination, QUuid request_id) {
    SendGetImpl(destination, request_id);
}

void MoneroObserver::OnSendPost(QByteArray payload, QUuid request_id) {
    SendPostImpl(payload, request_id);
}

// Runs after a queued signal, so the caller may have given up already; without a pending entry
// nothing is sent. Requests to the wallet process go out at once, those to the daemon wait for a
// ping that proved its network. With a known mismatch a request is neither sent nor held.
QNetworkReply* MoneroObserver::SendGetImpl(const QUrl& destination, const QUuid& request_id) {
    const auto entry = FindPendingRequest(request_id);
    if (!entry) {
        return nullptr;
    }
    if (entry->first == Recipient::RpcServer) {
        return SendGetRpcServerImpl(destination, request_id);
    }
    // A daemon not yet known to serve the wallet's network could answer with another chain's.
    if (!daemon_connected_) {
        if (!GetNetworkMismatch()) {
            held_daemon_requests_.push_back({request_id, false, {}, destination});
        }
        return nullptr;
    }
    return SendGetDaemonImpl(destination, request_id);
}

QNetworkReply* MoneroObserver::SendPostImpl(const QByteArray& payload, const QUuid& request_id) {
    const auto entry = FindPendingRequest(request_id);
    if (!entry) {
        return nullptr;
    }
    if (entry->first == Recipient::RpcServer) {
        return SendPostRpcServerImpl(payload, request_id);
    }
    if (!daemon_connected_) {
        if (!GetNetworkMismatch()) {
            held_daemon_requests_.push_back({request_id, true, payload, {}});
        }
        return nullptr;
    }
    return SendPostDaemonImpl(payload, request_id);
}

// With send true it sends the held requests, called once a ping has succeeded. With send false it
// runs after a failed ping and drops abandoned entries, so the list does not keep growing with
// them while the node is away.
void MoneroObserver::ReleaseDaemonRequests(bool send) {
    std::vector<HeldDaemonRequest> held;
    // The member list is emptied first and the loop works on the old contents, so nothing done
    // while sending can disturb the iteration.
    for (HeldDaemonRequest& request : std::exchange(held_daemon_requests_, {})) {
        // A caller that stopped waiting has removed its entry.
        if (!FindPendingRequest(request.id)) {
            continue;
        }
        if (!send) {
            held.push_back(std::move(request));
        } else if (request.post) {
            SendPostDaemonImpl(request.payload, request.id);
        } else {
            SendGetDaemonImpl(request.destination, request.id);
        }
    }
    // Without a mismatch they wait for the daemon to answer; with one they are dropped.
    if (!send && !GetNetworkMismatch()) {
        held_daemon_requests_ = std::move(held);
    }
}

std::optional<velkor::core::network::NetworkMismatch> MoneroObserver::GetNetworkMismatch() const {
    utils::LockGuard lock(mismatch_mutex_);
    return mismatch_;
}

// Builds a fresh URL from the node's scheme, host and port, so a login, path or query in the
// configured address is not carried over. A node without a scheme is taken as https and so gets
// port 443 when it names none; http gets 80.
std::optional<QUrl> MoneroObserver::DaemonUrl(const QString& path) {
    const std::optional<QUrl> node = GetCurrentNodeUrl();
    if (!node) {
        return std::nullopt;
    }
    QUrl url;
    url.setScheme(node->scheme().isEmpty() ? QStringLiteral("https") : node->scheme());
    url.setHost(node->host(QUrl::FullyDecoded));
    url.setPort(node->port(DefaultPort(url.scheme())));
    url.setPath(path);
    return url;
}

QNetworkReply* MoneroObserver::SendPostDaemonImpl(const QByteArray& payload, const QUuid& request_id) {
    const std::optional<QUrl> url = DaemonUrl(QStringLiteral("/json_rpc"));
    if (!url) {
        return nullptr;
    }
    VLOG_VERBOSE(kObserverLog) << "Sent to daemon [HTTP-POST]: " << rpcserver::RedactSecrets(payload.toStdString());
    return Send(*url, request_id, Recipient::Daemon, &payload);
}

QNetworkReply* MoneroObserver::SendGetDaemonImpl(const QUrl& destination, const QUuid& request_id) {
    std::optional<QUrl> url = DaemonUrl(destination.path());
    if (!url) {
        return nullptr;
    }
    url->setQuery(destination.query());
    VLOG_VERBOSE(kObserverLog) << "Sent to daemon [HTTP-GET]: " << url->toString().toStdString();
    return Send(*url, request_id, Recipient::Daemon, nullptr);
}

QNetworkReply* MoneroObserver::SendPostRpcServerImpl(const QByteArray& payload, const QUuid& request_id) {
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/json_rpc").arg(rpc_server_->BindPort()));
    VLOG_VERBOSE(kObserverLog) << "Sent to RPC server [HTTP-POST]: " << rpcserver::RedactSecrets(payload.toStdString());
    return Send(url, request_id, Recipient::RpcServer, &payload);
}

// Path and query of the destination are kept, while scheme, host and port are overwritten, so the
// request stays on this machine whatever host the caller named.
QNetworkReply* MoneroObserver::SendGetRpcServerImpl(const QUrl& destination, const QUuid& request_id) {
    QUrl url = destination;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(static_cast<int>(rpc_server_->BindPort()));
    VLOG_VERBOSE(kObserverLog) << "Sent to RPC server [HTTP-GET]: " << url.toString().toStdString();
    return Send(url, request_id, Recipient::RpcServer, nullptr);
}

// Common end of the four send methods: a null payload means GET, otherwise POST. Returns null
// without a manager. The request id and the recipient travel as attributes, since the reply
// handlers have nothing else to tell them whose answer they hold.
QNetworkReply* MoneroObserver::Send(const QUrl& url, const QUuid& request_id, Recipient recipient,
                                    const QByteArray* payload) {
    if (manager_ == nullptr) {
        return nullptr;
    }
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // The authority files are read anew for each request, so a replaced file counts from the next
    // request on.
    for (const auto& file : settings_.ca_files) {
        tls.addCaCertificates(QSslCertificate::fromPath(QString::fromStdString(file), QSsl::Pem));
    }
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::User, request_id);
    request.setAttribute(kRecipientAttribute, static_cast<int>(recipient));
    // Marks the request as this observer's: the login is given to nothing else.
    request.setOriginatingObject(this);
    QNetworkReply* reply = nullptr;
    if (payload != nullptr) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        reply = manager_->post(request, *payload);
    } else {
        reply = manager_->get(request);
    }
    // Only the observer's own replies are looked at: other users of the shared manager keep their
    // own replies and certificate handling.
    in_flight_.insert(request_id, reply);
    // Covers replies that are deleted in whatever way, so in_flight_ holds no ids of replies that
    // are gone.
    connect(reply, &QObject::destroyed, this, [this, request_id] { in_flight_.remove(request_id); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnNetworkReplyFinished(reply); });
    connect(reply, &QNetworkReply::sslErrors, this,
            [this, reply](const QList<QSslError>& errors) { OnSslErrors(reply, errors); });
    return reply;
}

// The manager raises this for the replies of all its users. The login is given to replies that
// this observer sent and that were addressed to the wallet process; a daemon asking for a login
// gets none, and its request fails.
void MoneroObserver::OnAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator) {
    if (reply == nullptr || reply->request().originatingObject() != this ||
        reply->request().attribute(kRecipientAttribute).toInt() != static_cast<int>(Recipient::RpcServer)) {
        return;
    }
    const QString password = QString::fromStdString(rpc_server_->GetRpcLoginPassword());
    // Credentials that were already refused are not offered again, so the request fails instead
    // of looping.
    if (authenticator->user() == QLatin1String(MoneroWalletRpcServer::kRpcLoginUser) && authenticator->password() == password) {
        return;
    }
    authenticator->setUser(MoneroWalletRpcServer::kRpcLoginUser);
    authenticator->setPassword(password);
}

void MoneroObserver::OnNetworkReplyFinished(QNetworkReply* reply) {
    // Scheduled before the first return, so replies nobody waits for are deleted too. Deletion
    // happens later from the event loop, which leaves the reply usable for the rest of this
    // method.
    reply->deleteLater();
    if (!IsPendingReply(reply)) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        VLOG_ERROR(kObserverLog) << "Error: " << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error())
                         << ", " << reply->errorString().toStdString() << ", HTTP status code - " << status;
    }
    CompletePendingRequest(reply);
}

// Returning without ignoreSslErrors lets Qt fail the connection. The pins are compared with the
// SHA-256 digest of the certificate the peer presented, and one match is enough.
void MoneroObserver::OnSslErrors(QNetworkReply* reply, const QList<QSslError>& errors) {
    for (const QSslError& error : errors) {
        VLOG_ERROR(kObserverLog) << error.errorString().toStdString();
    }
    // Only a certificate the user pinned for this node lets errors pass; a self-signed or
    // mismatched certificate alone never does.
    const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
    if (peer.isNull() || settings_.cert_sha256.empty()) {
        return;
    }
    const QByteArray digest = peer.digest(QCryptographicHash::Sha256).toHex();
    for (const std::string& print : settings_.cert_sha256) {
        if (NormalizedFingerprint(print) == digest) {
            reply->ignoreSslErrors(errors);
            VLOG_VERBOSE(kObserverLog) << "Ignore SSL errors of the pinned certificate " << digest.toStdString();
            return;
        }
    }
}

// Asks the daemon for its state and takes the normal pending list, so that the reply can be
// matched by its id. The entry must exist before sending, and is taken back when nothing could be
// sent.
void MoneroObserver::PingDaemon() {
    auto request = std::make_shared<rpcserver::GetInfoRequest>();
    request->SetWalletId(wallet_id_.text);
    AddPendingRequest(Recipient::Daemon, request);
    // Sent directly, past SendPostImpl: that one holds daemon requests until daemon_connected_ is
    // true, and the answer to this ping is what sets it.
    QNetworkReply* reply = SendPostDaemonImpl(QByteArray::fromStdString(request->GetRequestText()), request->GetId());
    if (reply == nullptr) {
        RemovePendingRequest(request->GetId());
        return;
    }
    // Send has routed finished to OnNetworkReplyFinished. That connection is cut so that the
    // ping's own handler sees the reply first; the handlers for certificate errors and for
    // deletion stay connected.
    disconnect(reply, &QNetworkReply::finished, this, nullptr);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnDaemonPingReply(reply); });
}

// Turns a ping's answer into the verdict on the daemon and acts on changes. A success releases
// held requests and starts or restarts the wallet process; a failure reports the reason. Both are
// passed to the ping helper, and the pending request is completed last.
void MoneroObserver::OnDaemonPingReply(QNetworkReply* reply) {
    reply->deleteLater();
    if (!IsPendingReply(reply)) {
        return;
    }
    // A ping answered after Stop must not start the process again.
    if (GetServiceState() != ServiceState::Started) {
        RemovePendingRequest(RequestId(reply));
        return;
    }
    // Peeked rather than read, because CompletePendingRequest reads the same body again at the
    // end.
    const QByteArray body = reply->peek(reply->bytesAvailable());
    const nlohmann::json document = ParseBody(body);
    bool verdict = false;
    std::optional<velkor::core::network::NetworkMismatch> mismatch;
    if (reply->error() == QNetworkReply::NoError && document.is_object()) {
        const auto result = document.find("result");
        if (result != document.end() && result->is_object()) {
            // A daemon that does not name its network cannot be shown to serve the wallet's.
            const std::string type = rpcserver::GetInfoRequest::NetworkType(*result);
            // A main network wallet also accepts "fakechain", the local regtest chain; a test
            // network wallet accepts "testnet" alone. With testnet_ false, "stagenet" gives a
            // mismatch of "Monero stagenet" found and "Monero mainnet" expected. An empty type
            // fails without being a mismatch.
            const bool fits = testnet_ ? type == "testnet" : type == "mainnet" || type == "fakechain";
            verdict = fits;
            if (!fits && !type.empty()) {
                mismatch = velkor::core::network::NetworkMismatch{
                    testnet_ ? "Monero testnet" : "Monero mainnet",
                    "Monero " + (type == "fakechain" ? std::string("regtest") : type)};
            }
        }
    }
    bool mismatch_changed = false;
    {
        utils::LockGuard lock(mismatch_mutex_);
        // Kept while the daemon does not answer at all: it has not shown another network since.
        if (mismatch || verdict) {
            mismatch_changed = mismatch_ != mismatch;
            mismatch_ = mismatch;
        }
    }
    // The wallet-rpc accepts only the certificate verified here: a node that now serves another
    // (renewed) one gets a wallet-rpc that accepts the new one. A reply without a certificate
    // (plain http) changes nothing.
    const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
    // The order of the conditions matters: the certificate is handed over only after a good
    // verdict, so that of a node on another network does not reach the wallet process.
    const bool certificate_changed = verdict && !peer.isNull() && rpc_server_->SetDaemonCertificate(peer);
    // Entered on a change, not on each ping. Otherwise the wallet process would be restarted at
    // every successful ping.
    if (verdict != daemon_connected_ || certificate_changed) {
        const bool was_connected = daemon_connected_;
        daemon_connected_ = verdict;
        if (verdict) {
            ReleaseDaemonRequests(true);
            if (!was_connected) {
                Q_EMIT ConnectionNotification(velkor::common::NotificationType::Connected,
                                              MakeStatusText("daemon connected"));
            }
            // Given before the restart, so that the process starts with the index of the node that
            // has just answered.
            rpc_server_->SetNodeIndex(node_index_);
            // A process on demand that nobody holds starts once someone does.
            if (RpcServerWanted()) {
                // Set before the restart, so that a thread in AwaitRpcServer keeps waiting while
                // the process is down in between.
                rpc_coming_ = IsRpcServerOnDemand();
                idle_stop_ = false;
                rpc_server_->Restart();
            }
        } else {
            Q_EMIT ConnectionNotification(velkor::common::NotificationType::Disconnected,
                                          MakeStatusText("daemon unconnected"));
        }
    }
    // A node that closes connections unanswered or refuses them keeps the wallet process from
    // starting at all: the account says why instead of waiting with nothing on screen.
    if (!verdict) {
        // Runs after the new mismatch has been stored, since ReleaseDaemonRequests reads it to
        // choose between keeping and dropping the held requests.
        ReleaseDaemonRequests(false);
        const std::optional<QUrl> node = GetCurrentNodeUrl();
        // A login in the node's address must not appear in a message, so the user info is cut off.
        const QString address = node ? node->toString(QUrl::RemoveUserInfo | QUrl::RemovePath) : QString();
        QString reason;
        if (mismatch) {
            reason = QStringLiteral("the Monero node %1 serves %2, not %3")
                         .arg(address, QString::fromStdString(mismatch->found), QString::fromStdString(mismatch->expected));
            // The notification goes out with each failed ping, but the log gets a line only when
            // the mismatch is new or different.
            if (mismatch_changed) {
                VLOG_ERROR(kObserverLog) << reason.toStdString() << ": it is not used";
            }
        } else {
            reason = QStringLiteral("the Monero node %1 does not answer").arg(address);
            if (reply->error() != QNetworkReply::NoError) {
                reason += QStringLiteral(": ") + reply->errorString();
            }
        }
        Q_EMIT ConnectionNotification(velkor::common::NotificationType::Error, reason);
    }
    ping_helper_->OnPong(verdict);
    CompletePendingRequest(reply);
}

// Raising the generation makes an earlier probe result worthless: AwaitRpcServer has to test the
// port again after any state change.
void MoneroObserver::OnRpcServerStateChanged(velkor::common::IService::ServiceState state) {
    ++rpc_generation_;
    const bool stopped_idle = state != ServiceState::Started && idle_stop_;
    if (stopped_idle) {
        rpc_coming_ = false;
    }
    // Must come before the start below. OnDisconnected reads idle_stop_ while the loss is being
    // reported, and StartRpcServerOnDemand clears it; the other way round, a wanted stop would
    // count as a lost connection.
    SetConnectionState(state == ServiceState::Started ? ConnectionState::Connected : ConnectionState::Disconnected);
    // Held again while it was ending: it starts again now that it has ended.
    if (stopped_idle && holds_.load() > 0 && !rpc_server_->IsRunning()) {
        StartRpcServerOnDemand();
    }
}

void MoneroObserver::OnDisconnected() {
    if (idle_stop_) {
        return;
    }
    QMetaObject::invokeMethod(reconnect_helper_, &velkor::core::misc::ReconnectHelper::OnDisconnected,
                              Qt::QueuedConnection);
}

// Must be called on the observer's thread, as the timer becomes its child. A second call changes
// just the time, which applies from the next start of the timer; a negative time becomes 0.
void MoneroObserver::SetRpcServerOnDemand(int linger_ms) {
    linger_ms_ = std::max(linger_ms, 0);
    if (linger_timer_ == nullptr) {
        linger_timer_ = new QTimer(this);
        linger_timer_->setSingleShot(true);
        connect(linger_timer_, &QTimer::timeout, this, &MoneroObserver::OnRpcLingerEnded);
    }
}

// May be called from other threads: the count is atomic and the work is queued. fetch_add returns
// the old count, so only the step from 0 to 1 posts a call. Each hold needs exactly one release,
// or the process would stay up or end too early.
void MoneroObserver::HoldRpcServer() {
    if (holds_.fetch_add(1) == 0) {
        QMetaObject::invokeMethod(this, &MoneroObserver::OnRpcDemandChanged, Qt::QueuedConnection);
    }
}

void MoneroObserver::ReleaseRpcServer() {
    if (holds_.fetch_sub(1) == 1) {
        QMetaObject::invokeMethod(this, &MoneroObserver::OnRpcDemandChanged, Qt::QueuedConnection);
    }
}

// A running linger timer counts as wanted, so a process that is merely waiting for its end is
// still restarted when the node or its certificate changes.
bool MoneroObserver::RpcServerWanted() const {
    return !IsRpcServerOnDemand() || holds_.load() > 0 || (linger_timer_ != nullptr && linger_timer_->isActive());
}

// Reads the count anew instead of trusting the call that queued it. After a quick hold, release
// and hold, three calls arrive here and may all see 1; the repeated ones find the process running
// and change nothing.
void MoneroObserver::OnRpcDemandChanged() {
    if (!IsRpcServerOnDemand()) {
        return;
    }
    if (holds_.load() > 0) {
        linger_timer_->stop();
        if (idle_stop_ && rpc_server_->IsRunning()) {
            rpc_coming_ = daemon_connected_.load();  // its end starts it again
        }
        StartRpcServerOnDemand();
    } else if (rpc_server_->IsRunning() && !idle_stop_) {
        linger_timer_->start(linger_ms_);
    }
}

void MoneroObserver::StartRpcServerOnDemand() {
    if (GetServiceState() != ServiceState::Started || !daemon_connected_) {
        return;  // the node's first answer starts it
    }
    if (rpc_server_->IsRunning()) {
        // Running, or ending for want of holds: then its end starts it again.
        return;
    }
    VLOG_VERBOSE(kObserverLog) << "Starting the wallet process on demand";
    idle_stop_ = false;
    rpc_server_->SetNodeIndex(node_index_);
    rpc_server_->Start();
    // Taken from whether the process really runs after Start, so that a failed start is not
    // announced as coming.
    rpc_coming_ = rpc_server_->IsRunning();
}

// The count is checked again because a new hold may have been taken whose queued call has not yet
// stopped the timer.
void MoneroObserver::OnRpcLingerEnded() {
    if (holds_.load() > 0 || !rpc_server_->IsRunning()) {
        return;
    }
    VLOG_VERBOSE(kObserverLog) << "Stopping the wallet process: nothing needed it for " << linger_ms_ << " ms";
    // Set before Stop, so that the state change that follows is recognised as wanted, and so that
    // AwaitRpcServer stops treating this process as usable at once.
    idle_stop_ = true;
    rpc_coming_ = false;
    // Stores the open wallet and ends the process: no wallet stays open in it.
    MoneroWallet::ForgetKept(wallet_id_);
    rpc_server_->Stop();
}

// Blocks the calling thread until the wallet process accepts connections; false when the time is
// up or no start is to be expected. Not for the observer's own thread: state changes are queued to
// it, so waiting there would hold up the very event waited for. With a timeout of 0 it succeeds
// only if an earlier call has already probed this generation.
bool MoneroObserver::AwaitRpcServer(int64_t timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int64_t>(timeout_ms, 0));
    for (;;) {
        // Read before the connection state. If the process changes during the probe, the old
        // number is stored as ready, does not match the new one, and the next round probes again.
        const uint64_t generation = rpc_generation_.load();
        // A process ending for want of holds takes nothing more.
        const bool connected = GetConnectionState() == ConnectionState::Connected && !idle_stop_.load();
        if (connected && ready_generation_.load() == generation) {
            return true;
        }
        // Held while the node answers: a start is on its way, also before the observer's thread
        // has seen the hold.
        if (!connected && !rpc_coming_.load() && !(holds_.load() > 0 && daemon_connected_.load())) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        if (connected) {
            // Started is not listening yet: the process opens its port a moment later. A bare
            // connection tells, where a request refused meanwhile would be logged as an error.
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(rpc_server_->BindPort()));
            // Waits for one second or the time left, whichever is shorter: with 300 ms left, at
            // most 300 ms.
            if (probe.waitForConnected(static_cast<int>(std::min<int64_t>(left.count(), 1000)))) {
                probe.abort();
                // Shared by all waiting threads, so later calls skip the probe until the next
                // state change.
                ready_generation_ = generation;
                continue;
            }
        }
        // Short naps of up to 200 ms let the loop notice a state change or a lost start soon,
        // without running past the deadline by a full step.
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(200)));
    }
}

}  // namespace velkor::core::monero

#include "moc_MoneroObserver.cpp"
