/*
 * Runs a small state machine on a repeating timer: each tick first judges the ping sent on the
 * previous tick, then requests the next one. OnPong only records the answer, so a failure shows at
 * the following tick, not when the answer comes.
 */
#include "core/network/PingHelper.h"

namespace velkor::core::misc {

PingHelper::PingHelper(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &PingHelper::OnPingTimerTimeout);
}

void PingHelper::Start() {
    timer_->start();
}

// State and counts survive a stop, so an outstanding ping is judged on the first tick after the
// next Start unless Reset comes between.
void PingHelper::Stop() {
    timer_->stop();
}

void PingHelper::SetInterval(int milliseconds) {
    timer_->setInterval(milliseconds);
}

void PingHelper::Reset() {
    state_ = Idle;
    ping_count_ = 0;
    failed_ping_count_ = 0;
    if (timer_->isActive()) {
        timer_->stop();
        timer_->start();
    }
}

// Just the latest answer before a tick counts, and it is credited to the newest ping, even if it
// belongs to an earlier one.
void PingHelper::OnPong(bool confirmed) {
    if (timer_->isActive()) {
        state_ = confirmed ? Confirmed : NotConfirmed;
    }
}

void PingHelper::OnPingTimerTimeout() {
    if (!timer_->isActive()) {
        return;
    }
    switch (state_) {
        case Idle:
            break;
        case Sent:  // no answer before this tick
        case NotConfirmed:
            CountFailure();
            break;
        case Confirmed:
            failed_ping_count_ = 0;
            break;
    }
    SendPing();
}

void PingHelper::CountFailure() {
    ++failed_ping_count_;
    // With a threshold of 3 and no answers, tick 1 only sends, ticks 2 and 3 count misses, and
    // tick 4 emits PingFailed(3). The count then restarts from 0, so the next report takes three
    // more misses.
    if (failed_ping_count_ >= failure_threshold) {
        const auto failed = failed_ping_count_;
        failed_ping_count_ = 0;
        Q_EMIT PingFailed(static_cast<int>(failed));
    }
}

void PingHelper::SendPing() {
    // Set before the signal, so an answer delivered from within the Ping slot isn't overwritten.
    state_ = Sent;
    ++ping_count_;
    Q_EMIT Ping();
}

}  // namespace velkor::core::misc

#include "moc_PingHelper.cpp"
