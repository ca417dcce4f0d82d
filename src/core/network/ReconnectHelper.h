#pragma once

#include "core/network/RetryHelper.h"

namespace velkor::core::misc {

// Delayed Reconnect requests for a connection: see RetryHelper.
class ReconnectHelper : public RetryHelper {
    Q_OBJECT

public:
    explicit ReconnectHelper(QObject* parent = nullptr) : RetryHelper(parent) {}

Q_SIGNALS:
    // The owner should try again now; one signal for every lost event merged into it.
    void Reconnect();
    // The attempts exceeded max_attempts; emitted again on every further lost event.
    void StopReconnections();

public Q_SLOTS:
    // The connection is up: attempts and pending requests return to zero.
    void OnConnected();
    // The connection is lost: a request follows after `delay` milliseconds.
    void OnDisconnected();
    // The owner wants a retry at once: a request follows on the next turn of the event loop.
    void OnReconnect();

private Q_SLOTS:
    void OnReconnectInternal();

private:
    void OnRequestDue() override { OnReconnectInternal(); }
    void OnAttemptsExhausted() override { Q_EMIT StopReconnections(); }
};

}  // namespace velkor::core::misc
