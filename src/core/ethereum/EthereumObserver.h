#pragma once

// The network service of one Ethereum-chain network: web3 JSON-RPC requests to the node by HTTP
// POST, replies routed back to the request that waits for them, and a periodic node ping that
// decides the connection state. Lives on the GUI thread; SendRequestWithTimeout is called from
// worker threads only.

#include "app/config/ServerSettings.h"
#include "app/utils/Log.h"
#include "core/INetworkMessage.h"
#include "core/network/PingHelper.h"
#include "core/network/ReconnectHelper.h"
#include "core/network/service/INetworkService.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QSslError>
#include <QUuid>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace velkor::core::ethereum {

class EthereumObserver : public velkor::core::network::INetworkService {
    Q_OBJECT

public:
    // `manager` is not owned and must outlive the observer. Nothing is sent before Start.
    EthereumObserver(std::string walletId, velkor::config::ServerSettings settings,
                     QNetworkAccessManager* manager, QString name, QObject* parent = nullptr);
    ~EthereumObserver() override;

    // "ethereum-observer::<name>".
    std::string ServiceName() const override;
    void Start() override;
    void Stop() override;
    void Restart() override;

    void Connect() override;
    void Disconnect() override;
    void Reconnect() override;

    // The node URL in use; empty without configured nodes.
    QUrl GetNodeUrl() const;
    const velkor::config::ServerSettings& GetServerSettings() const { return settings_; }

    // Builds the request from `args`, sends it to the node and waits for its answer on the calling
    // (worker) thread. A negative time-out means 10000 ms. Returns the result or throws the
    // request's velkor::core::Error: (3, "timeout"), (2, "malformed json rpc answer"), or the
    // node's own JSON-RPC code and message.
    template <typename Request, typename... Args>
    typename Request::ResultType SendRequestWithTimeout(int64_t timeoutMs, Args&&... args) {
        auto message = std::make_shared<Request>(std::forward<Args>(args)...);
        message->SetWalletId(wallet_id_);
        const QByteArray payload = message->GetRequestText().toUtf8();
        AddPendingRequest(message);
        Q_EMIT SendPost(payload, message->GetId());
        const auto result = [&] {
            try {
                return message->WaitForResult(timeoutMs < 0 ? 10000 : timeoutMs);
            } catch (...) {
                RemovePendingRequest(message->GetId());
                throw;
            }
        }();
        RemovePendingRequest(message->GetId());
        return result;
    }

    // Ping interval and reconnect delay in milliseconds (10000 and 5000 unless changed).
    void SetTimings(int pingIntervalMs, int reconnectDelayMs);

    // Number of requests waiting for their replies.
    size_t PendingCount() const;

Q_SIGNALS:
    void SendPost(QByteArray payload, QUuid requestId);

private Q_SLOTS:
    void OnSendPost(QByteArray payload, QUuid requestId);
    void OnNetworkReplyFinished();
    void OnPingHelperWeb3Ping();
    void OnNetworkReplyPingFinished();
    void OnSslErrors(const QList<QSslError>& errors);

private:
    QNetworkReply* SendPostImpl(const QByteArray& payload, const QUuid& requestId);
    void ProcessReply(QNetworkReply* reply);
    void AddPendingRequest(const std::shared_ptr<INetworkMessage>& message);
    void RemovePendingRequest(const QUuid& id);
    std::shared_ptr<INetworkMessage> FindPendingRequest(const QUuid& id) const;

    std::string wallet_id_;
    velkor::config::ServerSettings settings_;
    QNetworkAccessManager* manager_;
    QString name_;
    mutable std::mutex pending_mutex_;
    std::vector<std::shared_ptr<INetworkMessage>> pending_;
    velkor::core::misc::ReconnectHelper* reconnect_helper_;
    velkor::core::misc::PingHelper* web3_ping_helper_;
    int node_index_ = -1;
    bool connect_issued_ = false;
    bool web3_reachable_ = false;
};

}  // namespace velkor::core::ethereum
