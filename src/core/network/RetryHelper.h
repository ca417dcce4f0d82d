#pragma once

#include <QObject>

#include <cstdint>

namespace velkor::core::misc {

// Turns "lost" events (a dropped connection, a stopped process) into one delayed retry request:
// lost events arriving while a request is already scheduled merge into it, yet each counts as an
// attempt, and past `max_attempts` the owner is told to give up instead. Lives on its owner's
// thread and is driven only from it.
class RetryHelper : public QObject {
    Q_OBJECT

public:
    explicit RetryHelper(QObject* parent = nullptr) : QObject(parent) {}

    // Requests since the last up event.
    int32_t Attempts() const { return attempts_; }
    // Lost events waiting for the scheduled request.
    int32_t Pending() const { return pending_; }

    // The helper reacts at all; the owner sets it on start and clears it on stop.
    bool enabled = false;
    // Limit on attempts before giving up; -1 means no limit.
    int32_t max_attempts = -1;
    // Milliseconds between a lost event and the request.
    int32_t delay = 5000;

protected:
    // The connection or process is up: counts and pending requests are dropped.
    void ResetCounts();
    // Counts one attempt and arms the request timer unless one is armed already.
    void Schedule(int delayMs);
    // True, once, when a scheduled request is due and the helper is still enabled.
    bool TakePending();

    // Called when the armed timer fires.
    virtual void OnRequestDue() = 0;
    // Called instead of scheduling once the attempts exceed `max_attempts`.
    virtual void OnAttemptsExhausted() = 0;

private:
    int32_t attempts_ = 0;
    int32_t pending_ = 0;
};

}  // namespace velkor::core::misc
