// Reply bodies from an Ethereum node, read by every web3 request type. Nothing may throw out of
// the reading, and a request holds a value, a velkor::core::Error or, for a result of the wrong
// shape, nothing yet.

#include "FuzzSupport.h"

#include "core/ethereum/web3/PingRequest.h"
#include "core/ethereum/web3/RequestBalanceLatest.h"
#include "core/ethereum/web3/RequestBalancePending.h"
#include "core/ethereum/web3/RequestBlockTimestamp.h"
#include "core/ethereum/web3/RequestBroadcastTransactionResult.h"
#include "core/ethereum/web3/RequestContractAddressByHash.h"
#include "core/ethereum/web3/RequestContractBalanceLatest.h"
#include "core/ethereum/web3/RequestContractBalancePending.h"
#include "core/ethereum/web3/RequestCallResult.h"
#include "core/ethereum/web3/RequestContractMethodCallResult.h"
#include "core/ethereum/web3/RequestEstimateGas.h"
#include "core/ethereum/web3/RequestGasPriceResult.h"
#include "core/ethereum/web3/RequestTransactionByHash.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/ethereum/web3/RequestTxBlockNumberByHash.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace velkor::fuzz::web3_replies_fuzz {

using namespace velkor::core;
using namespace velkor::core::ethereum::web3;

namespace {

// Builds one request of type Message, feeds it the reply and checks that its future and
// IsFinished() agree. The request is new for each call, so the state one reader leaves in its own
// object does not reach the next.
template <typename Message, typename... Args>
void Exercise(const nlohmann::json& reply, Args&&... args) {
    Message message(std::forward<Args>(args)...);
    auto future = message.GetFuture();
    message.ParseResult(reply);
    // A zero wait only polls. A result of the wrong shape leaves the future unset, and calling
    // get() on it here would block the run for good, so this case returns early.
    if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        FUZZ_CHECK(!message.IsFinished());
        return;
    }
    FUZZ_CHECK(message.IsFinished());
    try {
        // get() rethrows an exception stored in the future. Only Error is caught, so one of
        // another type leaves the target and ends the run as a failure. A value is accepted
        // whatever it is.
        future.get();
    } catch (const Error&) {
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(web3_replies) {
    // Bodies that are not JSON arrive as the parser's discarded value, as the observer hands them.
    const auto reply = nlohmann::json::parse(data, data + size, nullptr, false, true);
    // The constructor arguments are fixed, so only the reply varies between inputs. It is passed
    // by const reference, and all the requests read the same value.
    Exercise<RequestBalanceLatest>(reply, std::string("0x1"));
    Exercise<RequestBalancePending>(reply, std::string("0x1"));
    Exercise<RequestGasPriceResult>(reply);
    Exercise<RequestContractBalanceLatest>(reply, std::string("0x1"), std::string("0x"));
    Exercise<RequestBroadcastTransactionResult>(reply, std::string("0x"));
    Exercise<PingRequest>(reply);
    Exercise<RequestContractBalancePending>(reply, std::string("0x1"), std::string("0x"));
    Exercise<RequestContractMethodCallResult>(reply, std::string("0x1"), std::string("0x"));
    Exercise<RequestCallResult>(reply, std::string("0x1"), std::string("0x2"), std::string("0x1"), std::string("0x0"),
                                std::string("0x"), std::string("latest"));
    Exercise<RequestEstimateGas>(reply, std::string("0x1"));
    Exercise<RequestTransactionByHash>(reply, std::string("0x1"));
    Exercise<RequestTxBlockNumberByHash>(reply, std::string("0x1"));
    Exercise<RequestBlockTimestamp>(reply, std::string("latest"));
    Exercise<RequestContractAddressByHash>(reply, std::string("0x1"));
    Exercise<RequestTransactionReceiptByHash>(reply, std::string("0x1"));
    return 0;
}
}  // namespace velkor::fuzz::web3_replies_fuzz
