// Order-book peer messages as they arrive over the relay: classified by the JSON-RPC handler and
// decoded by the payload readers the transceiver uses, then written back and read again.

#include "FuzzJson.h"
#include "FuzzSupport.h"

#include "core/orders/OrderJson.h"
#include "core/orderservice_distributed/DeleteOrdersPayload.h"
#include "core/orderservice_distributed/MatchConfirmationRequestPayload.h"
#include "core/orderservice_distributed/MatchConfirmationResultPayload.h"
#include "core/orderservice_distributed/MatchStateNotificationPayload.h"
#include "core/orderservice_distributed/OrdersPayload.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcHandler.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcRequest.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcResponse.h"

#include <boost/math/special_functions/fpclassify.hpp>
#include <nlohmann/json.hpp>

#include <iostream>

namespace velkor::fuzz::peer_protocol_fuzz {

using namespace velkor::orderservice_distributed;
using nlohmann::json;

namespace {

bool Finite(const float100_t& value) {
    return boost::multiprecision::isfinite(value);
}

// What the transceiver does with each kind, with round-trip checks of every decoded record.
struct Dispatch : jsonrpc::IGenericJsonRpcVisitor {
    void Visit(const jsonrpc::JsonRpcNotification& notification) override {
        const std::string& method = notification.method;
        if (method == "add-orders" || method == "amend-orders") {
            const OrdersPayload payload = OrdersPayload::FromJson(notification.params);
            const OrdersPayload again = OrdersPayload::FromJson(json::parse(payload.ToJson().dump()));
            FUZZ_CHECK(again.senderAddr == payload.senderAddr);
            FUZZ_CHECK(again.orders.size() == payload.orders.size());
        } else if (method == "delete-orders") {
            const DeleteOrdersPayload payload = DeleteOrdersPayload::FromJson(notification.params);
            const DeleteOrdersPayload again = DeleteOrdersPayload::FromJson(payload.ToJson());
            FUZZ_CHECK(again.ordersIds == payload.ordersIds && again.senderAddr == payload.senderAddr);
        } else if (method == "match-confirmation-notification") {
            const MatchStateNotificationPayload payload = MatchStateNotificationPayload::FromJson(notification.params);
            const MatchStateNotificationPayload again = MatchStateNotificationPayload::FromJson(payload.ToJson());
            FUZZ_CHECK(again.change.matchId == payload.change.matchId && again.change.state == payload.change.state);
        }
    }
    void Visit(const jsonrpc::JsonRpcResponse& response) override {
        if (!response.result) {
            return;
        }
        const MatchConfirmationResultPayload payload = MatchConfirmationResultPayload::FromJson(*response.result);
        const MatchConfirmationResultPayload again = MatchConfirmationResultPayload::FromJson(payload.ToJson());
        FUZZ_CHECK(again.matchId == payload.matchId && again.state == payload.state && again.address == payload.address);
    }
    void Visit(const jsonrpc::JsonRpcRequest& request) override {
        const MatchConfirmationRequestPayload payload = MatchConfirmationRequestPayload::FromJson(request.params);
        const MatchCandidate& candidate = payload.candidate;
        if (candidate.makerOrder == nullptr) {
            return;
        }
        FUZZ_CHECK(candidate.takerOrder != nullptr);
        // Parsed text is valid UTF-8, so what was read can always be written again.
        const MatchConfirmationRequestPayload again =
            MatchConfirmationRequestPayload::FromJson(json::parse(payload.ToJson().dump()));
        FUZZ_CHECK(again.candidate.id == candidate.id);
        FUZZ_CHECK(again.senderAddress == payload.senderAddress);
        if (Finite(candidate.matchAmount) && Finite(candidate.matchPrice)) {
            FUZZ_CHECK(again.candidate.matchAmount == candidate.matchAmount);
            FUZZ_CHECK(again.candidate.matchPrice == candidate.matchPrice);
        }
    }
    void Visit(const jsonrpc::JsonRpcMessage&) override {}
};

}  // namespace

VELKOR_FUZZ_TARGET(peer_protocol) {
    static const bool quiet = [] {
        // The handler traces every message; the fuzzer's own output matters here.
        std::cout.setstate(std::ios::failbit);
        return true;
    }();
    (void)quiet;
    const auto value = velkor::fuzz::ParseJson(data, size);
    if (!value) {
        return 0;
    }
    Dispatch dispatch;
    // Bad input ends in the errors the transceiver catches and logs, and nowhere else.
    velkor::fuzz::ReadsWithoutError([&] { jsonrpc::JsonRpcHandler::Handle(*value, dispatch); });
    return 0;
}
}  // namespace velkor::fuzz::peer_protocol_fuzz
