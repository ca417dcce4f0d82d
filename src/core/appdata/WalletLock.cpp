#include "core/appdata/WalletLock.h"

#include "app/utils/FileSystem.h"
#include "app/utils/LockFiles.h"
#include "app/utils/Log.h"
#include "app/utils/ThreadSafety.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <map>
#include <memory>
#include <mutex>

namespace velkor::core::appdata {
namespace {

constexpr int kLockWaitMs = 100;

utils::Mutex& LocksMutex() {
    static utils::Mutex mutex;
    return mutex;
}

// By lock file path: the lock belongs to the wallet's folder, not to its id alone.
std::map<QString, std::unique_ptr<QLockFile>>& HeldLocks() {
    static std::map<QString, std::unique_ptr<QLockFile>> locks;
    return locks;
}

}  // namespace

QString WalletLock::LockFilePath(const WalletId& id) {
    return QDir::fromNativeSeparators(filesystem::GetAppDataPath() + QDir::separator() +
                                      QString::fromStdString(id.text) + QDir::separator() +
                                      QStringLiteral("quorvex.lock"));
}

WalletLock::Result WalletLock::Acquire(const WalletId& id) {
    const QString path = LockFilePath(id);
    utils::LockGuard guard(LocksMutex());
    auto& held = HeldLocks();
    if (held.count(path) != 0) {
        return Result::Held;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!filesystem::Dir::Exists(folder) && !filesystem::GetContext()->dir.MakePath(folder)) {
        VLOG_ERROR(velkor::log::Main) << "cannot create the wallet folder for its lock";
        return Result::Failed;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose process has ended is stale: a copy that has been running for a long time
    // keeps its wallet however old its lock file is.
    if (!filesystem::TakeLockFile(*lock, kLockWaitMs)) {
        if (lock->error() == QLockFile::LockFailedError) {
            VLOG_ERROR(velkor::log::Main) << "the wallet is open in another copy of the program";
            return Result::InUse;
        }
        VLOG_ERROR(velkor::log::Main) << "cannot create the wallet's lock file (error " << int(lock->error())
                                      << ")";
        return Result::Failed;
    }
    held.emplace(path, std::move(lock));
    return Result::Held;
}

void WalletLock::Release(const WalletId& id) {
    const QString path = LockFilePath(id);
    utils::LockGuard guard(LocksMutex());
    HeldLocks().erase(path);
}

bool WalletLock::IsHeld(const WalletId& id) {
    const QString path = LockFilePath(id);
    utils::LockGuard guard(LocksMutex());
    return HeldLocks().count(path) != 0;
}

}  // namespace velkor::core::appdata
