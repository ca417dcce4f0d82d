#pragma once

// Runs an action every `timeout` seconds for as long as it is started: the gateway's node rebuild
// while the relay stays disconnected. One thread, made on the first start, lives until the
// watchdog goes and sleeps until the next action is due (for good while stopped), so a watchdog
// that waits costs no wake-ups; Start and Stop only switch it, so neither ever waits for a running
// action and both may be called from any thread, the action's own included.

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
    Watchdog(uint64_t timeoutSeconds, std::function<void()> action);
    // Ends the thread, waiting for an action in progress. Must not run on that thread.
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Starts counting from now; nothing when already running.
    void Start();
    // Stops counting; an action already running finishes.
    void Stop();
    bool IsRunning() const { return running_.load(); }

private:
    void Run();

    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    std::thread thread_;
    std::chrono::steady_clock::duration timeout_;
    // When the counting started: the action is due one timeout later.
    std::atomic<std::chrono::steady_clock::time_point> stamp_{};
    std::function<void()> action_;
    velkor::utils::Mutex mutex_;
    std::condition_variable wake_;
};
