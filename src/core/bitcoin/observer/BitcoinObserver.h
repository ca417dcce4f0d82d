#pragma once

#include "app/config/ServerSettings.h"
#include "app/utils/ThreadSafety.h"
#include "core/PendingRequests.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"
#include "core/network/service/ICoinNetworkObserver.h"
#include "core/network/service/IWsService.h"

#include <QAbstractSocket>
#include <QList>
#include <QSslError>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velkor::config {
class IConfigurator;
}
namespace velkor::core::misc {
class PingHelper;
class ReconnectHelper;
}
namespace velkor::core::database::sql {
class StoredUserValue;
}
class QTimer;

namespace velkor::core::bitcoin {

class ChainVerifier;

// The Electrum client of one BTC-like network: one secure WebSocket to a server chosen from the
// configured node list, the registry of requests waiting for their replies, and reconnection on
// its own, moving on to the next node after a failed connection. The first request on every
// connection is "server.version" with the range of protocol versions this client speaks; the
// connection counts as up (Connected) only once the server has chosen a version inside that range,
// and a server that refuses or chooses another is left for the next node. Every failed attempt
// schedules a reconnection: a refused or broken connection, any socket error before the connection
// is up, and a handshake (TLS, WebSocket and version) that does not complete within its time
// limit. A connected server is pinged
// ("server.ping"); one that stops answering is left for the next node. Lives on the GUI thread;
// worker threads only register requests and emit Send.
//
// Certificates: the system CAs, plus per server entry the CA files and the SHA-256 fingerprints of
// server certificates that the user set in the configuration. A certificate error passes only when
// the server's certificate is one of the pinned fingerprints.
class BitcoinObserver : public network::IWsService, public network::ICoinNetworkObserver {
    Q_OBJECT
    Q_INTERFACES(velkor::core::network::ICoinNetworkObserver)

public:
    static constexpr int kReconnectDelayMs = 5000;
    // A server that stays away is tried less and less often, down to once in this long.
    static constexpr int kReconnectMaxDelayMs = 120000;
    static constexpr int64_t kRequestTimeoutMs = 10000;
    // A connection whose TLS, WebSocket and version handshakes are not through by then is given up.
    static constexpr int kHandshakeTimeoutMs = 15000;
    // A connected server is pinged at this interval; kPingFailureLimit unanswered pings in a row
    // count as a dead server.
    static constexpr int kPingIntervalMs = 20000;
    static constexpr int kPingFailureLimit = 2;

    BitcoinObserver(const WalletId& walletId, const database::DatabaseSettings& databaseSettings, std::string name,
                    velkor::config::IConfigurator* configurator, QObject* parent = nullptr);
    ~BitcoinObserver() override;

    void Connect() override;
    void Disconnect() override;
    void Reconnect() override;

    std::string ServiceName() const override;
    void Start() override;
    void Stop() override;
    void Restart() override;

    velkor::config::ServerSettings GetServerSettings() const override { return settings_; }
    // Set when the server's genesis block is another network's (read after the version on every
    // connection): such a server is left, like one that refuses the version, and nothing but the
    // handshake is sent to it.
    std::optional<network::NetworkMismatch> GetNetworkMismatch() const override;

    // The genesis block hash (display order) of the current connection's server, once it was found
    // to serve the account's network; empty before.
    std::string GenesisHash() const;
    // The checked view of this network's chain through this observer (worker threads).
    ChainVerifier& Chain() { return *verifier_; }
    // Observers of the configured nodes one by one (none when only one node is configured), for
    // asking more than one server where a server can hide a transaction: started on first use,
    // then kept connected. Worker threads: waits up to `waitMs` for them to connect and returns
    // those that are connected.
    std::vector<BitcoinObserver*> OtherServers(int waitMs);
    // The server this observer talks to (the last one it tried); empty before the first attempt.
    QUrl ServerUrl() const;

    // Replaces the reconnection delay, the handshake time limit and the ping interval (all in
    // milliseconds); the built-in values are the constants above.
    void SetTimings(int reconnectDelayMs, int handshakeTimeoutMs, int pingIntervalMs);

    virtual std::vector<QUrl> GetNodeAddresses() const;
    // The node to connect to: the last one used (stored under the service name followed by
    // "::last-node-url", read before the first connection) on the first call, afterwards the
    // current position in the list; stores the choice off this thread. Nothing before that read
    // has ended or without nodes.
    virtual std::optional<QUrl> GetNodeUrl();

    // Makes, registers and sends one request and waits for its result (worker threads). Throws
    // the request's velkor::core::Error.
    template <typename Request, typename... Args>
    typename Request::ResultType SendRequestWithTimeout(Args&&... args) {
        auto message = std::make_shared<Request>(std::forward<Args>(args)...);
        message->SetWalletId(wallet_id_.text);
        return pending_.Await(message, [this](const QString& text) { Q_EMIT Send(text); }, kRequestTimeoutMs);
    }
    // The most requests SendRequestsWithTimeout keeps unanswered at a time.
    static constexpr size_t kPipelineWindow = 64;

    // One request per argument, sent without waiting for each answer (at most kPipelineWindow
    // unanswered at a time, so a long list never floods the server or the registry); each answer
    // may take up to kRequestTimeoutMs from when its turn to be awaited comes. Returns the results
    // in argument order, or throws the first error (the rest are dropped unanswered).
    template <typename Request, typename Arg>
    std::vector<typename Request::ResultType> SendRequestsWithTimeout(const std::vector<Arg>& args,
                                                                      size_t window = kPipelineWindow) {
        std::vector<typename Request::ResultType> results;
        results.reserve(args.size());
        std::deque<std::shared_ptr<Request>> waiting;
        // Whatever ends the wait, nothing of this call stays registered.
        struct Drop {
            PendingRequests& pending;
            std::deque<std::shared_ptr<Request>>& waiting;
            ~Drop() {
                for (const auto& message : waiting) {
                    pending.Remove(message->GetId());
                }
            }
        } drop{pending_, waiting};
        size_t next = 0;
        while (results.size() < args.size()) {
            while (next < args.size() && waiting.size() < std::max<size_t>(window, 1)) {
                auto message = std::make_shared<Request>(args[next++]);
                message->SetWalletId(wallet_id_.text);
                pending_.Add(message);
                waiting.push_back(message);
                Q_EMIT Send(message->GetRequestText());
            }
            results.push_back(waiting.front()->WaitForResult(kRequestTimeoutMs));
            pending_.Remove(waiting.front()->GetId());
            waiting.pop_front();
        }
        return results;
    }
    // Sends a subscription to the script hash's status changes; nobody waits for its reply.
    void SubscribeScriptHash(const std::string& scriptHash);
    // Requests registered and not yet answered.
    size_t PendingCount() const { return pending_.Size(); }
    // The network's key in the configuration ("bitcoin", "orvelle").
    const std::string& GetServerName() const { return name_; }
    // The position of the current node in the list (-1 before the first connect).
    int NodeIndex() const { return node_index_; }
    // The protocol version the connected server chose; empty while not connected.
    std::string ProtocolVersion() const;

Q_SIGNALS:
    void Send(QString request);
    // A server notification (a line without a string id) as compact JSON.
    void NewNotification(QByteArray data);

public Q_SLOTS:
    void OnTextMessageReceived(QString message) override;
    void OnBinaryMessageReceived(QByteArray message) override;

protected:
    // The log channel of the node-list line.
    virtual int NodeListLogChannel() const;

private Q_SLOTS:
    // Requests wait while a connection's server is not yet known to serve the account's network.
    void OnSend(QString data);
    void OnSocketConnected();
    void OnSocketDisconnected();
    void OnSocketError(QAbstractSocket::SocketError error);
    void OnSocketStateChanged(QAbstractSocket::SocketState state);
    void OnSocketPeerVerifyError(const QSslError& error);
    void OnSocketSslErrors(const QList<QSslError>& errors);
    void OnHandshakeTimeout();
    void SendServerPing();
    void OnServerSilent();
    void SendServerVersion();
    void OnServerVersion(const std::string& version, const std::optional<Error>& error);
    void SendGenesisRequest();
    void OnGenesisHash(const std::string& hash);

private:
    // An observer of one node of `primary`'s list, the `index`-th.
    BitcoinObserver(BitcoinObserver& primary, const QUrl& node, size_t index);
    // Connects the socket's, the helpers' and the timers' signals.
    void Wire();
    void ReceiveFrame(const QByteArray& frame);
    // Writes a request to the socket now.
    void Write(const QString& data) const;
    // Leaves the current server for the next node after a failed handshake step.
    void LeaveServer();
    void ConfigureTls();
    // The current node failed: the next connection goes to the next node of the list.
    void MoveToNextNode();
    // The open attempt failed: the reconnection is scheduled (once per attempt).
    void AttemptFailed();
    // The node last used as the store keeps it, made on first use (the service name is not
    // final in the constructor). The first connection waits for its read, so the GUI thread
    // never waits for the store.
    database::sql::StoredUserValue& LastNode();

    WalletId wallet_id_;
    database::DatabaseSettings database_settings_;
    std::string name_;
    velkor::config::ServerSettings settings_;
    PendingRequests pending_;
    misc::ReconnectHelper* reconnect_helper_;
    misc::PingHelper* ping_helper_;
    QTimer* handshake_timer_;
    int node_index_ = -1;
    bool connect_issued_ = false;
    database::sql::StoredUserValue* last_node_ = nullptr;
    // A connection asked for before the last node's read ended: it follows the read.
    bool connect_after_load_ = false;
    // Set while an opened socket has not reached the connected state: its failure, whatever form
    // it takes, schedules the reconnection.
    bool attempt_open_ = false;
    // The ping still waiting for its answer; it is dropped when the next one is sent.
    QUuid last_ping_id_;
    // The version request of the current connection; an answer to any older one is ignored.
    QUuid version_id_;
    // Written on the GUI thread when the version is agreed, read by worker threads.
    mutable utils::Mutex protocol_mutex_;
    std::string protocol_version_ GUARDED_BY(protocol_mutex_);
    // The wallet's network type, which decides the networks a server may serve.
    bool testnet_ = false;
    // The version the server chose, taken once its network is known.
    std::string agreed_version_;
    // The genesis request of the current connection; an answer to any older one is ignored.
    QUuid genesis_id_;
    // The current connection's server serves the account's network.
    bool network_checked_ = false;
    // Requests sent before that was known, in order.
    QStringList held_;
    mutable utils::Mutex mismatch_mutex_;
    std::optional<network::NetworkMismatch> mismatch_ GUARDED_BY(mismatch_mutex_);
    std::string genesis_hash_ GUARDED_BY(mismatch_mutex_);
    std::unique_ptr<ChainVerifier> verifier_;
    // Set on the observers of single nodes that OtherServers gives: keeps their stored values
    // apart from the primary's.
    std::string service_tag_;
    std::vector<BitcoinObserver*> others_;
    std::atomic<bool> others_started_{false};
    mutable utils::Mutex url_mutex_;
    QUrl current_url_ GUARDED_BY(url_mutex_);
    std::chrono::steady_clock::time_point others_start_ GUARDED_BY(url_mutex_);
};

}  // namespace velkor::core::bitcoin
