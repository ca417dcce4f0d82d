#include "common/TempHome.h"

#include <QByteArray>
#include <QDir>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace velkor::test {
namespace {
std::string& HomePath() {
    static std::string path;
    return path;
}

void RemoveHome() {
    if (!HomePath().empty()) {
        std::error_code ec;
        std::filesystem::remove_all(HomePath(), ec);
    }
}
}  // namespace

void UseTemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary home");
    }
    HomePath() = pattern;
    const std::filesystem::path home(pattern);
    for (const char* sub : {"data", "config", "cache", "tmp", "runtime"}) {
        std::filesystem::create_directories(home / sub);
    }
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    qputenv("HOME", QByteArray::fromStdString(pattern));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home / "data").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "config").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((home / "cache").string()));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((home / "runtime").string()));
    qputenv("TMPDIR", QByteArray::fromStdString((home / "tmp").string()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::atexit(RemoveHome);
}

QString TemporaryHome() { return QString::fromStdString(HomePath()); }

}  // namespace velkor::test
