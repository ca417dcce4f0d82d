#include "core/database/sql/StoreOwner.h"

#include "core/database/sql/Database.h"
#include "core/database/sql/FileLock.h"

#include <QCoreApplication>

#include <exception>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace velkor::core::database::sql {

namespace {

struct OwnerRegistry {
    utils::Mutex mutex;
    std::map<QString, std::shared_ptr<StoreOwner>> owners GUARDED_BY(mutex);
    // Whether the application's teardown will close the owners still alive then.
    bool closes_at_exit GUARDED_BY(mutex) = false;
};

// Never destroyed: an owner must not be torn down by the static destructors at exit, after the
// database driver it uses may have gone. The application's teardown closes them instead.
OwnerRegistry& OwnerTable() {
    static auto* registry = new OwnerRegistry;
    return *registry;
}

void CloseOwnersAtExit() {
    {
        OwnerRegistry& registry = OwnerTable();
        utils::LockGuard guard(registry.mutex);
        registry.closes_at_exit = false;
    }
    StoreOwner::CloseAll();
}

std::shared_ptr<StoreOwner> OwnerOf(const DatabaseSettings& settings) {
    OwnerRegistry& registry = OwnerTable();
    utils::LockGuard guard(registry.mutex);
    auto& owner = registry.owners[settings.GetFilePath()];
    if (!owner) {
        owner = std::make_shared<StoreOwner>(settings);
        if (!registry.closes_at_exit) {
            qAddPostRoutine(CloseOwnersAtExit);
            registry.closes_at_exit = true;
        }
    }
    return owner;
}

void RefuseIfHeld(const QString& path) {
    if (FileLock::IsHeldByCurrentThread(path)) {
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur),
                                "database file already held by this thread");
    }
}

DatabaseSettings WithoutSecret(DatabaseSettings settings) {
    settings.SetDatabaseSecret({});
    return settings;
}

}  // namespace

StoreOwner::StoreOwner(const DatabaseSettings& settings)
    : settings_(WithoutSecret(settings)), thread_(std::make_unique<thread_pool>(1)) {}

StoreOwner::~StoreOwner() {
    Stop();
}

void StoreOwner::Run(const DatabaseSettings& settings, const Work& work) {
    RefuseIfHeld(settings.GetFilePath());
    std::future<bool> done;
    // An owner being closed takes no more work; the next one made for the file does.
    while (!done.valid()) {
        done = OwnerOf(settings)->Post(settings, work);
    }
    done.get();
}

void StoreOwner::Close(const QString& path) {
    RefuseIfHeld(path);
    std::shared_ptr<StoreOwner> owner;
    {
        OwnerRegistry& registry = OwnerTable();
        utils::LockGuard guard(registry.mutex);
        const auto found = registry.owners.find(path);
        if (found == registry.owners.end()) {
            return;
        }
        owner = std::move(found->second);
        registry.owners.erase(found);
    }
    owner->Stop();
}

void StoreOwner::CloseAll() {
    std::map<QString, std::shared_ptr<StoreOwner>> owners;
    {
        OwnerRegistry& registry = OwnerTable();
        utils::LockGuard guard(registry.mutex);
        for (const auto& [path, owner] : registry.owners) {
            RefuseIfHeld(path);
        }
        owners.swap(registry.owners);
    }
    for (const auto& [path, owner] : owners) {
        owner->Stop();
    }
}

size_t StoreOwner::Count() {
    OwnerRegistry& registry = OwnerTable();
    utils::LockGuard guard(registry.mutex);
    return registry.owners.size();
}

std::future<bool> StoreOwner::Post(const DatabaseSettings& settings, const Work& work) {
    utils::LockGuard guard(mutex_);
    if (stopping_) {
        return {};
    }
    // The caller waits for the future, so what it lent stays there until the work has run.
    return thread_->submit([this, &settings, &work] { Execute(settings, work); });
}

void StoreOwner::Stop() {
    utils::LockGuard guard(mutex_);
    if (stopping_) {
        return;
    }
    stopping_ = true;
    // After the work handed over before; a connection is closed on the thread that made it.
    thread_->submit([this] { database_.reset(); });
    // Runs what is queued, then ends the thread.
    thread_.reset();
}

void StoreOwner::Execute(const DatabaseSettings& settings, const Work& work) {
    if (!database_) {
        database_ = std::make_unique<Database>(settings_);
    }
    Database& database = *database_;
    const FileLock lock(settings.GetFilePath());
    database.UseSettings(settings);
    bool done = false;
    std::exception_ptr error;
    try {
        done = work(database);
    } catch (...) {
        error = std::current_exception();
    }
    if (database.InTransaction()) {
        database.Rollback();
        done = false;
    }
    // What a failure leaves in the connection is not carried into the next operation.
    if (!done || error || database.ClosesAfterOperation()) {
        database.Close();
    }
    database.UseSettings(settings_);
    if (error) {
        std::rethrow_exception(error);
    }
}

}  // namespace velkor::core::database::sql
