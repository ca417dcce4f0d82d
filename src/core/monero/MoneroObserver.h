#pragma once

// The network service of the Monero back end. It talks to two peers over HTTP: a remote daemon
// node, chosen from the configured list and watched by a version ping, and its own local
// monero-wallet-rpc process, which it starts on the chosen node once that node answers (or, for
// an observer whose process runs on demand, once it is held and the node answers). Every request
// of the Monero account and of the swap wallets goes out through an observer. Lives on the GUI
// thread; SendRequestWithTimeout, the holds and AwaitRpcServer are called from worker threads.

#include "app/config/ServerSettings.h"
#include "app/utils/ThreadSafety.h"
#include "core/INetworkMessage.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"
#include "core/network/service/ICoinNetworkObserver.h"
#include "core/network/service/INetworkService.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslError>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QAuthenticator;
class QTimer;

namespace velkor::config {
class IConfigurator;
}
namespace velkor::core::misc {
class PingHelper;
class ReconnectHelper;
}  // namespace velkor::core::misc
namespace velkor::core::database::sql {
class StoredUserValue;
}

namespace velkor::core::monero {

class MoneroWalletRpcServer;

class MoneroObserver : public velkor::core::network::INetworkService,
                       public velkor::core::network::ICoinNetworkObserver {
    Q_OBJECT
    Q_INTERFACES(velkor::core::network::ICoinNetworkObserver)

public:
    enum class Recipient : int { RpcServer = 0, Daemon = 1 };

    // `manager` is not owned and must outlive the observer. Reads the "settings_name" server
    // section; without it the observer has no node and never connects. Nothing is sent before
    // Start.
    MoneroObserver(const WalletId& wallet, const database::DatabaseSettings& database, QNetworkAccessManager* manager,
                   const std::string& settings_name, velkor::config::IConfigurator* configurator, uint64_t bind_port,
                   QObject* parent = nullptr);
    ~MoneroObserver() override;

    // "monero-observer::<settings name>".
    std::string ServiceName() const override;
    void Start() override;
    void Stop() override;
    void Restart() override;
    void Connect() override;
    void Disconnect() override;
    void Reconnect() override;

    velkor::config::ServerSettings GetServerSettings() const override { return settings_; }
    // Set when the daemon's ping (get_info) names another network type than the wallet's: a main
    // network wallet takes a main network daemon or a private chain (regtest, whose addresses are
    // the main network's), a test network wallet a test network daemon. Such a daemon counts as
    // one that does not answer: the wallet process is not started against it and no request of
    // the accounts reaches it.
    std::optional<velkor::core::network::NetworkMismatch> GetNetworkMismatch() const override;
    std::vector<QUrl> GetNodeAddresses() const;
    // The chosen daemon node; on the first call the node remembered in the store, else the first.
    // Nothing until the first connection has read the store (off this thread), or without nodes.
    std::optional<QUrl> GetCurrentNodeUrl();
    // The process manager of the observer's wallet-rpc process.
    MoneroWalletRpcServer* GetRpcServer() const { return rpc_server_; }
    // The ping interval and reconnect delay in milliseconds (10000 and 5000 unless changed).
    void SetTimings(int ping_interval_ms, int reconnect_delay_ms);
    // Requests waiting for their replies.
    size_t PendingCount() const;

    // The wallet process runs only while someone holds it and for `linger_ms` after the last hold
    // ended, instead of for as long as the node answers: an idle process still wakes a few times a
    // second. A process stopped so is no lost connection: it is neither restarted nor a reason to
    // try another node. Call before Start.
    void SetRpcServerOnDemand(int linger_ms);
    bool IsRpcServerOnDemand() const { return linger_ms_ >= 0; }
    // Any thread. A hold asks for the process (started once the node answers); each hold is
    // released once.
    void HoldRpcServer();
    void ReleaseRpcServer();
    // Worker threads only. For a process on demand: waits up to `timeout_ms` for it to answer its
    // RPC, true at once when it did already; false at once when none is on its way (the node does
    // not answer, nothing holds the process, or the observer stopped).
    bool AwaitRpcServer(int64_t timeout_ms);

    // Builds the request from `args`, registers it, has it sent from the observer's thread and
    // waits on the calling (worker) thread. A negative time-out means 10000 ms. Returns the result
    // or throws the request's velkor::core::Error: (3, "timeout") also when the wallet stops, (2,
    // the transport error) when the peer cannot be reached, or the peer's own code and message.
    // The entry leaves the pending list when the wait ends, whatever its outcome.
    template <typename Request, typename... Args>
    typename Request::ResultType SendRequestWithTimeout(Recipient recipient, int64_t timeout_ms, Args&&... args) {
        auto request = std::make_shared<Request>(std::forward<Args>(args)...);
        request->SetWalletId(wallet_id_.text);
        AddPendingRequest(recipient, request);
        struct Registration {
            MoneroObserver* owner;
            QUuid id;
            ~Registration() { owner->RemovePendingRequest(id); }
        } registration{this, request->GetId()};
        if constexpr (Request::kHttpGet) {
            Q_EMIT SendGet(request->GetUrl(), request->GetId());
        } else {
            Q_EMIT SendPost(QByteArray::fromStdString(request->GetRequestText()), request->GetId());
        }
        return request->WaitForResult(timeout_ms < 0 ? 10000 : timeout_ms);
    }

Q_SIGNALS:
    void SendGet(QUrl destination, QUuid request_id);
    void SendPost(QByteArray payload, QUuid request_id);

private Q_SLOTS:
    void OnSendGet(QUrl destination, QUuid request_id);
    void OnSendPost(QByteArray payload, QUuid request_id);

private:
    using PendingEntry = std::pair<Recipient, std::shared_ptr<INetworkMessage>>;

    void AddPendingRequest(Recipient recipient, const std::shared_ptr<INetworkMessage>& request);
    // Also aborts the request's reply, if one is on its way: whoever removes a pending entry no
    // longer waits for it.
    void RemovePendingRequest(const QUuid& id);
    void AbortAbandoned(const QUuid& id);
    std::shared_ptr<PendingEntry> FindPendingRequest(const QUuid& id) const;
    bool IsPendingReply(QNetworkReply* reply) const;
    void CompletePendingRequest(QNetworkReply* reply);

    QNetworkReply* SendGetImpl(const QUrl& destination, const QUuid& request_id);
    QNetworkReply* SendPostImpl(const QByteArray& payload, const QUuid& request_id);
    QNetworkReply* SendGetRpcServerImpl(const QUrl& destination, const QUuid& request_id);
    QNetworkReply* SendPostRpcServerImpl(const QByteArray& payload, const QUuid& request_id);
    QNetworkReply* SendGetDaemonImpl(const QUrl& destination, const QUuid& request_id);
    QNetworkReply* SendPostDaemonImpl(const QByteArray& payload, const QUuid& request_id);
    QNetworkReply* Send(const QUrl& url, const QUuid& request_id, Recipient recipient, const QByteArray* payload);
    // The daemon node's URL with `path`: its scheme (https when it names none) and its port (the
    // scheme's default when it names none).
    std::optional<QUrl> DaemonUrl(const QString& path);

    void OnNetworkReplyFinished(QNetworkReply* reply);
    void OnSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void OnAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    void PingDaemon();
    void OnDaemonPingReply(QNetworkReply* reply);
    void OnRpcServerStateChanged(velkor::common::IService::ServiceState state);
    void OnDisconnected();
    // On demand: starts the process when it is held and the node answers, or arms the linger
    // timer once nothing holds it.
    void OnRpcDemandChanged();
    void StartRpcServerOnDemand();
    void OnRpcLingerEnded();
    // The process should run: always for an observer not on demand, else while held or lingering.
    bool RpcServerWanted() const;

    WalletId wallet_id_;
    database::DatabaseSettings database_;
    std::string settings_name_;
    QNetworkAccessManager* manager_;
    velkor::config::ServerSettings settings_;
    mutable utils::Mutex pending_mutex_;
    std::vector<std::shared_ptr<PendingEntry>> pending_ GUARDED_BY(pending_mutex_);
    // The replies on their way, by request id; the observer's thread only. A request its caller
    // stopped waiting for is aborted: it would hold one of the few connections the network
    // manager keeps to a host, and the calls queued behind it would time out in turn.
    QHash<QUuid, QPointer<QNetworkReply>> in_flight_;
    MoneroWalletRpcServer* rpc_server_;
    velkor::core::misc::ReconnectHelper* reconnect_helper_;
    velkor::core::misc::PingHelper* ping_helper_;
    // The node last used as the store keeps it; the first connection waits for its read, so the
    // GUI thread never waits for the store.
    velkor::core::database::sql::StoredUserValue* last_node_;
    // A connection asked for before that read ended: it follows the read.
    bool connect_after_load_ = false;
    // Read by waiting workers too.
    std::atomic<bool> daemon_connected_{false};
    bool testnet_ = false;
    mutable utils::Mutex mismatch_mutex_;
    std::optional<velkor::core::network::NetworkMismatch> mismatch_ GUARDED_BY(mismatch_mutex_);
    // Requests for the daemon made while it was not known to serve the wallet's network: sent
    // once it is, dropped (their callers time out) when it serves another. Observer's thread only.
    struct HeldDaemonRequest {
        QUuid id;
        bool post = true;
        QByteArray payload;
        QUrl destination;
    };
    std::vector<HeldDaemonRequest> held_daemon_requests_;
    // Sends (or with `send` false drops) the held requests whose callers still wait.
    void ReleaseDaemonRequests(bool send);
    int node_index_ = -1;
    bool connect_attempted_ = false;
    // On demand only (linger_ms_ >= 0).
    int linger_ms_ = -1;
    QTimer* linger_timer_ = nullptr;
    std::atomic<int> holds_{0};
    // The process is being (or was) stopped for want of holds: its end is no lost connection.
    std::atomic<bool> idle_stop_{false};
    // A start on demand is under way or its process runs; read by waiting workers.
    std::atomic<bool> rpc_coming_{false};
    // Changes at every start and end of the process; the one whose process answered its RPC.
    std::atomic<uint64_t> rpc_generation_{0};
    std::atomic<uint64_t> ready_generation_{~uint64_t(0)};
};

}  // namespace velkor::core::monero
