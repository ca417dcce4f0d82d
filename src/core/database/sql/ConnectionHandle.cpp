/*
 * Ties a file lock to an open database for one acquisition. The lock is taken before the database
 * is made and released after it is closed, so the connection is opened and closed under the lock.
 */
#include "core/database/sql/ConnectionHandle.h"

namespace velkor::core::database::sql {

ConnectionHandle::ConnectionHandle(std::unique_ptr<FileLock> lock, std::unique_ptr<Database> database)
    : lock_(std::move(lock)), database_(std::move(database)) {}

// The moved-from handle is left with null pointers, so its destructor releases nothing.
ConnectionHandle::ConnectionHandle(ConnectionHandle&& other) noexcept
    : lock_(std::move(other.lock_)), database_(std::move(other.database_)) {}

ConnectionHandle::~ConnectionHandle() {
    ReleaseConnection(*this);
}

ConnectionHandle AcquireConnection(const DatabaseSettings& settings) {
    auto lock = std::make_unique<FileLock>(settings.GetFilePath());
    auto database = std::make_unique<Database>(settings);
    database->Open();
    return ConnectionHandle(std::move(lock), std::move(database));
}

void ReleaseConnection(ConnectionHandle& handle) {
    if (handle.database_) {
        handle.database_->Close();
        handle.database_.reset();
    }
    handle.lock_.reset();
}

}  // namespace velkor::core::database::sql
