// Relay payloads handed to the order book's JSON-RPC transceiver as if a node had signed them:
// whatever the bytes, every listener call names the signer, and an answer goes to the signer and
// nowhere else.

#include "FuzzSupport.h"

#include "core/orderservice_distributed/JsonRpcTransciever.h"

#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace velkor::fuzz::peer_transciever_fuzz {

using namespace velkor::orderservice_distributed;

namespace {

const std::string kOwn = "04own";
const std::string kSigners[] = {"04ab", "04cd", kOwn};

// The transceiver's view of the relay for one input: records what it sends, delivers nothing.
class RecordingGateway : public IP2PGateway {
public:
    void Start() override {}
    void Stop() override {}
    void Broadcast(const std::string&) override {}
    void SendDirect(const std::string&, const std::string& address) override {
        std::lock_guard lock(mutex);
        directs.push_back(address);
    }
    void RegisterReceiver(IP2PMessageListener*) override {}
    void UnregisterReceiver(IP2PMessageListener*) override {}
    void RegisterNetworkStatusListener(IP2PNetworkStatusListener*) override {}
    void UnregisterNetworkStatusListener(IP2PNetworkStatusListener*) override {}
    const std::string& GetAddress() override { return kOwn; }
    std::vector<P2PMessage> GetHistory(const std::chrono::system_clock::time_point&,
                                       const std::chrono::system_clock::time_point&) override {
        return {};
    }

    std::mutex mutex;
    std::vector<std::string> directs;
};

// Checks that every call names the signer of the message being handled.
struct Listeners : IOrderReceiveListener, IMatchConfirmationRequestListener, IMatchStateChangeNotificationListener {
    void OnOrdersAdded(const std::string& sender, const velkor::core::orders::Orders&, bool) override {
        FUZZ_CHECK(sender == signer);
    }
    void OnOrdersDeleted(const std::string& sender, const std::vector<std::string>&) override {
        FUZZ_CHECK(sender == signer);
    }
    void OnMatchConfirmationRequest(const std::string& sender, const MatchCandidate& candidate,
                                    std::promise<MatchAnswer> result) override {
        FUZZ_CHECK(sender == signer);
        result.set_value({candidate.id, ConfirmationState::Rejected});
    }
    void OnMatchStateChangeNotification(const std::string& sender, const MatchStateChange&) override {
        FUZZ_CHECK(sender == signer);
    }
    std::string signer;
};

}  // namespace

VELKOR_FUZZ_TARGET(peer_transciever) {
    static const bool quiet = [] {
        // The transceiver traces every message; the fuzzer's own output matters here.
        std::cout.setstate(std::ios::failbit);
        std::cerr.setstate(std::ios::failbit);
        return true;
    }();
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    RecordingGateway gateway;
    Listeners listeners;
    listeners.signer = kSigners[data[0] % 3];
    {
        JsonRpcTransciever transceiver(gateway);
        transceiver.SingleNotifier<IOrderReceiveListener>::SetListener(&listeners);
        transceiver.SingleNotifier<IMatchConfirmationRequestListener>::SetListener(&listeners);
        transceiver.RegisterListener(&listeners);
        transceiver.OnP2PMessage(P2PMessage{velkor::fuzz::ToText(data + 1, size - 1), listeners.signer});
    }  // waits for the answering thread
    for (const std::string& address : gateway.directs) {
        FUZZ_CHECK(address == listeners.signer);
    }
    return 0;
}
}  // namespace velkor::fuzz::peer_transciever_fuzz
