#pragma once

#include "app/utils/ThreadSafety.h"

#include "app/utils/WorkerThread.h"
#include "core/orderservice_distributed/DetachedTasks.h"
#include "core/orderservice_distributed/IMatchConfirmationRequestListener.h"
#include "core/orderservice_distributed/IMatchStateChangeNotificationListener.h"
#include "core/orderservice_distributed/IOrderReceiveListener.h"
#include "core/orderservice_distributed/IOrderTransmitter.h"
#include "core/orderservice_distributed/IP2pComSender.h"
#include "core/orderservice_distributed/NegotiationTimeouts.h"
#include "core/orderservice_distributed/Notifier.h"
#include "core/orderservice_distributed/SingleNotifier.h"
#include "core/orderservice_distributed/jsonrpc/IGenericJsonRpcVisitor.h"
#include "core/p2p/IP2PGateway.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <string>

namespace velkor::orderservice_distributed {

// The order book's speaker of its JSON-RPC 2.0 peer protocol over the relay: broadcasts the
// order notifications, asks peers to confirm matches and answers their requests, and hands what
// it receives to its listeners. Every message is taken as from the relay address that signed it:
// one whose stated sender differs from its signer is dropped, and a response counts only when it
// comes from the node the request went to.
class JsonRpcTransciever : public jsonrpc::IGenericJsonRpcVisitor,
                           public IOrderTransmitter,
                           public SingleNotifier<IOrderReceiveListener>,
                           public IP2pComSender,
                           public SingleNotifier<IMatchConfirmationRequestListener>,
                           public Notifier<IMatchStateChangeNotificationListener>,
                           public IP2PMessageListener {
public:
    // Registers with the gateway as a receiver. `requestTimeout` is how old an unanswered request
    // must be before a sweep (every `requestTimeout`) fails it with "Request timed out". A peer's
    // match request is answered only when it is handed on within `answerWindow` of its arrival at
    // this node's relay and did not come with the relay's history: later, its asker may have given
    // the match up, and a confirmation would trade the own order into a swap nobody runs.
    explicit JsonRpcTransciever(IP2PGateway& gateway,
                                std::chrono::milliseconds requestTimeout = std::chrono::seconds(30),
                                std::chrono::milliseconds answerWindow = NegotiationTimeouts{}.answerWait / 2);
    // Unregisters from the gateway and waits for the answering threads; the owner must make sure
    // that no delivery is running (the proxy's WaitForDeliveries) before it destroys this.
    ~JsonRpcTransciever() override;

    void SendOrders(const core::orders::Orders& orders, bool isAmend) override;
    // Always true.
    bool SendDeleteOrders(const std::vector<std::string>& ids) override;

    std::future<MatchAnswer> RequestMatchConfirmation(const std::string& address,
                                                      const MatchCandidate& candidate) override;
    void NotifyMatchStateChange(const std::string& address, const MatchStateChange& change) override;

    void OnP2PMessage(P2PMessage message) override;

    void Visit(const jsonrpc::JsonRpcNotification& notification) override;
    void Visit(const jsonrpc::JsonRpcResponse& response) override;
    void Visit(const jsonrpc::JsonRpcRequest& request) override;
    void Visit(const jsonrpc::JsonRpcMessage& message) override;

    // Fails every request older than the time-out.
    void FailExpiredRequests();
    // Requests still waiting for their answer.
    size_t PendingRequestCount() const;

private:
    struct PendingRequest {
        std::promise<MatchAnswer> promise;
        std::chrono::steady_clock::time_point sentAt;
        std::string address;
    };

    // Parses and dispatches one payload signed by `sender`.
    void Parse(const std::string& payload, const std::string& sender);
    void Answer(uint64_t id, const std::string& requester, std::future<MatchAnswer> decision);

    IP2PGateway& gateway_;
    std::chrono::milliseconds requestTimeout_;
    std::chrono::milliseconds answerWindow_;
    std::map<uint64_t, PendingRequest> pendingRequests_ GUARDED_BY(pendingMutex_);
    mutable utils::Mutex pendingMutex_;
    // The signer of the message being dispatched; used only on the delivery thread.
    std::string currentSender_;
    // Why a match request in the message being dispatched is too late to answer; empty when it
    // is not. Used only on the delivery thread.
    std::string currentLateness_;
    DetachedTasks answerThreads_;
    velkor::utils::WorkerThread expirySweeper_;
};

}  // namespace velkor::orderservice_distributed
