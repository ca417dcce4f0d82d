#include "chains/SpinUntil.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

namespace velkor::test {

namespace {

// How often the condition is looked at when no event comes in between.
constexpr int kPaceMs = 5;

bool Spin(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The loop sleeps until an event comes or the pace timer fires: handling only what is queued
    // and looking again at once would keep a core busy for the whole wait, and a condition that
    // asks a node would ask it thousands of times a second, which on a small machine slows the
    // very nodes and tests being waited for.
    const bool loop = QAbstractEventDispatcher::instance() != nullptr;
    QTimer pace;
    if (loop) {
        pace.start(kPaceMs);
    }
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        if (loop) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPaceMs));
        }
    }
    return true;
}

}  // namespace

int ScaledTimeout(int ms) {
    static const double factor = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("VELKOR_TIMEOUT_FACTOR").toDouble(&ok);
        return ok && value >= 1 ? value : 1.0;
    }();
    return static_cast<int>(std::min<double>(ms * factor, INT_MAX));
}

bool SpinUntil(const std::function<bool()>& done, int timeoutMs) {
    return Spin(done, ScaledTimeout(timeoutMs));
}

void SpinFor(int ms) {
    (void)Spin([] { return false; }, ms);
}

}  // namespace velkor::test
