/*
 * Sends JSON-RPC posts to an Ethereum node and GETs to a block explorer, and hands each reply to
 * the message waiting for it. Messages wait in pending_ under a QUuid that travels with the
 * request as an attribute, so a message has to be in the list before its reply arrives. Start
 * begins the pings, and a good node ping, not an opened socket, sets the state to Connected. Where
 * a chain is expected, posts are held until a ping has named that chain. When node pings fail, the
 * reconnect helper calls Reconnect, which clears the state and moves on to the next node index.
 */
#include "core/ethereum/EthereumObserver.h"

#include "core/ethereum/etherscan/ExplorerRequest.h"
#include "core/ethereum/etherscan/PingRequest.h"
#include "core/ethereum/web3/PingRequest.h"
#include "core/database/sql/StoredUserValue.h"
#include "core/network/NodeChoice.h"
#include "core/network/TlsTrust.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace velkor::core::ethereum {

namespace {

constexpr auto kLog = velkor::log::EthereumObserver;
constexpr int kFirstPingDelayMs = 1000;
// The User attribute holds the request id and the one after it the kind. Both are read back
// through reply->request(), so one handler can serve node and explorer replies.
constexpr auto kKindAttribute = static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 1);
constexpr int kKindWeb3 = 0;
constexpr int kKindExplorer = 1;

QUuid RequestId(const QNetworkReply* reply) {
    return reply->request().attribute(QNetworkRequest::User).toUuid();
}

// The chain id of an eth_chainId answer ("0xaa36a7"); empty for anything else.
std::optional<uint64_t> AnsweredChainId(const nlohmann::json& reply) {
    // Only an object can be searched by key, so other JSON gets the end iterator here and is
    // turned away by the first test below.
    const auto result = reply.is_object() ? reply.find("result") : reply.end();
    if (!reply.is_object() || result == reply.end() || !result->is_string()) {
        return std::nullopt;
    }
    const std::string text = result->get<std::string>();
    // Between 3 and 18 characters means "0x" and 1 to 16 hex digits, which fit in 64 bits, so
    // stoull below can neither overflow nor meet a wrong character. "0xaa36a7" gives 11155111.
    if (text.size() < 3 || text.size() > 18 || text.compare(0, 2, "0x") != 0 ||
        text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos) {
        return std::nullopt;
    }
    return std::stoull(text.substr(2), nullptr, 16);
}

// A chain as the user knows it: its name where it is a well-known one, and its id.
std::string ChainText(const std::string& name, uint64_t chainId) {
    // Chain 1 with its name gives "Ethereum (chain id 1)"; without a name only "chain id 1" is
    // left.
    const std::string id = "chain id " + std::to_string(chainId);
    return name.empty() ? id : name + " (" + id + ")";
}

std::string KnownChainName(uint64_t chainId) {
    static const std::map<uint64_t, std::string> kNames = {
        {1, "Ethereum"},           {11155111, "Ethereum Sepolia"}, {17000, "Ethereum Holesky"},
        {560048, "Ethereum Hoodi"}, {42161, "Arbitrum One"},        {421614, "Arbitrum Sepolia"},
        {10, "OP Mainnet"},        {11155420, "OP Sepolia"},
    };
    // An id outside the table gives an empty name, which ChainText takes as a sign to show the id
    // alone.
    const auto found = kNames.find(chainId);
    return found == kNames.end() ? std::string() : found->second;
}

}  // namespace

// ServiceName() reads name_ while last_node_ is being built, so name_ has to be declared before
// last_node_ in the class: members are initialized in the order of declaration.
EthereumObserver::EthereumObserver(std::string walletId, velkor::core::database::DatabaseSettings database,
                                   velkor::config::ServerSettings settings, QNetworkAccessManager* manager,
                                   QString name, QObject* parent)
    : INetworkService(parent),
      wallet_id_(std::move(walletId)),
      database_(std::move(database)),
      settings_(std::move(settings)),
      manager_(manager),
      name_(std::move(name)),
      reconnect_helper_(new velkor::core::misc::ReconnectHelper(this)),
      web3_ping_helper_(new velkor::core::misc::PingHelper(this)),
      explorer_ping_helper_(new velkor::core::misc::PingHelper(this)),
      last_node_(new velkor::core::database::sql::StoredUserValue(database_, ServiceName() + "::last-node-url", this)) {
    connect(last_node_, &velkor::core::database::sql::StoredUserValue::Loaded, this, [this] {
        // Only a load that Connect asked for leads to a connection, and only once, because the
        // exchange clears the flag as it reads it.
        if (std::exchange(connect_after_load_, false)) {
            Connect();
        }
    });
    // Queued, so that a request emitted on another thread is carried out on this object's thread.
    // The held posts and the chain confirmation have no lock and rely on that.
    connect(this, &EthereumObserver::SendGet, this, &EthereumObserver::OnSendGet, Qt::QueuedConnection);
    connect(this, &EthereumObserver::SendPost, this, &EthereumObserver::OnSendPost, Qt::QueuedConnection);
    connect(this, &INetworkService::Connected, reconnect_helper_, &velkor::core::misc::ReconnectHelper::OnConnected,
            Qt::QueuedConnection);
    connect(this, &INetworkService::Disconnected, reconnect_helper_,
            &velkor::core::misc::ReconnectHelper::OnDisconnected, Qt::QueuedConnection);
    connect(reconnect_helper_, &velkor::core::misc::ReconnectHelper::Reconnect, this, &EthereumObserver::Reconnect,
            Qt::QueuedConnection);
    connect(web3_ping_helper_, &velkor::core::misc::PingHelper::Ping, this, &EthereumObserver::OnPingHelperWeb3Ping,
            Qt::QueuedConnection);
    connect(web3_ping_helper_, &velkor::core::misc::PingHelper::PingFailed, reconnect_helper_,
            &velkor::core::misc::ReconnectHelper::OnDisconnected, Qt::QueuedConnection);
    web3_ping_helper_->failure_threshold = 3;
    // The explorer's reachability only produces notifications; its failures never reconnect.
    connect(explorer_ping_helper_, &velkor::core::misc::PingHelper::Ping, this,
            &EthereumObserver::OnPingHelperEtherscanPing, Qt::QueuedConnection);
    explorer_ping_helper_->failure_threshold = 3;
    explorer_ping_helper_->SetInterval(30000);
    SetTimings(10000, 5000);
}

EthereumObserver::~EthereumObserver() {
    VLOG_VERBOSE(kLog) << "Destroying";
    Stop();
}

// Both values are in milliseconds. The explorer's ping interval is not touched and stays at the
// 30000 set in the constructor.
void EthereumObserver::SetTimings(int pingIntervalMs, int reconnectDelayMs) {
    web3_ping_helper_->SetInterval(pingIntervalMs);
    reconnect_helper_->delay = reconnectDelayMs;
}

std::string EthereumObserver::ServiceName() const { return "ethereum-observer::" + name_.toStdString(); }

void EthereumObserver::Start() {
    VLOG_VERBOSE(kLog) << "Start";
    reconnect_helper_->enabled = true;
    web3_ping_helper_->Start();
    explorer_ping_helper_->Start();
    // The state must be Started by the time the delayed first pings and the ping replies run,
    // since both are dropped in any other state.
    SetServiceState(ServiceState::Started);
    Connect();
}

void EthereumObserver::Stop() {
    VLOG_VERBOSE(kLog) << "Stop";
    // Reconnecting is turned off before anything is taken down, so that the steps below do not
    // bring the connection back.
    reconnect_helper_->enabled = false;
    reconnect_helper_->OnConnected();  // drops the counts and any waiting reconnection
    web3_ping_helper_->Stop();
    web3_ping_helper_->Reset();
    explorer_ping_helper_->Stop();
    explorer_ping_helper_->Reset();
    Disconnect();
    SetServiceState(ServiceState::Stopped);
}

void EthereumObserver::Restart() {
    VLOG_VERBOSE(kLog) << "Restart";
    Stop();
    Start();
}

QUrl EthereumObserver::GetNodeUrl() {
    if (settings_.nodes.empty()) {
        VLOG_ERROR(kLog) << "Invalid node addresses";
        return {};
    }
    // Without the stored value the choice could not take the last used node into account, so there
    // is no URL until it has been loaded.
    if (!last_node_->IsLoaded()) {
        return {};
    }
    const auto url =
        velkor::core::network::ChooseNode(settings_.nodes, [this] { return last_node_->Value(); }, node_index_);
    // Every post asks for the URL, but it is stored only until Connect has set connect_issued_.
    // Reconnect clears the flag, so the next node chosen is stored as well.
    if (url && !connect_issued_) {
        last_node_->Set(url->toString().toStdString());
    }
    return url.value_or(QUrl());
}

// May take two passes: the first only starts loading the last used node and returns, and the
// Loaded handler in the constructor calls again. The connection state is not set here; that waits
// for a ping.
void EthereumObserver::Connect() {
    VLOG_VERBOSE(kLog) << "Connect";
    if (!last_node_->IsLoaded()) {
        connect_after_load_ = true;
        last_node_->Load();
        return;
    }
    const QUrl url = GetNodeUrl();
    if (url.isEmpty()) {
        return;
    }
    VLOG_VERBOSE(kLog) << "Try connect to: " << url.toString().toStdString();
    // Connections opened in advance spare the first requests their handshakes; nothing waits
    // for them.
    WarmUp(url);
    // Set only after GetNodeUrl above, which stores the chosen node while the flag is still false.
    // Reconnect also reads it, to tell whether a node was tried at all.
    connect_issued_ = true;
    WarmUp(settings_.explorer_api_url);
    // The service may be stopped during the delay, so the state is checked again when the timer
    // fires. With this object as context, the timer's call is dropped if the object is destroyed
    // first.
    QTimer::singleShot(kFirstPingDelayMs, this, [this] {
        if (GetServiceState() == ServiceState::Started) {
            OnPingHelperWeb3Ping();
            OnPingHelperEtherscanPing();
        }
    });
}

// Uses port 443 for https and 80 for http where the URL names none; a URL with another scheme or
// without a host opens nothing.
void EthereumObserver::WarmUp(const QUrl& url) {
    if (manager_ == nullptr || url.host().isEmpty()) {
        return;
    }
    if (url.scheme() == QLatin1String("https")) {
        // The request is built only for its TLS configuration and is not sent, so its null id and
        // its kind play no part.
        manager_->connectToHostEncrypted(url.host(), static_cast<quint16>(url.port(443)),
                                         MakeRequest(url, QUuid(), kKindWeb3).sslConfiguration());
    } else if (url.scheme() == QLatin1String("http")) {
        manager_->connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    }
}

void EthereumObserver::Disconnect() {
    VLOG_VERBOSE(kLog) << "Disconnect";
    // A load still running when the service stops must not open a connection once it ends.
    connect_after_load_ = false;
    // The next connection may reach another node: its chain is asked again.
    chain_confirmed_ = false;
    // With both flags false again, the next good node ping counts as a change, and that change is
    // what sets Connected and sends the notification.
    web3_reachable_ = false;
    explorer_reachable_ = false;
    SetConnectionState(ConnectionState::Disconnected);
}

void EthereumObserver::Reconnect() {
    Q_EMIT ConnectionNotification(velkor::common::NotificationType::Disconnected, MakeStatusText("reconnect"));
    VLOG_VERBOSE(kLog) << "Reconnect";
    web3_ping_helper_->Reset();
    explorer_ping_helper_->Reset();
    Disconnect();
    // The index moves on only if a node was really tried. While the stored node is still loading,
    // a reconnection keeps the same index.
    if (connect_issued_) {
        // Cleared before Connect, so that GetNodeUrl stores the newly chosen node.
        connect_issued_ = false;
        ++node_index_;
    }
    Connect();
}

// The list shares ownership, so a message stays alive until it is settled or removed, and its id
// can be looked up until then.
void EthereumObserver::AddPendingRequest(const std::shared_ptr<INetworkMessage>& message) {
    utils::LockGuard lock(pending_mutex_);
    pending_.push_back(message);
}

void EthereumObserver::RemovePendingRequest(const QUuid& id) {
    utils::LockGuard lock(pending_mutex_);
    const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& m) { return m->GetId() == id; });
    // An id that was already settled is no longer in the list, and removing it again does nothing.
    if (it != pending_.end()) {
        pending_.erase(it);
    }
}

std::shared_ptr<INetworkMessage> EthereumObserver::FindPendingRequest(const QUuid& id) const {
    utils::LockGuard lock(pending_mutex_);
    const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& m) { return m->GetId() == id; });
    return it == pending_.end() ? nullptr : *it;
}

// The batch must be known before its reply comes in; otherwise SettleBatch returns false and the
// whole reply is looked up as a single message under the post's id.
void EthereumObserver::AddBatch(const QUuid& postId, std::vector<QUuid> members) {
    utils::LockGuard lock(pending_mutex_);
    batches_[postId] = std::move(members);
}

void EthereumObserver::ForgetBatch(const QUuid& postId) {
    utils::LockGuard lock(pending_mutex_);
    batches_.erase(postId);
}

// Shares out one reply among the members of a batch and returns false if the post was no batch, so
// that ProcessReply settles it as a single request. Elements are matched by id, not by position:
// for members A, B and C and the reply [C, A], A and C get their elements and B is left
// unanswered.
bool EthereumObserver::SettleBatch(const QUuid& postId, const nlohmann::json& reply) {
    std::vector<QUuid> members;
    {
        utils::LockGuard lock(pending_mutex_);
        const auto it = batches_.find(postId);
        if (it == batches_.end()) {
            return false;
        }
        // Copied so that the lock is released before Settle, which takes the same mutex itself.
        // The entry stays in batches_ until ForgetBatch.
        members = it->second;
    }
    std::vector<QUuid> unanswered;
    for (const QUuid& id : members) {
        const nlohmann::json* element = nullptr;
        if (reply.is_array()) {
            for (const nlohmann::json& candidate : reply) {
                // Ids are compared as UUID strings, so an element with a numeric or null id, as in
                // some error answers, matches no member.
                const auto found = candidate.is_object() ? candidate.find("id") : candidate.end();
                if (found != candidate.end() && found->is_string() &&
                    QUuid::fromString(QString::fromStdString(found->get<std::string>())) == id) {
                    element = &candidate;
                    break;
                }
            }
        }
        if (element != nullptr) {
            Settle(id, *element);
        } else {
            unanswered.push_back(id);
        }
    }
    // A node that takes no batch answers with a JSON-RPC error (one object, or a list holding one);
    // a reply that is no JSON at all is a failed request like any other.
    if (!unanswered.empty() && !reply.is_discarded()) {
        // The exchange returns the earlier value, so the warning is logged only when the flag
        // first turns true.
        if (!batch_refused_.exchange(true)) {
            VLOG_WARN(kLog) << "The node does not answer JSON-RPC batches; its requests go one by one: "
                               << reply.dump();
        }
    }
    // Only an error is every unanswered request's answer; anything else answers none of them.
    const bool error = reply.is_object() && reply.contains("error");
    // A single error object therefore reaches each member as its own error. Members left out of a
    // list get a discarded value, which they have to treat as a malformed answer.
    for (const QUuid& id : unanswered) {
        Settle(id, error ? reply : nlohmann::json(nlohmann::json::value_t::discarded));
    }
    return true;
}

size_t EthereumObserver::PendingCount() const {
    utils::LockGuard lock(pending_mutex_);
    return pending_.size();
}

// Until this is called no chain is expected: posts go out at once and any node that answers its
// ping without an error is accepted.
void EthereumObserver::SetExpectedChain(uint64_t chainId, std::string networkName) {
    expected_chain_id_ = chainId;
    expected_network_ = std::move(networkName);
}

std::optional<velkor::core::network::NetworkMismatch> EthereumObserver::GetNetworkMismatch() const {
    // The ping handling replaces the value on this object's thread, so callers get a copy made
    // under the lock.
    utils::LockGuard lock(mismatch_mutex_);
    return mismatch_;
}

void EthereumObserver::OnSendPost(QByteArray payload, QUuid requestId) {
    // A node not yet shown to serve the account's chain could answer with another chain's
    // balances, or take a transaction signed for this one: nothing goes to it before its ping.
    if (expected_chain_id_ && !chain_confirmed_) {
        // While the node is away a ping may give no verdict for long: what its callers stopped
        // waiting for goes now, so that the list holds only what is still awaited.
        std::erase_if(held_posts_, [this](const auto& held) { return !FindPendingRequest(held.second); });
        held_posts_.emplace_back(std::move(payload), requestId);
        return;
    }
    SendPostImpl(payload, requestId);
}

// The exchange empties the list before the loop starts, so a post is sent or dropped once and does
// not stay behind for the next verdict.
void EthereumObserver::ReleaseHeldPosts(bool send) {
    // Dropped requests are ended by their callers' time-outs, as those to a node that is away.
    for (const auto& [payload, id] : std::exchange(held_posts_, {})) {
        if (send) {
            SendPostImpl(payload, id);
        }
    }
}

// Turns the answer to a node ping into a verdict on the node. With chain 1 expected, "0x1"
// confirms the node and releases the held posts, while "0xaa36a7" records a mismatch naming
// "Ethereum Sepolia (chain id 11155111)" and drops them. An answer without a readable id returns
// false but leaves the confirmation and the recorded mismatch as they were.
bool EthereumObserver::TakeChainId(const nlohmann::json& reply) {
    if (!expected_chain_id_) {
        return true;
    }
    const std::optional<uint64_t> found = AnsweredChainId(reply);
    if (!found) {
        // A node that does not say its chain cannot be shown to serve this one: it counts as one
        // that does not answer.
        return false;
    }
    if (*found == *expected_chain_id_) {
        {
            utils::LockGuard lock(mismatch_mutex_);
            mismatch_.reset();
        }
        chain_confirmed_ = true;
        ReleaseHeldPosts(true);
        return true;
    }
    const velkor::core::network::NetworkMismatch mismatch{ChainText(expected_network_, *expected_chain_id_),
                                                          ChainText(KnownChainName(*found), *found)};
    bool changed = false;
    {
        utils::LockGuard lock(mismatch_mutex_);
        changed = mismatch_ != mismatch;
        mismatch_ = mismatch;
    }
    chain_confirmed_ = false;
    ReleaseHeldPosts(false);
    // The log entry is written only when the mismatch is new or different, while the notification
    // below goes out for every such answer.
    if (changed) {
        VLOG_ERROR(kLog) << "The node " << GetNodeUrl().toString(QUrl::RemoveUserInfo).toStdString() << " serves "
                         << mismatch.found << ", not " << mismatch.expected << ": it is not used";
    }
    // The state drops at once here, without waiting for the ping helper to report failures.
    if (GetConnectionState() == ConnectionState::Connected) {
        SetConnectionState(ConnectionState::Disconnected);
    }
    Q_EMIT ConnectionNotification(velkor::common::NotificationType::Error,
                                  MakeStatusText(QString::fromStdString("the node serves " + mismatch.found +
                                                                        ", not " + mismatch.expected)));
    return false;
}

void EthereumObserver::OnSendGet(QUrl destination, QUuid requestId) { SendGetImpl(destination, requestId); }

std::string EthereumObserver::Redacted(const QUrl& url) {
    return etherscan::RedactedExplorerUrl(url).toStdString();
}

// The CA files are looked at for each request. One that yields no certificate is logged, and the
// request is still built with the rest of the configuration.
QNetworkRequest EthereumObserver::MakeRequest(const QUrl& url, const QUuid& requestId, int kind) const {
    QNetworkRequest request(url);
    std::vector<std::string> missing;
    request.setSslConfiguration(velkor::core::network::TlsConfigurationWithCaFiles(settings_.ca_files, &missing));
    for (const auto& file : missing) {
        VLOG_ERROR(kLog) << "No certificate in CA file: " << file;
    }
    request.setAttribute(QNetworkRequest::User, requestId);
    request.setAttribute(kKindAttribute, kind);
    return request;
}

// Sends at once, without the chain check of OnSendPost. The node is chosen at this moment, so a
// held post goes to the node in use when it is released. A null return leaves the pending entry in
// place, unlike in SendGetImpl, which settles it first.
QNetworkReply* EthereumObserver::SendPostImpl(const QByteArray& payload, const QUuid& requestId) {
    const QUrl url = GetNodeUrl();
    if (url.isEmpty() || manager_ == nullptr) {
        return nullptr;
    }
    QNetworkRequest request = MakeRequest(url, requestId, kKindWeb3);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    VLOG_VERBOSE(kLog) << "Sent to Web3: " << payload.toStdString();
    QNetworkReply* reply = manager_->post(request, payload);
    // Only this observer's own replies are looked at; other users of the shared manager keep
    // their own certificate handling.
    connect(reply, &QNetworkReply::sslErrors, this, &EthereumObserver::OnSslErrors);
    connect(reply, &QNetworkReply::finished, this, &EthereumObserver::OnNetworkReplyFinished);
    return reply;
}

QNetworkReply* EthereumObserver::SendGetImpl(const QUrl& destination, const QUuid& requestId) {
    if (destination.isEmpty() || !destination.isValid() || manager_ == nullptr) {
        // Nothing can answer: the waiting caller gets the malformed-answer error at once rather
        // than the whole time-out.
        Settle(requestId, nlohmann::json(nlohmann::json::value_t::discarded));
        return nullptr;
    }
    VLOG_VERBOSE(kLog) << "Sent to Etherscan: " << Redacted(destination);
    QNetworkReply* reply = manager_->get(MakeRequest(destination, requestId, kKindExplorer));
    connect(reply, &QNetworkReply::sslErrors, this, &EthereumObserver::OnSslErrors);
    connect(reply, &QNetworkReply::finished, this, &EthereumObserver::OnNetworkReplyFinished);
    return reply;
}

// ignoreSslErrors takes effect only when called while sslErrors is being emitted, so this slot
// must be connected directly, not queued like those in the constructor. The errors are reported to
// the user even when the certificate turns out to be pinned.
void EthereumObserver::OnSslErrors(const QList<QSslError>& errors) {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    for (const QSslError& error : errors) {
        Q_EMIT ConnectionNotification(velkor::common::NotificationType::Error, MakeStatusText(error.errorString()));
        VLOG_ERROR(kLog) << error.errorString().toStdString();
    }
    // Only a certificate the user pinned for this network lets errors pass; a self-signed or
    // mismatched certificate alone never does.
    if (reply != nullptr && !errors.isEmpty() &&
        velkor::core::network::IsPinnedCertificate(reply->sslConfiguration().peerCertificate(), settings_.cert_sha256)) {
        reply->ignoreSslErrors(errors);
        VLOG_VERBOSE(kLog) << "Ignore SSL errors of the pinned certificate";
    }
}

void EthereumObserver::OnNetworkReplyFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (reply == nullptr) {
        return;
    }
    ProcessReply(reply);
    // The slot runs inside a signal of the reply itself, so the reply may be deleted only after
    // control is back in the event loop.
    reply->deleteLater();
}

void EthereumObserver::ProcessReply(QNetworkReply* reply) {
    // The body is read even for an HTTP error: a node answers a refused transaction ("nonce too
    // low", "insufficient funds") with status 500 and the JSON-RPC error in the body, and the
    // caller needs that error, not a malformed-answer one.
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        VLOG_ERROR(kLog) << "Error: " << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error())
                         << ", " << reply->errorString().toStdString() << ", HTTP status code - " << status << ", "
                         << body.toStdString();
    }
    const bool web3 = reply->request().attribute(kKindAttribute).toInt() == kKindWeb3;
    VLOG_VERBOSE(kLog) << (web3 ? "Received from Web3: " : "Received from Etherscan: ") << body.toStdString();
    // Parsing throws nothing: a body that is not JSON, such as an HTML error page, becomes a
    // discarded value, which the settling code passes on as a malformed answer. Comments in the
    // JSON are skipped.
    const nlohmann::json json = nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false, true);
    // The batch table is asked first, because a batch post's id stands for its members and not for
    // one message.
    if (!SettleBatch(RequestId(reply), json)) {
        Settle(RequestId(reply), json);
    }
}

// Gives a reply to its message and takes the message off the list. The lock is held throughout, so
// ParseResult runs under it and other threads cannot remove the message halfway.
void EthereumObserver::Settle(const QUuid& id, const nlohmann::json& reply) {
    utils::LockGuard lock(pending_mutex_);
    const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& m) { return m->GetId() == id; });
    // A caller that gave up has already removed its message, and the late reply is dropped here.
    if (it == pending_.end()) {
        return;
    }
    // A message that has already finished keeps its result and is only taken off the list.
    if (!(*it)->IsFinished()) {
        (*it)->ParseResult(reply);
    }
    pending_.erase(it);
}

void EthereumObserver::OnPingHelperWeb3Ping() {
    auto ping = std::make_shared<web3::PingRequest>();
    ping->SetWalletId(wallet_id_);
    AddPendingRequest(ping);
    // Calls SendPostImpl directly: OnSendPost would hold the ping until the chain is confirmed,
    // and only a ping can confirm it.
    QNetworkReply* reply = SendPostImpl(ping->GetRequestText().toUtf8(), ping->GetId());
    if (reply == nullptr) {
        RemovePendingRequest(ping->GetId());
        return;
    }
    // The ordinary handler must go: connected first, it would run first and settle the ping, and
    // the ping handler would then find nothing pending and return without updating the state.
    disconnect(reply, &QNetworkReply::finished, this, &EthereumObserver::OnNetworkReplyFinished);
    connect(reply, &QNetworkReply::finished, this, &EthereumObserver::OnNetworkReplyPingFinished);
}

void EthereumObserver::OnPingHelperEtherscanPing() {
    auto ping = std::make_shared<etherscan::PingRequest>(settings_.explorer_api_url, settings_.api_key);
    ping->SetWalletId(wallet_id_);
    AddPendingRequest(ping);
    // Without an explorer address the ping is quietly withdrawn, so explorer_reachable_ stays
    // false and no notification is sent.
    if (settings_.explorer_api_url.isEmpty()) {
        RemovePendingRequest(ping->GetId());
        return;
    }
    QNetworkReply* reply = SendGetImpl(ping->GetUrl(), ping->GetId());
    // No removal is needed here, because SendGetImpl settles the request itself before it returns
    // null.
    if (reply == nullptr) {
        return;
    }
    disconnect(reply, &QNetworkReply::finished, this, &EthereumObserver::OnNetworkReplyFinished);
    connect(reply, &QNetworkReply::finished, this, &EthereumObserver::OnNetworkReplyPingFinished);
}

// Judges a ping reply in a fixed order: drop it if it is no longer awaited or the service has
// stopped, decide whether it was good, announce a change, inform the ping helper, and only then
// settle the message as for any other reply.
void EthereumObserver::OnNetworkReplyPingFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (reply == nullptr) {
        return;
    }
    // Scheduled before the early returns so that each of them frees the reply. It stays valid
    // until this slot has returned.
    reply->deleteLater();
    if (!FindPendingRequest(RequestId(reply))) {
        return;
    }
    // A ping answered after Stop must not bring the connection state back.
    if (GetServiceState() != ServiceState::Started) {
        RemovePendingRequest(RequestId(reply));
        return;
    }
    // For the explorer any HTTP success counts; the node must also name the expected chain.
    const bool web3 = reply->request().attribute(kKindAttribute).toInt() == kKindWeb3;
    bool ok = reply->error() == QNetworkReply::NoError;
    // The body is peeked at, not read, because ProcessReply still has to read it from the start.
    if (ok && web3) {
        // A late answer of the node used before a move to the next one says nothing of this one.
        const QByteArray body = reply->peek(reply->bytesAvailable());
        // The URL is compared first, since TakeChainId has effects: an old node's answer could
        // otherwise confirm the chain and release the held posts to a node that was not checked.
        ok = reply->request().url() == GetNodeUrl() &&
             TakeChainId(nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false, true));
    }
    bool& reachable = web3 ? web3_reachable_ : explorer_reachable_;
    const bool changed = ok != reachable;
    reachable = ok;
    // Only a change is announced: after a start, when both flags are false, a failed ping sends
    // nothing here, and neither do further good ones after the first.
    if (changed) {
        // A failed node ping only notifies at this point. The state itself becomes Disconnected in
        // Reconnect, or in TakeChainId for a wrong chain.
        if (web3 && ok) {
            SetConnectionState(ConnectionState::Connected);
            Q_EMIT ConnectionNotification(velkor::common::NotificationType::Connected, MakeStatusText("web3 connected"));
        } else if (web3) {
            Q_EMIT ConnectionNotification(velkor::common::NotificationType::Disconnected,
                                          MakeStatusText("web3 unconnected"));
        } else if (!ok) {
            Q_EMIT ConnectionNotification(velkor::common::NotificationType::Disconnected,
                                          MakeStatusText("etherscan unconnected"));
        }
    }
    (web3 ? web3_ping_helper_ : explorer_ping_helper_)->OnPong(ok);
    // Done for failed pings as well, so that their entries also leave the pending list.
    ProcessReply(reply);
}

}  // namespace velkor::core::ethereum

#include "moc_EthereumObserver.cpp"
