#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include <type_traits>

namespace velkor::test {

// Records the emissions of a signal, as QSignalSpy does, for signals emitted on other threads
// (an account's pool). QSignalSpy appends inside the emitting thread: two pool threads emitting
// at once, or an emission while the spy is being destroyed, corrupt the heap. Here every
// emission reaches the spy through a queued connection and is recorded on the spy's own thread
// while the test serves its event loop (SpinUntil); emissions still queued when the spy goes are
// dropped with it.
class QueuedSpy : public QObject {
public:
    template <typename Object, typename Sender, typename... Args>
    QueuedSpy(const Object* sender, void (Sender::*signal)(Args...)) {
        connect(
            static_cast<const Sender*>(sender), signal, this,
            [this](std::decay_t<Args>... args) { calls_.append(QList<QVariant>{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }

    qsizetype count() const { return calls_.size(); }
    bool isEmpty() const { return calls_.isEmpty(); }
    // The arguments of the latest recorded emission; the spy must not be empty.
    const QList<QVariant>& last() const { return calls_.last(); }
    const QList<QVariant>& at(qsizetype i) const { return calls_.at(i); }
    auto begin() const { return calls_.begin(); }
    auto end() const { return calls_.end(); }

private:
    QList<QList<QVariant>> calls_;
};

}  // namespace velkor::test
