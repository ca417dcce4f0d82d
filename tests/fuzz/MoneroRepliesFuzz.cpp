// Replies of a Monero daemon or wallet process and a swap peer's Monero address: read by every
// kind of request reader, the balance reader and the fee arithmetic, and decoded as an address.
// No reader may throw into the receiving loop; a settled request holds its value or a
// velkor::core::Error; a read balance adds up; a fee after the fee fork is a multiple of the
// mask; a decoded address encodes back to the same text.

#include "FuzzJson.h"

#include "core/accounts/MoneroAccount.h"
#include "core/monero/Address.h"
#include "core/monero/MoneroBalance.h"
#include "core/monero/rpcserver/GetHeightRequest.h"
#include "core/monero/rpcserver/GetTransfersRequest.h"
#include "core/monero/rpcserver/GetInfoRequest.h"
#include "core/monero/rpcserver/GetVersionRequest.h"
#include "core/monero/rpcserver/RecordFields.h"
#include "core/monero/rpcserver/StoreRequest.h"
#include "core/monero/rpcserver/SweepAllRequest.h"
#include "core/monero/rpcserver/TransferRequest.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <limits>

namespace velkor::fuzz::monero_replies_fuzz {

using namespace velkor::core;
using namespace velkor::core::monero;
using velkor::fuzz::ReadsWithoutError;

namespace {

// The reply goes to a fresh request; whatever it does, the request ends settled once it is
// dropped, and an "error" object always settles that error.
template <typename Request, typename... Args>
void Exercise(const nlohmann::json& reply, Args&&... args) {
    auto request = std::make_shared<Request>(std::forward<Args>(args)...);
    auto future = request->GetFuture();
    request->ParseResult(reply);
    const bool settled = request->IsFinished();
    request.reset();
    FUZZ_CHECK(future.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    bool failed = false;
    try {
        future.get();
    } catch (const Error&) {
        failed = true;
    }
    const bool hasError = reply.is_object() && reply.contains("error");
    if (hasError && !Request::kHttpGet) {
        FUZZ_CHECK(settled && failed);
    }
}

void CheckBalance(const nlohmann::json& result) {
    Balance balance;
    if (!ReadsWithoutError([&] { balance = ReadMoneroBalance(result); })) {
        return;
    }
    // Both amounts were read as unsigned numbers: the total is what the reply said.
    const uint64_t total = rpcserver::ReadValue<uint64_t>(result.at("balance"));
    FUZZ_CHECK(int256_t(balance.confirmed) + balance.unconfirmed == int256_t(total));
    FUZZ_CHECK(balance.confirmed >= 0);
}

void CheckFee(const nlohmann::json& document) {
    if (!document.is_object()) {
        return;
    }
    const nlohmann::json estimate = document.value("estimate", nlohmann::json());
    const nlohmann::json fees = document.value("fees", nlohmann::json());
    for (const accounts::MoneroAccount::DaemonInfo daemon :
         {accounts::MoneroAccount::DaemonInfo{10, 5}, accounts::MoneroAccount::DaemonInfo{5, 10},
          accounts::MoneroAccount::DaemonInfo{5, std::numeric_limits<uint64_t>::max()}}) {
        uint256_t fee = 0;
        try {
            fee = accounts::MoneroAccount::FeeFromEstimates(estimate, fees, daemon);
        } catch (const std::runtime_error&) {
            continue;
        }
        if (daemon.height >= daemon.earliest_height) {
            const uint64_t mask = rpcserver::ReadValue<uint64_t>(fees.at("quantization_mask"));
            FUZZ_CHECK(mask != 0 && fee % mask == 0);
        }
    }
}

void CheckAddress(const std::string& text) {
    const auto keys = PublicKeysFromAddress(text);
    if (!keys) {
        return;
    }
    FUZZ_CHECK(keys->public_spend_key.size() == 32 && keys->public_view_key.size() == 32);
    bool same = false;
    for (int network : {0, 1, 2}) {
        same = same || PublicAddressFromKeys(network, false, keys->public_spend_key, keys->public_view_key) == text;
    }
    FUZZ_CHECK(same);
}

}  // namespace

VELKOR_FUZZ_TARGET(monero_replies) {
    const std::string text = velkor::fuzz::ToText(data, size);
    CheckAddress(text);
    // An address inside a JSON text, as a peer's swap message carries it.
    if (const auto json = velkor::fuzz::ParseJson(data, size)) {
        if (json->is_string()) {
            CheckAddress(json->get<std::string>());
        }
        Exercise<rpcserver::StoreRequest>(*json);
        Exercise<rpcserver::GetVersionRequest>(*json);
        Exercise<rpcserver::GetInfoRequest>(*json);
        Exercise<rpcserver::GetHeightRequest>(*json);
        Exercise<rpcserver::GetTransfersRequest>(*json, true, true, true, true, true, true, std::nullopt,
                                                 std::nullopt, 0, nlohmann::json::array(), false);
        Exercise<rpcserver::TransferRequest>(*json, rpcserver::TransferParams{});
        Exercise<rpcserver::SweepAllRequest>(*json, rpcserver::SweepAllParams{});
        const nlohmann::json& result = json->is_object() && json->contains("result") ? (*json)["result"] : *json;
        // A daemon's network type is a name or nothing, whatever the reply holds.
        const std::string type = rpcserver::GetInfoRequest::NetworkType(result);
        FUZZ_CHECK(type.empty() || type == "mainnet" || type == "testnet" || type == "stagenet" ||
                   (result.is_object() && result.contains("nettype")));
        CheckBalance(result);
        CheckFee(result);
    }
    return 0;
}
}  // namespace velkor::fuzz::monero_replies_fuzz
