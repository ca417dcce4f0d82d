#pragma once

#include <QObject>

#include <cstdint>

namespace velkor::core::misc {

// Turns "lost" events (a dropped connection, a stopped process) into one delayed retry request:
// lost events arriving while a request is already scheduled merge into it, yet each counts as an
// attempt, and past `max_attempts` the owner is told to give up instead. With `max_delay` set,
// requests back off: a peer that stays away is asked less and less often, instead of every few
// seconds for as long as the program runs. Lives on its owner's thread and is driven only from it.
class RetryHelper : public QObject {
    Q_OBJECT

public:
    explicit RetryHelper(QObject* parent = nullptr) : QObject(parent) {}

    // Requests since the last up event.
    int32_t Attempts() const { return attempts_; }
    // Lost events waiting for the scheduled request.
    int32_t Pending() const { return pending_; }
    // The wait before the request that the next lost event schedules: `delay` for the first
    // `quick_requests` requests since the last up event, then twice the one before, up to
    // `max_delay` (never below `delay`).
    int32_t NextDelay() const;

    // The helper reacts at all; the owner sets it on start and clears it on stop.
    bool enabled = false;
    // Limit on attempts before giving up; -1 means no limit.
    int32_t max_attempts = -1;
    // Milliseconds between a lost event and the request.
    int32_t delay = 5000;
    // The longest back-off in milliseconds; at or below `delay` every wait is `delay`.
    int32_t max_delay = 0;
    // Requests after a loss that wait only `delay` (at least one), so a short outage is bridged
    // at once.
    int32_t quick_requests = 3;

protected:
    // The connection or process is up: counts and pending requests are dropped.
    void ResetCounts();
    // Counts one attempt and arms the request timer unless one is armed already: after
    // NextDelay() for a `delayMs` above 0, else on the next turn of the event loop.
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
    // Requests made since the last up event.
    int32_t requests_ = 0;
};

}  // namespace velkor::core::misc
