#pragma once

#include "core/database/sql/Database.h"
#include "core/database/sql/FileLock.h"

#include <memory>

namespace velkor::core::database::sql {

// Owner of one acquisition: the file's lock and an opened (or failed to open) Database. Its
// destruction closes the file and releases the lock, on every path out of an operation,
// exceptions included. Must be destroyed on the thread that made it.
class ConnectionHandle {
public:
    ConnectionHandle(std::unique_ptr<FileLock> lock, std::unique_ptr<Database> database);
    ConnectionHandle(ConnectionHandle&&) noexcept;
    ConnectionHandle& operator=(ConnectionHandle&&) = delete;
    ConnectionHandle(const ConnectionHandle&) = delete;
    ConnectionHandle& operator=(const ConnectionHandle&) = delete;
    ~ConnectionHandle();

    Database& GetDatabase() { return *database_; }
    Database* operator->() { return database_.get(); }

private:
    friend void ReleaseConnection(ConnectionHandle& handle);

    std::unique_ptr<FileLock> lock_;
    std::unique_ptr<Database> database_;
};

// Locks the settings' file, makes a Database on this thread's connection and opens it. The
// handle comes back whether or not the open succeeded: callers test IsOpen first. Throws
// std::system_error (resource_deadlock_would_occur) when this thread already holds the file.
ConnectionHandle AcquireConnection(const DatabaseSettings& settings);

// Closes the connection, drops the Database and unlocks the file; the handle's destructor calls
// it, and a second call does nothing.
void ReleaseConnection(ConnectionHandle& handle);

}  // namespace velkor::core::database::sql
