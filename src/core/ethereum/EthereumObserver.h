#pragma once

// The network service of one Ethereum-chain network: web3 JSON-RPC requests to the node by HTTP
// POST and explorer API requests by HTTP GET, replies routed back to the request that waits for
// them, a periodic node ping that decides the connection state and an explorer ping that only
// reports. Lives on the GUI thread; SendRequestWithTimeout is called from
// worker threads only.

#include "app/config/ServerSettings.h"
#include "app/utils/Log.h"
#include "app/utils/ThreadSafety.h"
#include "core/INetworkMessage.h"
#include "core/network/PingHelper.h"
#include "core/network/ReconnectHelper.h"
#include "core/network/service/ICoinNetworkObserver.h"
#include "core/network/service/INetworkService.h"
#include "core/identity/DatabaseSettings.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class QNetworkAccessManager;

namespace velkor::core::database::sql {
class StoredUserValue;
}

namespace velkor::core::ethereum {

class EthereumObserver : public velkor::core::network::INetworkService,
                         public velkor::core::network::ICoinNetworkObserver {
    Q_OBJECT
    Q_INTERFACES(velkor::core::network::ICoinNetworkObserver)

public:
    // `manager` is not owned and must outlive the observer. The wallet's store (`database`)
    // remembers the last node used. Nothing is sent before Start.
    EthereumObserver(std::string walletId, velkor::core::database::DatabaseSettings database,
                     velkor::config::ServerSettings settings, QNetworkAccessManager* manager, QString name,
                     QObject* parent = nullptr);
    ~EthereumObserver() override;

    // "ethereum-observer::<name>".
    std::string ServiceName() const override;
    void Start() override;
    void Stop() override;
    void Restart() override;

    void Connect() override;
    void Disconnect() override;
    void Reconnect() override;

    // The node URL in use: on the first call the one remembered under the service name followed
    // by "::last-node-url" (else the first node), which a connection attempt then stores off this
    // thread; empty without configured nodes and until the first connection has read the store.
    // GUI thread only.
    QUrl GetNodeUrl();
    velkor::config::ServerSettings GetServerSettings() const override { return settings_; }

    // Builds the request from `args`, sends it and waits for its answer on the calling (worker)
    // thread: web3 requests go to the node by POST, explorer requests (built from the explorer
    // API URL and key first, then `args`) to the explorer by GET. A negative time-out means
    // 10000 ms. Returns the result or throws the request's velkor::core::Error: (3, "timeout"),
    // (2, "malformed json rpc answer"), or the server's own JSON-RPC code and message.
    template <typename Request, typename... Args>
    typename Request::ResultType SendRequestWithTimeout(int64_t timeoutMs, Args&&... args) {
        std::shared_ptr<Request> message;
        if constexpr (requires(Request& r) { r.GetUrl(); }) {
            message = std::make_shared<Request>(settings_.explorer_api_url, settings_.api_key,
                                                std::forward<Args>(args)...);
        } else {
            message = std::make_shared<Request>(std::forward<Args>(args)...);
        }
        message->SetWalletId(wallet_id_);
        AddPendingRequest(message);
        if constexpr (requires(Request& r) { r.GetUrl(); }) {
            VLOG_VERBOSE(velkor::log::EthereumObserver) << "Ethereum observer GET to url: " << Redacted(message->GetUrl());
            Q_EMIT SendGet(message->GetUrl(), message->GetId());
        } else {
            VLOG_VERBOSE(velkor::log::EthereumObserver)
                << "Ethereum observer POST to web3: " << message->GetRequestText().toStdString();
            Q_EMIT SendPost(message->GetRequestText().toUtf8(), message->GetId());
        }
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

    // Two web3 requests built from the argument tuples, sent as one JSON-RPC batch (one POST, one
    // answer to wait for instead of two) and waited for as SendRequestWithTimeout does; their
    // results in order. A node that does not answer every request of a batch (a node without
    // batches answers with one error) gets them one by one, now and from then on.
    template <typename First, typename Second, typename... FirstArgs, typename... SecondArgs>
    std::pair<typename First::ResultType, typename Second::ResultType> SendPairWithTimeout(
        int64_t timeoutMs, std::tuple<FirstArgs...> firstArgs, std::tuple<SecondArgs...> secondArgs) {
        const auto oneByOne = [&] {
            auto first = std::apply(
                [&](auto&&... args) { return SendRequestWithTimeout<First>(timeoutMs, args...); }, firstArgs);
            auto second = std::apply(
                [&](auto&&... args) { return SendRequestWithTimeout<Second>(timeoutMs, args...); }, secondArgs);
            return std::make_pair(std::move(first), std::move(second));
        };
        if (batch_refused_.load()) {
            return oneByOne();
        }
        auto first = std::apply([](auto&&... args) { return std::make_shared<First>(args...); }, firstArgs);
        auto second = std::apply([](auto&&... args) { return std::make_shared<Second>(args...); }, secondArgs);
        first->SetWalletId(wallet_id_);
        second->SetWalletId(wallet_id_);
        AddPendingRequest(first);
        AddPendingRequest(second);
        AddBatch(first->GetId(), {first->GetId(), second->GetId()});
        const QString text = QLatin1Char('[') + first->GetRequestText() + QLatin1Char(',') +
                             second->GetRequestText() + QLatin1Char(']');
        VLOG_VERBOSE(velkor::log::EthereumObserver) << "Ethereum observer POST to web3: " << text.toStdString();
        Q_EMIT SendPost(text.toUtf8(), first->GetId());
        const auto wait = [&](auto& message) {
            try {
                auto result = message->WaitForResult(timeoutMs < 0 ? 10000 : timeoutMs);
                RemovePendingRequest(message->GetId());
                return result;
            } catch (...) {
                RemovePendingRequest(message->GetId());
                throw;
            }
        };
        try {
            auto firstResult = wait(first);
            auto secondResult = wait(second);
            ForgetBatch(first->GetId());
            return std::make_pair(std::move(firstResult), std::move(secondResult));
        } catch (...) {
            RemovePendingRequest(second->GetId());
            ForgetBatch(first->GetId());
            if (batch_refused_.load()) {
                return oneByOne();
            }
            throw;
        }
    }

    // Ping interval and reconnect delay in milliseconds (10000 and 5000 unless changed).
    void SetTimings(int pingIntervalMs, int reconnectDelayMs);

    // The chain the accounts of this network are on, and its name for the user ("Ethereum"). Set
    // before Start, a node is used only once its ping (eth_chainId) has shown this chain id: the
    // requests made before wait for it, and a node of another chain gets none of them (they end at
    // their time-outs) and leaves the observer disconnected with a NetworkMismatch. Without it, any
    // node that answers is used.
    void SetExpectedChain(uint64_t chainId, std::string networkName);
    std::optional<velkor::core::network::NetworkMismatch> GetNetworkMismatch() const override;

    // Number of requests waiting for their replies.
    size_t PendingCount() const;

Q_SIGNALS:
    void SendPost(QByteArray payload, QUuid requestId);
    void SendGet(QUrl destination, QUuid requestId);

private Q_SLOTS:
    void OnSendPost(QByteArray payload, QUuid requestId);
    void OnSendGet(QUrl destination, QUuid requestId);
    void OnPingHelperEtherscanPing();
    void OnNetworkReplyFinished();
    void OnPingHelperWeb3Ping();
    void OnNetworkReplyPingFinished();
    void OnSslErrors(const QList<QSslError>& errors);

private:
    QNetworkReply* SendPostImpl(const QByteArray& payload, const QUuid& requestId);
    QNetworkReply* SendGetImpl(const QUrl& destination, const QUuid& requestId);
    // Opens a connection to the URL's host in advance (TLS for https), with the requests' TLS
    // policy; a URL without a host or of another scheme is left alone.
    void WarmUp(const QUrl& url);
    // The request both send paths share: the TLS policy, the id and the target kind.
    QNetworkRequest MakeRequest(const QUrl& url, const QUuid& requestId, int kind) const;
    // The URL text for logs, without the explorer API key.
    static std::string Redacted(const QUrl& url);
    void ProcessReply(QNetworkReply* reply);
    // Hands the reply to its pending request unless it is settled already, and forgets the request.
    void Settle(const QUuid& id, const nlohmann::json& reply);
    void AddPendingRequest(const std::shared_ptr<INetworkMessage>& message);
    void RemovePendingRequest(const QUuid& id);
    std::shared_ptr<INetworkMessage> FindPendingRequest(const QUuid& id) const;
    // The batch sent under `postId` and the ids of its requests, until its caller forgets it.
    void AddBatch(const QUuid& postId, std::vector<QUuid> members);
    void ForgetBatch(const QUuid& postId);
    // Settles the requests of the batch sent under `postId` from its answer: each from the element
    // with its id; one without an element (or every one, when the answer is no list) from the
    // answer itself, which also marks the node as refusing batches. False when `postId` sent no
    // batch.
    bool SettleBatch(const QUuid& postId, const nlohmann::json& reply);

    // Sends the requests held until the node's chain was known; drops them when it is another.
    void ReleaseHeldPosts(bool send);
    // Takes the chain id a ping answered; false when the node is not to be used.
    bool TakeChainId(const nlohmann::json& reply);

    std::string wallet_id_;
    velkor::core::database::DatabaseSettings database_;
    velkor::config::ServerSettings settings_;
    QNetworkAccessManager* manager_;
    QString name_;
    mutable utils::Mutex pending_mutex_;
    std::vector<std::shared_ptr<INetworkMessage>> pending_ GUARDED_BY(pending_mutex_);
    std::map<QUuid, std::vector<QUuid>> batches_ GUARDED_BY(pending_mutex_);
    std::atomic<bool> batch_refused_{false};
    velkor::core::misc::ReconnectHelper* reconnect_helper_;
    velkor::core::misc::PingHelper* web3_ping_helper_;
    velkor::core::misc::PingHelper* explorer_ping_helper_;
    // The node last used as the store keeps it; the first connection waits for its read, so the
    // GUI thread never waits for the store.
    velkor::core::database::sql::StoredUserValue* last_node_;
    // A connection asked for before that read ended: it follows the read.
    bool connect_after_load_ = false;
    int node_index_ = -1;
    bool connect_issued_ = false;
    bool web3_reachable_ = false;
    bool explorer_reachable_ = false;
    std::optional<uint64_t> expected_chain_id_;
    std::string expected_network_;
    // The current node's ping showed the expected chain (GUI thread).
    bool chain_confirmed_ = false;
    // Requests waiting for that (GUI thread).
    std::vector<std::pair<QByteArray, QUuid>> held_posts_;
    mutable utils::Mutex mismatch_mutex_;
    std::optional<velkor::core::network::NetworkMismatch> mismatch_ GUARDED_BY(mismatch_mutex_);
};

}  // namespace velkor::core::ethereum
