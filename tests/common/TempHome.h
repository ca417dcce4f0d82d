#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <functional>

namespace velkor::test {

// Points HOME, the XDG folders and TMPDIR of this process at a new private folder, so that
// QStandardPaths and QDir::temp() never reach the user's real folders. Must run before the
// Qt application object exists. The folder is removed at process exit.
void UseTemporaryHome();

// Gives every test case that starts from now on a new home of its own below the process's
// folder, and runs the given resets after each case, so that a binary run whole (every case in
// one process) gives each case the same fresh start as a process of its own. Call after
// ::testing::InitGoogleTest and UseTemporaryHome.
void UseHomePerTestCase();

// Runs `reset` after each test case: for the process-wide state (caches, open connections,
// registries) of the code a test binary links, which would otherwise carry one case's files and
// wallets into the next. Register at static initialisation or before the cases run.
void ResetAfterEachCase(std::function<void()> reset);

// The private folder of the running test case (of the process before the first case).
QString TemporaryHome();

// Makes `root` a user's home with the folders the program uses (data, config, cache, runtime, tmp).
void MakeHomeFolders(const QString& root);
// This process's environment with HOME, the XDG folders and TMPDIR pointed at the home `root`
// (made by MakeHomeFolders): for a child process that keeps its files there.
QProcessEnvironment HomeEnvironment(const QString& root);

}  // namespace velkor::test
