/*
 * Forces file contents and folder entries to disk, answering false on failure. A caller replacing
 * a file needs both in order: the data before the rename, the folder after it.
 */
#include "app/utils/FileSync.h"

#include <QFile>

#include <cerrno>

#if defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velkor::filesystem {

bool SyncFileData(int handle) {
    if (handle < 0) {
        return false;
    }
#if defined(Q_OS_WIN)
    const auto native = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
    return native != INVALID_HANDLE_VALUE && FlushFileBuffers(native) != 0;
#elif defined(Q_OS_DARWIN)
    return ::fsync(handle) == 0;
#else
    // fdatasync leaves out metadata that reading the data back does not need, such as times. A
    // signal can interrupt it, so EINTR means try again.
    int result = 0;
    do {
        result = ::fdatasync(handle);
    } while (result != 0 && errno == EINTR);
    return result == 0;
#endif
}

bool SyncFolder(const QString& folder) {
#if defined(Q_OS_WIN)
    // NTFS records a rename in its journal; a folder cannot be opened for flushing here.
    Q_UNUSED(folder);
    return true;
#else
    const QByteArray native = QFile::encodeName(folder);
    // O_DIRECTORY makes the open fail for anything but a folder, and O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile.
    const int handle = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        return false;
    }
    int result = 0;
    do {
        result = ::fsync(handle);
    } while (result != 0 && errno == EINTR);
    ::close(handle);
    return result == 0;
#endif
}

}  // namespace velkor::filesystem
