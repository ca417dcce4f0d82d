#pragma once

// Runs an action every `timeout` seconds for as long as it is started: the gateway's node rebuild
// while the relay stays disconnected. One polling thread, made on the first start, lives until the
// watchdog goes; Start and Stop only switch it, so neither ever waits for a running action and
// both may be called from any thread, the action's own included.

#include "app/utils/ThreadSafety.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class Watchdog {
public:
    Watchdog(uint64_t timeoutSeconds, std::function<void()> action,
             std::chrono::milliseconds pollPeriod = std::chrono::milliseconds(500));
    // Ends the polling thread, waiting for an action in progress. Must not run on that thread.
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Starts counting from now; nothing when already running.
    void Start();
    // Stops counting; an action already running finishes.
    void Stop();
    bool IsRunning() const { return running_.load(); }

private:
    void Poll();

    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    std::thread thread_;
    uint64_t timeout_;
    std::chrono::milliseconds pollPeriod_;
    std::atomic<int64_t> stamp_{0};
    std::function<void()> action_;
    velkor::utils::Mutex mutex_;
    std::condition_variable wake_;
};
