#pragma once

#include <QString>

namespace velkor::core::database::sql {

// Exclusive, process-wide hold on one database file path (compared case-sensitively), kept for
// the object's life. All store operations on one file run one after the other, whatever thread
// calls them. The lock is not recursive: a thread that already holds the path and asks again
// gets std::system_error with std::errc::resource_deadlock_would_occur instead of hanging.
class FileLock {
public:
    explicit FileLock(const QString& path);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    const QString& GetPath() const { return path_; }

    // True when the calling thread holds the lock of this path.
    static bool IsHeldByCurrentThread(const QString& path);

private:
    QString path_;
    void* entry_;
};

}  // namespace velkor::core::database::sql
