#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

namespace velkor::core::misc {

// Paces liveness checks of one connection: each timer tick asks the owner to send a ping (Ping),
// the owner reports the answer (OnPong), and a run of `failure_threshold` unanswered or
// unconfirmed pings is reported as PingFailed. Lives on its owner's thread; sends nothing itself.
class PingHelper : public QObject {
    Q_OBJECT

public:
    explicit PingHelper(QObject* parent = nullptr);

    // Starts the tick timer with the current interval.
    void Start();
    // Stops the tick timer; answers arriving afterwards are ignored.
    void Stop();
    // Sets the tick interval in milliseconds.
    void SetInterval(int milliseconds);
    // Forgets every count and the outstanding ping; a running timer restarts, so the next tick
    // comes one full interval later.
    void Reset();

    // Pings requested since the last reset.
    int32_t PingCount() const { return ping_count_; }

    // Failed pings in a row that raise PingFailed; 1 reports every miss.
    uint32_t failure_threshold = 1;

Q_SIGNALS:
    // The owner should send one ping now.
    void Ping();
    // `failed_ping_count` pings in a row went unanswered or unconfirmed.
    void PingFailed(int failed_ping_count);

public Q_SLOTS:
    // The answer to the outstanding ping; ignored while the timer is stopped.
    void OnPong(bool confirmed);

private Q_SLOTS:
    void OnPingTimerTimeout();

private:
    enum State : int32_t { Idle = 0, Sent = 1, Confirmed = 2, NotConfirmed = 3 };

    void CountFailure();
    void SendPing();

    int32_t state_ = Idle;
    int32_t ping_count_ = 0;
    uint32_t failed_ping_count_ = 0;
    QTimer* timer_;
};

}  // namespace velkor::core::misc
