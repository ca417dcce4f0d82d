#include "app/utils/LockFiles.h"

#include <QLockFile>
#include <QString>

namespace velkor::filesystem {

bool TakeLockFile(QLockFile& lock, int timeoutMs) {
    lock.setStaleLockTime(0);
    if (lock.tryLock(timeoutMs)) {
        return true;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.error() != QLockFile::LockFailedError || lock.getLockInfo(&pid, &host, &application)) {
        return false;
    }
    // The removal checks the holder's system lock first, so a live holder keeps its file.
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

}  // namespace velkor::filesystem
