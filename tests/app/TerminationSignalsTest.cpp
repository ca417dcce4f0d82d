#include "app/TerminationSignals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace {

// What became of a child process that ran `body` with the handlers installed.
struct ChildEnd {
    bool quit = false;   // the child's event loop returned and it said so
    pid_t ended = 0;     // the child's pid once it ended, 0 when it had to be killed
    int status = 0;
};

// Forks; the child installs the handlers and runs `body` with the write end of a pipe on which it
// writes 'q' once its event loop has returned. The child has 10 s for that and 10 s to end.
ChildEnd RunChild(const std::function<void(int marker)>& body) {
    int marker[2];
    EXPECT_EQ(::pipe(marker), 0);
    const pid_t child = ::fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        ::close(marker[0]);
        velkor::TerminationSignals signals;
        if (!signals.IsInstalled()) {
            ::_exit(2);
        }
        body(marker[1]);
        ::_exit(0);
    }
    ::close(marker[1]);
    ChildEnd end;
    pollfd readable{marker[0], POLLIN, 0};
    char byte = 0;
    end.quit = ::poll(&readable, 1, 10'000) == 1 && ::read(marker[0], &byte, 1) == 1 && byte == 'q';
    ::close(marker[0]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((end.ended = ::waitpid(child, &end.status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (end.ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &end.status, 0);
    }
    return end;
}

void SayQuit(int marker) {
    [[maybe_unused]] const ssize_t written = ::write(marker, "q", 1);
}

// A main window that, like the wallet's with orders or swaps, asks before it closes: it refuses
// the close, or holds it in a question nobody answers.
class AskingWindow : public QWidget {
public:
    explicit AskingWindow(bool asks) : asks_(asks) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (asks_) {
            QDialog question(this);
            question.setModal(true);
            question.exec();
        }
        event->ignore();
    }

private:
    bool asks_;
};

}  // namespace

// A program asked to end runs its orderly shutdown; should that hang (a library call that never
// returns), a second request must still end it. The program here is a child process of the test.
TEST(TerminationSignals, TheFirstSignalQuitsInOrderAndASecondOneEndsAHangingShutdown) {
    const ChildEnd end = RunChild([](int marker) {
        ::raise(SIGTERM);
        QCoreApplication::exec();
        // The event loop ended in order; the shutdown that follows now hangs until a second signal.
        SayQuit(marker);
        ::raise(SIGTERM);
        ::sleep(5);
    });
    EXPECT_TRUE(end.quit) << "the first signal did not end the event loop";
    ASSERT_NE(end.ended, 0) << "the child did not end";
    EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGTERM)
        << "the second signal did not end the program (exit status "
        << (WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1) << ")";
}

// The signal comes from a session's end or a service manager, where nobody answers a question: a
// window that would keep the program open, or is asking whether to, does not keep it running.
TEST(TerminationSignals, AWindowThatRefusesOrAsksBeforeClosingDoesNotHoldTheEnd) {
    struct Case {
        const char* name;
        bool asks;
    };
    for (const Case& c : {Case{"the window refuses to close", false}, Case{"the window's question is open", true}}) {
        SCOPED_TRACE(c.name);
        const ChildEnd end = RunChild([asks = c.asks](int marker) {
            AskingWindow window(asks);
            window.show();
            if (asks) {
                // The user closed the window; the question is open when the signal comes.
                QTimer::singleShot(0, &window, [&window] { window.close(); });
                QTimer::singleShot(200, [] { ::raise(SIGTERM); });
            } else {
                ::raise(SIGTERM);
            }
            QCoreApplication::exec();
            SayQuit(marker);
        });
        EXPECT_TRUE(end.quit) << "the signal did not end the event loop";
        ASSERT_NE(end.ended, 0) << "the child did not end";
        EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0);
    }
}
