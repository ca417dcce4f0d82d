#pragma once

#include "core/network/RetryHelper.h"

namespace velkor::core::misc {

// Delayed Restart requests for a service process: see RetryHelper.
class RestartHelper : public RetryHelper {
    Q_OBJECT

public:
    explicit RestartHelper(QObject* parent = nullptr) : RetryHelper(parent) {}

Q_SIGNALS:
    // The owner should try again now; one signal for every lost event merged into it.
    void Restart();
    // The attempts exceeded max_attempts; emitted again on every further lost event.
    void StopRestartions();

public Q_SLOTS:
    // The process is running: attempts and pending requests return to zero.
    void OnStarted();
    // The process has stopped: a request follows after `delay` milliseconds.
    void OnStopped();
    // The owner wants a retry at once: a request follows on the next turn of the event loop.
    void OnRestart();

private Q_SLOTS:
    void OnRestartInternal();

private:
    void OnRequestDue() override { OnRestartInternal(); }
    void OnAttemptsExhausted() override { Q_EMIT StopRestartions(); }
};

}  // namespace velkor::core::misc
