#include "app/TerminationSignals.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

// A program asked to end runs its orderly shutdown; should that hang (a library call that never
// returns), a second request must still end it. The program here is a child process of the test.
TEST(TerminationSignals, TheFirstSignalQuitsInOrderAndASecondOneEndsAHangingShutdown) {
    int marker[2];
    ASSERT_EQ(::pipe(marker), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(marker[0]);
        velkor::TerminationSignals signals;
        if (!signals.IsInstalled()) {
            ::_exit(2);
        }
        ::raise(SIGTERM);
        QCoreApplication::exec();
        // The event loop ended in order; the shutdown that follows now hangs until a second signal.
        [[maybe_unused]] const ssize_t written = ::write(marker[1], "q", 1);
        ::raise(SIGTERM);
        ::sleep(5);
        ::_exit(0);
    }
    ::close(marker[1]);
    pollfd readable{marker[0], POLLIN, 0};
    char byte = 0;
    const bool quit = ::poll(&readable, 1, 10'000) == 1 && ::read(marker[0], &byte, 1) == 1 && byte == 'q';
    ::close(marker[0]);

    int status = 0;
    pid_t ended = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    EXPECT_TRUE(quit) << "the first signal did not end the event loop";
    ASSERT_EQ(ended, child) << "the child did not end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
        << "the second signal did not end the program (exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
        << ")";
}
