#pragma once

// A relay the test plays (ScriptedGateway) and a listener that notes what reaches it (Journal),
// for tests of what sits on top of the relay.

#include "core/p2p/IP2PGateway.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velkor::test {

// A gateway that lets the test play the relay: it records what the proxy asks of it and hands
// out the history the test sets.
class ScriptedGateway : public IP2PGateway {
public:
    void Start() override { Record("start"); }
    void Stop() override { Record("stop"); }
    void Broadcast(const std::string& payload) override { Record("broadcast " + payload); }
    void SendDirect(const std::string& payload, const std::string& address) override {
        Record("direct " + payload + " " + address);
    }
    void RegisterReceiver(IP2PMessageListener* listener) override {
        std::lock_guard lock(mutex);
        receivers.push_back(listener);
    }
    void UnregisterReceiver(IP2PMessageListener* listener) override {
        std::lock_guard lock(mutex);
        std::erase(receivers, listener);
    }
    void RegisterNetworkStatusListener(IP2PNetworkStatusListener* listener) override {
        statusListeners.push_back(listener);
    }
    void UnregisterNetworkStatusListener(IP2PNetworkStatusListener* listener) override {
        std::erase(statusListeners, listener);
    }
    const std::string& GetAddress() override { return address; }
    std::vector<P2PMessage> GetHistory(const std::chrono::system_clock::time_point& from,
                                       const std::chrono::system_clock::time_point& to) override {
        historyWindow = to - from;
        Record("history");
        return history;
    }

    // Plays a live message arriving from the relay.
    void Receive(const std::string& payload) {
        std::vector<IP2PMessageListener*> current;
        {
            std::lock_guard lock(mutex);
            current = receivers;
        }
        for (IP2PMessageListener* receiver : current) {
            receiver->OnP2PMessage(P2PMessage{payload, "peer"});
        }
    }
    void Report(P2PNetworkStatus status) {
        for (IP2PNetworkStatusListener* listener : statusListeners) {
            listener->NetworkStatusChanged(status);
        }
    }
    size_t Attached() {
        std::lock_guard lock(mutex);
        return receivers.size();
    }
    void Record(const std::string& call) {
        std::lock_guard lock(mutex);
        calls.push_back(call);
    }

    std::mutex mutex;
    std::vector<IP2PMessageListener*> receivers;
    std::vector<IP2PNetworkStatusListener*> statusListeners;
    std::vector<std::string> calls;
    std::vector<P2PMessage> history;
    std::chrono::system_clock::duration historyWindow{};
    std::string address = "04ab";
};

class Journal : public IP2PMessageListener {
public:
    void OnP2PMessage(P2PMessage message) override {
        if (delay.count() > 0) {
            std::this_thread::sleep_for(delay);
        }
        std::lock_guard lock(mutex);
        seen.push_back(message.payload);
        replayed.push_back(message.replayed);
    }
    std::vector<std::string> Seen() {
        std::lock_guard lock(mutex);
        return seen;
    }
    // Whether each message seen came with the history replay.
    std::vector<bool> Replayed() {
        std::lock_guard lock(mutex);
        return replayed;
    }
    std::chrono::milliseconds delay{0};
    std::mutex mutex;
    std::vector<std::string> seen;
    std::vector<bool> replayed;
};

}  // namespace velkor::test
