#pragma once

// Relay stand-in that joins gateways in one process: every payload sent to an address is
// delivered on the network's own thread to the gateway of that address, with the sender's
// address. It can drop, duplicate, delay and reorder deliveries, and a test can look at, drop or
// rewrite single messages.

#include "GatewayListeners.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace velkor::test {

class LoopbackGateway;

class LoopbackNetwork {
public:
    struct Faults {
        double drop = 0;       // share of deliveries lost
        double duplicate = 0;  // share of deliveries made twice
        int max_delay_ms = 0;  // each delivery waits up to this long (so later ones may pass it)
    };
    // Sees every payload before delivery; answering false drops it. It may rewrite the payload, as
    // a peer that lies would send it.
    using Filter = std::function<bool(const std::string& from, const std::string& to, std::string& payload)>;

    explicit LoopbackNetwork(uint32_t seed = 1);
    ~LoopbackNetwork();

    void SetFaults(const Faults& faults);
    void SetFilter(Filter filter);
    void Attach(LoopbackGateway* gateway);
    void Detach(LoopbackGateway* gateway);
    void Send(const std::string& from, const std::string& to, const std::string& payload);
    // Ends the delivery thread; nothing is delivered afterwards.
    void Stop();
    // Payloads handed to Send so far.
    int SentCount() const { return sent_.load(); }

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        uint64_t order;
        std::string from;
        std::string to;
        std::string payload;
    };
    void Deliver();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, LoopbackGateway*> gateways_;
    std::vector<Pending> pending_;
    Faults faults_;
    Filter filter_;
    std::mt19937 random_;
    uint64_t order_ = 0;
    bool running_ = true;
    std::atomic<int> sent_{0};
    std::thread thread_;
};

class LoopbackGateway : public GatewayListeners {
public:
    LoopbackGateway(LoopbackNetwork& network, std::string address);
    ~LoopbackGateway() override;

    // Reports Connected to the status listeners.
    void Start() override;
    void Stop() override {}
    void SendDirect(const std::string& payload, const std::string& address) override;
    const std::string& GetAddress() override { return address_; }

private:
    LoopbackNetwork& network_;
    std::string address_;
};

}  // namespace velkor::test
