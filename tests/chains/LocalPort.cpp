#include "chains/LocalPort.h"

#include <QHostAddress>
#include <QTcpServer>

#include <mutex>
#include <set>
#include <stdexcept>

namespace velkor::test {

quint16 UnusedLocalPort() {
    static std::mutex mutex;
    static std::set<quint16> given;
    std::lock_guard lock(mutex);
    // A port given out before is probed again: its owner may not have bound it yet.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, 0) && given.insert(probe.serverPort()).second) {
            return probe.serverPort();
        }
    }
    throw std::runtime_error("no unused loopback port");
}

}  // namespace velkor::test
