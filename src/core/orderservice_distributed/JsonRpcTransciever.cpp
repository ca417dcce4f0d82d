/*
 * Carries order announcements and match negotiation as JSON-RPC 2.0 texts over the peer-to-peer
 * gateway. Incoming messages pass from OnP2PMessage through Parse to the JSON-RPC handler, which
 * calls the Visit overload for their kind; the payload's claimed sender or the answering node is
 * checked there. Match requests wait in pendingRequests_ by id until an answer or the expiry sweep
 * settles them, under pendingMutex_. currentSender_ and currentLateness_ describe just the message
 * in hand and are set without a lock, so messages must be handled one at a time.
 */
#include "core/orderservice_distributed/JsonRpcTransciever.h"

#include "app/utils/Log.h"
#include "core/orderservice_distributed/DeleteOrdersPayload.h"
#include "core/orderservice_distributed/MatchConfirmationRequestPayload.h"
#include "core/orderservice_distributed/MatchConfirmationResultPayload.h"
#include "core/orderservice_distributed/MatchStateNotificationPayload.h"
#include "core/orderservice_distributed/OrdersPayload.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcHandler.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcRequest.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcResponse.h"

#include <nlohmann/json.hpp>

#include <random>

namespace velkor::orderservice_distributed {

namespace {

// Writes JSON on one line. Bytes that are not valid UTF-8 are replaced by the Unicode replacement
// character; the default handler would throw and the message would not be sent.
std::string Compact(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A notification has no id, which in JSON-RPC means that no answer follows. The method name is
// inserted without escaping, so it must hold no quotes or backslashes.
std::string NotificationText(const std::string& method, const nlohmann::json& params) {
    return "{\"jsonrpc\": \"2.0\", \"method\": \"" + method + "\", \"params\": " + Compact(params) + "}";
}

// Same form as a notification plus the id that the answer must repeat. Id 7 ends the text with
// "id": 7}, a bare number and not a text.
std::string RequestText(const std::string& method, const nlohmann::json& params, uint64_t id) {
    return "{\"jsonrpc\": \"2.0\", \"method\": \"" + method + "\", \"params\": " + Compact(params) +
           ", \"id\": " + std::to_string(id) + "}";
}

std::string ResponseText(const nlohmann::json& result, uint64_t id) {
    return "{\"jsonrpc\": \"2.0\", \"result\": " + Compact(result) + ", \"id\": " + std::to_string(id) + "}";
}

// Each call seeds its own generator, so no state is shared between threads. Nothing here rules out
// a repeated id; RequestMatchConfirmation checks for that.
uint64_t NewRequestId() {
    std::random_device device;
    std::mt19937_64 generator(device());
    return generator();
}

void LogError(const std::string& text) {
    VLOG_ERROR(velkor::log::OrderServiceServer) << text;
}

}  // namespace

JsonRpcTransciever::JsonRpcTransciever(IP2PGateway& gateway, std::chrono::milliseconds requestTimeout,
                                       std::chrono::milliseconds answerWindow)
    : gateway_(gateway), requestTimeout_(requestTimeout), answerWindow_(answerWindow) {
    // Messages may arrive from this call on, so it stands in the body, after the members are
    // initialized.
    gateway_.RegisterReceiver(this);
    // The sweep fails a request on its first run after the age has passed the timeout, so a
    // request may stay pending somewhat longer than requestTimeout_.
    expirySweeper_.Start(requestTimeout_, [this] { FailExpiredRequests(); });
}

// The order matters. Unregistering comes first so that no new message starts another answer
// thread, then the sweeper stops, then the running answer threads end while the gateway reference
// and this object are still usable. WaitForAll blocks until each listener has settled its promise
// or dropped it. Clearing the map destroys the promises still open, so their futures throw
// broken_promise instead of waiting forever.
JsonRpcTransciever::~JsonRpcTransciever() {
    gateway_.UnregisterReceiver(this);
    expirySweeper_.Stop();
    answerThreads_.WaitForAll();
    utils::LockGuard lock(pendingMutex_);
    pendingRequests_.clear();
}

void JsonRpcTransciever::SendOrders(const core::orders::Orders& orders, bool isAmend) {
    // The own address goes into the payload because receivers compare it with the verified sender
    // and drop the message when the two differ.
    OrdersPayload payload{gateway_.GetAddress(), orders, isAmend};
    gateway_.Broadcast(NotificationText(isAmend ? "amend-orders" : "add-orders", payload.ToJson()));
}

bool JsonRpcTransciever::SendDeleteOrders(const std::vector<std::string>& ids) {
    DeleteOrdersPayload payload{gateway_.GetAddress(), ids};
    gateway_.Broadcast(NotificationText("delete-orders", payload.ToJson()));
    // True means only that the withdrawal was passed to the gateway; no peer acknowledges it.
    return true;
}

void JsonRpcTransciever::NotifyMatchStateChange(const std::string& address, const MatchStateChange& change) {
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::NotifyMatchStateChange: Enter (address: "
        << address << ")";
    MatchStateNotificationPayload payload{change, gateway_.GetAddress()};
    gateway_.SendDirect(NotificationText("match-confirmation-notification", payload.ToJson()), address);
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::NotifyMatchStateChange: Exit";
}

std::future<MatchAnswer> JsonRpcTransciever::RequestMatchConfirmation(const std::string& address,
                                                                      const MatchCandidate& candidate) {
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::RequestMatchConfirmation: Enter (address: "
        << address << ")";
    MatchConfirmationRequestPayload payload{candidate, gateway_.GetAddress()};
    // Built before the entry is added, so a payload that fails to serialize leaves no request
    // pending.
    const nlohmann::json params = payload.ToJson();
    uint64_t id = 0;
    std::future<MatchAnswer> future;
    {
        // The entry exists before the request leaves, so an answer can never find it missing.
        utils::LockGuard lock(pendingMutex_);
        // Draws again while the id is taken. Reusing a pending entry would overwrite its address
        // and time, and get_future would throw because that promise has already given out its
        // future.
        do {
            id = NewRequestId();
        } while (pendingRequests_.count(id) != 0);
        PendingRequest& entry = pendingRequests_[id];
        // The clock starts before sending, so time spent inside the gateway counts towards the
        // timeout.
        entry.sentAt = std::chrono::steady_clock::now();
        entry.address = address;
        future = entry.promise.get_future();
    }
    const std::string text = RequestText("match-confirmation-request", params, id);
    VLOG_VERBOSE(log::OrderService) << "(request: " << text << ")";
    // Sent after the lock is released, so a slow gateway holds up neither other answers nor the
    // sweep.
    gateway_.SendDirect(text, address);
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::RequestMatchConfirmation: Exit (requestId: "
        << std::to_string(id) << ")";
    return future;
}

void JsonRpcTransciever::OnP2PMessage(P2PMessage message) {
    // Lateness holds back match requests only. Notifications and responses are handled even when
    // they are replayed or have waited long.
    if (message.replayed) {
        currentLateness_ = "it came with the relay's history";
    } else if (message.receivedAt != std::chrono::steady_clock::time_point{}) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - message.receivedAt);
        // The wait is cut to whole milliseconds and must exceed the window. With a window of 5000
        // ms, a wait of 5000.9 ms counts as 5000 and is still in time; 5001 ms is late.
        if (waited > answerWindow_) {
            currentLateness_ = "it waited " + std::to_string(waited.count()) + " ms at this node";
        }
    }
    Parse(message.payload, message.sender);
    // Left set, the reason would make the next request look late too. Parse catches what the
    // handlers throw, so this line is reached after a failed message as well.
    currentLateness_.clear();
}

void JsonRpcTransciever::Parse(const std::string& payload, const std::string& sender) {
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::Parse: Enter";
    // The false makes malformed text come back as a discarded value instead of an exception; the
    // true lets comments in the JSON pass.
    const nlohmann::json value = nlohmann::json::parse(payload, nullptr, false, true);
    if (value.is_null() || value.is_discarded()) {
        VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::Parse: failed to check json: "
            << Compact(value);
        return;
    }
    // Besides having nobody to answer, an empty sender would equal the empty senderAddr of a
    // delete payload with missing keys, and the comparison in Visit would let it through.
    if (sender.empty()) {
        LogError("Dropped a message without a verified sender");
        return;
    }
    currentSender_ = sender;
    // A bad payload or a throwing listener costs this one message; the exception must not reach
    // the gateway's calling code, and currentSender_ has to be cleared below.
    try {
        jsonrpc::JsonRpcHandler::Handle(value, *this);
    } catch (const jsonrpc::Error& e) {
        LogError(e.message);
        VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::Parse: Error: " << e.message;
    } catch (const std::exception& e) {
        LogError(e.what());
        VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::Parse: exception: " << e.what();
    } catch (...) {
        LogError("Unknown error");
        VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::Parse: exception: Unknown error";
    }
    currentSender_.clear();
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::Parse: Exit";
}

// Compares the sender named in each known payload with the verified one before telling a listener,
// and drops the whole message when they differ. Listeners get the verified address. Without a
// registered order listener, order messages are ignored silently.
void JsonRpcTransciever::Visit(const jsonrpc::JsonRpcNotification& notification) {
    const std::string& sender = currentSender_;
    const std::string& method = notification.method;
    if (method == "add-orders" || method == "amend-orders") {
        const OrdersPayload payload = OrdersPayload::FromJson(notification.params);
        if (payload.senderAddr != sender) {
            LogError("Dropped " + method + " from " + sender + " that claims the sender " + payload.senderAddr);
            return;
        }
        if (auto* listener = SingleNotifier<IOrderReceiveListener>::GetListener()) {
            listener->OnOrdersAdded(sender, payload.orders, method == "amend-orders");
        }
    } else if (method == "delete-orders") {
        const DeleteOrdersPayload payload = DeleteOrdersPayload::FromJson(notification.params);
        if (payload.senderAddr != sender) {
            LogError("Dropped delete-orders from " + sender + " that claims the sender " + payload.senderAddr);
            return;
        }
        if (auto* listener = SingleNotifier<IOrderReceiveListener>::GetListener()) {
            listener->OnOrdersDeleted(sender, payload.ordersIds);
        }
    } else if (method == "match-confirmation-notification") {
        const MatchStateNotificationPayload payload = MatchStateNotificationPayload::FromJson(notification.params);
        if (payload.senderAddress != sender) {
            LogError("Dropped a match notification from " + sender + " that claims the sender " +
                     payload.senderAddress);
            return;
        }
        NotifyListeners([&](IMatchStateChangeNotificationListener& listener) {
            listener.OnMatchStateChangeNotification(sender, payload.change);
        });
    } else {
        LogError("Unknown method: " + method);
    }
}

// Starts an answer only for a known method, a matching sender and a message in time. In the other
// cases nothing is sent back, and the asker's request ends by its own timeout.
void JsonRpcTransciever::Visit(const jsonrpc::JsonRpcRequest& request) {
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::Visit(JsonRpcRequest): Enter";
    const std::string sender = currentSender_;
    if (request.method != "match-confirmation-request") {
        LogError("Unknown method: " + request.method);
    } else {
        const MatchConfirmationRequestPayload payload = MatchConfirmationRequestPayload::FromJson(request.params);
        if (payload.senderAddress != sender) {
            // Answering would send the decision to a node that did not ask.
            LogError("Dropped a match request from " + sender + " that claims the sender " + payload.senderAddress);
        } else if (!currentLateness_.empty()) {
            // The asker waits only seconds for the answer, then gives the match up and never asks
            // for it again. Confirmed after that, the match would take the own order's amount into a
            // swap the asker never runs; left unanswered, the order stays and can be matched anew.
            VLOG_WARN(velkor::log::OrderServiceServer) << "Left match " << payload.candidate.id << " asked by "
                                                       << sender << " unanswered: " << currentLateness_;
        } else {
            std::promise<MatchAnswer> promise;
            std::future<MatchAnswer> future = promise.get_future();
            // Without a listener the promise is destroyed unfulfilled at the end of this block.
            // The answer thread's get then throws broken_promise, which DetachedTasks logs, and no
            // response leaves.
            if (auto* listener = SingleNotifier<IMatchConfirmationRequestListener>::GetListener()) {
                listener->OnMatchConfirmationRequest(sender, payload.candidate, std::move(promise));
            }
            const uint64_t id = request.id;
            // A std::function must be copyable and a future is not, so the future travels in a
            // shared pointer.
            auto decision = std::make_shared<std::future<MatchAnswer>>(std::move(future));
            // The decision may take long, so a separate thread waits for it and message handling
            // goes on. The sender is captured by value because Parse clears currentSender_ when
            // the handler returns.
            answerThreads_.Run([this, id, sender, decision] { Answer(id, sender, std::move(*decision)); });
        }
    }
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::Visit(JsonRpcRequest): Exit";
}

void JsonRpcTransciever::Answer(uint64_t id, const std::string& requester, std::future<MatchAnswer> decision) {
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::worker_thread: Enter";
    // Blocks until the listener decides. An exception put into the promise is rethrown here and
    // skips the response, so the asker sees silence, not a rejection.
    const MatchAnswer answer = decision.get();
    MatchConfirmationResultPayload payload{answer.first, answer.second, gateway_.GetAddress()};
    const std::string text = ResponseText(payload.ToJson(), id);
    VLOG_DEBUG(log::OrderService) << "payload.senderAddress_: " << requester << ";  response: " << text;
    gateway_.SendDirect(text, requester);
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::worker_thread: Exit";
}

// Settles the pending request that the answer names. A result that cannot be read throws before
// the map is touched, so its request stays pending until a valid answer or the sweep.
void JsonRpcTransciever::Visit(const jsonrpc::JsonRpcResponse& response) {
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::Visit(JsonRpcResponse): Enter";
    if (response.result) {
        const MatchConfirmationResultPayload payload = MatchConfirmationResultPayload::FromJson(*response.result);
        utils::LockGuard lock(pendingMutex_);
        const auto found = pendingRequests_.find(response.id);
        if (found == pendingRequests_.end()) {
            // Expired, answered already, or never sent by this node.
        } else if (found->second.address != currentSender_) {
            // The entry stays, so the node that was really asked can still answer; a stray message
            // must not use up the request.
            LogError("Dropped an answer from " + currentSender_ + " to a request sent to " + found->second.address);
        } else {
            // A promise can be set only once, so the entry goes in the same locked step. A second
            // answer with this id then finds nothing, and neither does the sweep.
            found->second.promise.set_value({payload.matchId, payload.state});
            pendingRequests_.erase(found);
        }
    } else if (response.error) {
        // An error answer is only logged. Its request stays in the map, and the waiting future
        // ends when the sweep fails it.
        LogError("JsonRpcTransciever::Visit: " + response.error->message);
    } else {
        LogError("JsonRpcTransciever::Visit: a response without result");
    }
    VLOG_VERBOSE(log::OrderService) << "JsonRpcTransciever::Visit(JsonRpcResponse): Exit";
}

void JsonRpcTransciever::Visit(const jsonrpc::JsonRpcMessage&) {}

// Runs on the sweeper and shares pendingMutex_ with the response handler, so a request is either
// answered or timed out, never both. An age equal to the timeout is not yet expired.
void JsonRpcTransciever::FailExpiredRequests() {
    const auto now = std::chrono::steady_clock::now();
    utils::LockGuard lock(pendingMutex_);
    for (auto it = pendingRequests_.begin(); it != pendingRequests_.end();) {
        if (now - it->second.sentAt > requestTimeout_) {
            it->second.promise.set_exception(std::make_exception_ptr(std::runtime_error("Request timed out")));
            // Erasing invalidates the current iterator, so the loop goes on from the one that
            // erase returns.
            it = pendingRequests_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t JsonRpcTransciever::PendingRequestCount() const {
    utils::LockGuard lock(pendingMutex_);
    return pendingRequests_.size();
}

}  // namespace velkor::orderservice_distributed
