#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace velkor {
namespace {

int g_sockets[2] = {-1, -1};

extern "C" void HandleTermination(int) {
    const char byte = 1;
    // Only async-signal-safe calls here; a full socket just means a quit is already pending.
    [[maybe_unused]] const ssize_t written = ::write(g_sockets[0], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (g_sockets[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_sockets) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::OnSignal);
    struct sigaction action {};
    action.sa_handler = HandleTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr) {
        return;
    }
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    delete notifier_;
    ::close(g_sockets[0]);
    ::close(g_sockets[1]);
    g_sockets[0] = g_sockets[1] = -1;
}

void TerminationSignals::OnSignal() {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(g_sockets[1], &byte, 1);
    // The orderly shutdown has begun; should it hang, a second signal ends the program at once.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    // Not quit(): a GUI application's quit first asks each window to close, and the main window
    // refuses, or asks the user, while orders stand or swaps run. Nobody answers at a session's
    // end or for a service manager, so the program kept running; the shutdown that follows the
    // event loop withdraws the orders, and the swaps resume from their records at the next start.
    QCoreApplication::exit(0);
}

}  // namespace velkor

#include "moc_TerminationSignals.cpp"
