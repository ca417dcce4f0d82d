#pragma once

// Saves, loads and removes the saved state of reserved keys in the wallet database, so that a
// reservation outlives the process. Every call opens a database object from the settings.

#include "core/hdwallet/AddressState.h"
#include "core/hdwallet/DerivationPath.h"
#include "core/identity/DatabaseSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velkor::core::database {
class IVelkorDatabase;
}

namespace velkor::core::hdwallet {

class HDWalletState {
public:
    using DatabaseFactory =
        std::function<std::shared_ptr<database::IVelkorDatabase>(const database::DatabaseSettings&)>;

    explicit HDWalletState(const database::DatabaseSettings& settings);

    // The saved state of the key; absent when there is none or the database fails (logged).
    // A stored object whose fields have the wrong JSON types throws the JSON type error.
    std::optional<AddressState> LoadState(const std::string& coinUid, const DerivationPath& path) const;
    // Inserts or replaces the key's row; false (logged) on a database failure.
    bool SaveState(const std::string& coinUid, const AddressState& state) const;
    // Deletes the key's row (true also when none existed); false (logged) on a database failure.
    bool RemoveState(const std::string& coinUid, const DerivationPath& path) const;

    const database::DatabaseSettings& GetDatabaseSettings() const { return settings_; }
    void SetDatabaseSettings(const database::DatabaseSettings& settings) { settings_ = settings; }

    // Replaces, for the whole process, how the database objects of these calls are made; an
    // empty function restores the wallet database. For tests of the reservation logic.
    static void SetDatabaseFactory(DatabaseFactory factory);

private:
    std::shared_ptr<database::IVelkorDatabase> OpenDatabase() const;

    database::DatabaseSettings settings_;
};

}  // namespace velkor::core::hdwallet
