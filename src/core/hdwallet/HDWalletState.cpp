/*
 * Forwards each load, save and removal of a key's address state to a database object made for that
 * one call, and logs a missing object or a failed query alike. OpenDatabase decides where the
 * object comes from: the process-wide factory when one is set, otherwise MakeVelkorDatabase. The
 * factory has its own mutex because all instances share it, whereas the settings belong to each
 * instance and are read here without a lock.
 */
#include "core/hdwallet/HDWalletState.h"

#include "app/utils/ThreadSafety.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/MakeVelkorDatabase.h"

#include "app/utils/Log.h"

#include <mutex>

namespace velkor::core::hdwallet {
namespace {

utils::Mutex& FactoryMutex() {
    static utils::Mutex mutex;
    return mutex;
}

// Being a function-local static, it is built on first use, so it is ready even for a caller that
// runs during static initialisation.
HDWalletState::DatabaseFactory& Factory() {
    static HDWalletState::DatabaseFactory factory;
    return factory;
}

}  // namespace

HDWalletState::HDWalletState(const database::DatabaseSettings& settings) : settings_(settings) {}

void HDWalletState::SetDatabaseFactory(DatabaseFactory factory) {
    utils::LockGuard lock(FactoryMutex());
    Factory() = std::move(factory);
}

std::shared_ptr<database::IVelkorDatabase> HDWalletState::OpenDatabase() const {
    DatabaseFactory factory;
    {
        // The lock covers only the copy; the factory runs after its release, so a slow open does
        // not hold up other threads.
        utils::LockGuard lock(FactoryMutex());
        factory = Factory();
    }
    return factory ? factory(settings_) : database::sql::MakeVelkorDatabase(settings_);
}

std::optional<AddressState> HDWalletState::LoadState(const std::string& coinUid,
                                                     const DerivationPath& path) const {
    std::optional<AddressState> state;
    const auto database = OpenDatabase();
    if (!database || !database->GetAddressState(coinUid, path, state)) {
        VLOG_ERROR(velkor::log::Main) << "failed to load hdwallet address state";
    }
    return state;
}

bool HDWalletState::SaveState(const std::string& coinUid, const AddressState& state) const {
    const auto database = OpenDatabase();
    if (!database || !database->AddOrUpdateAddressState(coinUid, state)) {
        VLOG_ERROR(velkor::log::Main) << "failed to save hdwallet address state";
        return false;
    }
    return true;
}

bool HDWalletState::RemoveState(const std::string& coinUid, const DerivationPath& path) const {
    const auto database = OpenDatabase();
    if (!database || !database->RemoveAddressState(coinUid, path)) {
        VLOG_ERROR(velkor::log::Main) << "failed to remove hdwallet address state";
        return false;
    }
    return true;
}

}  // namespace velkor::core::hdwallet
