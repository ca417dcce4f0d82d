#pragma once

#include "app/utils/ThreadPool.h"
#include "app/utils/ThreadSafety.h"
#include "core/identity/DatabaseSettings.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <future>
#include <memory>

namespace velkor::core::database::sql {

class Database;

// The one holder of a database file in this process: a thread of its own that keeps the file's
// single connection open and runs every operation on the file, one after the other, under the
// file's lock. A connection can be used and closed only on the thread that made it, so closing or
// removing the file is an operation on this thread too, and the thread ends with it.
//
// Callers on any thread hand their work over and wait for it; what the work throws comes back to
// them. The file's lock is held by this thread while work runs, so a caller holding that lock, or
// work on this thread asking for its own file again, is refused instead of deadlocking.
class StoreOwner {
public:
    // One operation on the open (or failed to open) connection, under the settings of its caller.
    // It returns false when it failed: the connection is then closed, with any transaction it left
    // open, and the next operation opens the file afresh.
    using Work = std::function<bool(Database&)>;

    // Runs `work` on the owner of the settings' file, made when the file has none, and waits for
    // it. Throws std::system_error (resource_deadlock_would_occur) when the calling thread holds
    // the file's lock, the file's own thread among them.
    static void Run(const DatabaseSettings& settings, const Work& work);
    // Closes the connection of the file at `path` on its thread and ends that thread; nothing when
    // the file has no owner. The next operation makes a new one.
    static void Close(const QString& path);
    // Closes every file's connection and ends every owner thread; the program's exit runs it too,
    // while the database driver is still there.
    static void CloseAll();
    // How many files have an owner now.
    static size_t Count();

    explicit StoreOwner(const DatabaseSettings& settings);
    StoreOwner(const StoreOwner&) = delete;
    StoreOwner& operator=(const StoreOwner&) = delete;
    // Runs what was handed over, then closes the connection and ends the thread.
    ~StoreOwner();

private:
    // Hands the work over; an invalid future once the owner is stopping, and the caller asks for
    // a new owner.
    std::future<bool> Post(const DatabaseSettings& settings, const Work& work) EXCLUDES(mutex_);
    // Refuses further work, lets the work handed over run, then closes the connection on its
    // thread and ends the thread.
    void Stop() EXCLUDES(mutex_);
    // One operation, on the owner's thread.
    void Execute(const DatabaseSettings& settings, const Work& work);

    // The settings the connection keeps between operations: without the database secret.
    const DatabaseSettings settings_;
    // Made, used and dropped on the owner's thread only.
    std::unique_ptr<Database> database_;
    utils::Mutex mutex_;
    bool stopping_ GUARDED_BY(mutex_) = false;
    // One worker: the file's thread.
    std::unique_ptr<thread_pool> thread_ GUARDED_BY(mutex_);
};

}  // namespace velkor::core::database::sql
