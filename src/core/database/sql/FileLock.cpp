/*
 * Keeps one mutex per database path in a process-wide registry, with the id of the thread holding
 * it. The registry mutex guards only the lookup; waiting for a file happens on that file's own
 * mutex, so a busy file does not hold up the others.
 */
#include "core/database/sql/FileLock.h"

#include "app/utils/ThreadSafety.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace velkor::core::database::sql {

namespace {

struct Entry {
    utils::Mutex mutex;
    // The holder, so that a second acquisition on the same thread fails instead of deadlocking
    // (the standard mutex does not detect it).
    std::atomic<std::thread::id> owner{};
};

utils::Mutex& RegistryMutex() {
    static utils::Mutex mutex;
    return mutex;
}

std::map<QString, std::unique_ptr<Entry>>& Registry() {
    static std::map<QString, std::unique_ptr<Entry>> registry;
    return registry;
}

// Entries are never erased and sit behind unique_ptr, so the reference stays valid after the guard
// ends and while the map grows.
Entry& FindOrCreate(const QString& path) {
    utils::LockGuard guard(RegistryMutex());
    auto& slot = Registry()[path];
    if (!slot) {
        slot = std::make_unique<Entry>();
    }
    return *slot;
}

}  // namespace

FileLock::FileLock(const QString& path) : path_(path), entry_(nullptr) {
    Entry& entry = FindOrCreate(path);
    if (entry.owner.load() == std::this_thread::get_id()) {
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur),
                                "database file already held by this thread");
    }
    entry.mutex.lock();
    entry.owner.store(std::this_thread::get_id());
    entry_ = &entry;
}

FileLock::~FileLock() {
    auto* entry = static_cast<Entry*>(entry_);
    // Cleared before unlocking: the other way round, this store could overwrite the id of the next
    // holder.
    entry->owner.store(std::thread::id());
    entry->mutex.unlock();
}

bool FileLock::IsHeldByCurrentThread(const QString& path) {
    utils::LockGuard guard(RegistryMutex());
    const auto it = Registry().find(path);
    return it != Registry().end() && it->second->owner.load() == std::this_thread::get_id();
}

}  // namespace velkor::core::database::sql
