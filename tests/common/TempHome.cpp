/*
 * Gives the test process a private folder tree and points its environment variables there.
 * UseTemporaryHome makes the root, which RemoveRoot deletes at exit; the HomePerCase listener then
 * moves the environment to a new folder below it for later cases and runs the registered resets
 * after each one. The root, the current home and the resets are process-wide state without locks.
 */
#include "common/TempHome.h"

#include <QByteArray>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace velkor::test {
namespace {
// The process's folder, removed at exit, and the home below it in use now.
std::string& RootPath() {
    static std::string path;
    return path;
}

std::string& HomePath() {
    static std::string path;
    return path;
}

// A static inside a function is built on first use, so other source files can register resets
// during their own static initialisation.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void RemoveRoot() {
    if (!RootPath().empty()) {
        // With an error code, a failed removal does not throw during exit.
        std::error_code ec;
        std::filesystem::remove_all(RootPath(), ec);
    }
}

// Makes `home` with the folders the program uses.
void MakeFolders(const std::filesystem::path& home) {
    for (const char* sub : {"data", "config", "cache", "tmp", "runtime"}) {
        std::filesystem::create_directories(home / sub);
    }
    // The XDG rules want the runtime folder open to its owner alone.
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

// Makes `home` with the folders the program uses and points the environment at it.
void PointEnvironmentAt(const std::filesystem::path& home) {
    MakeFolders(home);
    HomePath() = home.string();
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home / "data").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "config").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((home / "cache").string()));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((home / "runtime").string()));
    qputenv("TMPDIR", QByteArray::fromStdString((home / "tmp").string()));
}

class HomePerCase : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        // The first case keeps the home the process started with (its files were made for it).
        if (cases_++ > 0) {
            // cases_ has already been raised, so the second case gets "case-2".
            PointEnvironmentAt(std::filesystem::path(RootPath()) / ("case-" + std::to_string(cases_)));
        }
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // Runs in order of registration, while the environment still points at the home of the
        // case that ended.
        for (const auto& reset : Resets()) {
            reset();
        }
    }

private:
    int cases_ = 0;
};
}  // namespace

void UseTemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary home");
    }
    RootPath() = pattern;
    PointEnvironmentAt(pattern);
    // A platform chosen by the caller is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Registered after RootPath() was first used, so it runs before that static string is
    // destroyed.
    std::atexit(RemoveRoot);
}

// GoogleTest takes ownership of the listener.
void UseHomePerTestCase() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new HomePerCase);
}

void ResetAfterEachCase(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

QString TemporaryHome() { return QString::fromStdString(HomePath()); }

void MakeHomeFolders(const QString& root) {
    MakeFolders(std::filesystem::path(root.toStdString()));
}

// Sets the same variables as PointEnvironmentAt, but in a copy for a child; keep both in step with
// the folders of MakeFolders.
QProcessEnvironment HomeEnvironment(const QString& root) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", root);
    environment.insert("XDG_DATA_HOME", root + "/data");
    environment.insert("XDG_CONFIG_HOME", root + "/config");
    environment.insert("XDG_CACHE_HOME", root + "/cache");
    environment.insert("XDG_RUNTIME_DIR", root + "/runtime");
    environment.insert("TMPDIR", root + "/tmp");
    return environment;
}

}  // namespace velkor::test
