/*
 * Keeps address-state rows in memory for tests: once Install has handed HDWalletState a factory
 * for this class, the wallet's row calls land here. Each operation counts itself, gives up when
 * failure is switched on or the path is invalid, and otherwise works on rows keyed by coin uid and
 * printed path. The state is static, so it outlives every database object until Install resets it.
 */
#include "AddressStateFake.h"

#include "core/hdwallet/HDWalletState.h"

#include <nlohmann/json.hpp>

namespace velkor::test {

using velkor::core::hdwallet::AddressState;
using velkor::core::hdwallet::DerivationPath;

AddressStateFake::AddressStateFake(const velkor::core::database::DatabaseSettings& settings)
    : VelkorDatabase(settings) {}

AddressStateFake::Rows& AddressStateFake::Table() {
    static Rows rows;
    return rows;
}

int& AddressStateFake::Calls() {
    static int calls = 0;
    return calls;
}

bool& AddressStateFake::Failing() {
    static bool failing = false;
    return failing;
}

void AddressStateFake::Install() {
    // Rows, count and failure switch survive from one test to the next, so they are reset before
    // the factory is set.
    Table().clear();
    Calls() = 0;
    Failing() = false;
    velkor::core::hdwallet::HDWalletState::SetDatabaseFactory(
        [](const velkor::core::database::DatabaseSettings& settings) {
            return std::make_shared<AddressStateFake>(settings);
        });
}

void AddressStateFake::Uninstall() {
    velkor::core::hdwallet::HDWalletState::SetDatabaseFactory(nullptr);
}

bool AddressStateFake::AddOrUpdateAddressState(const std::string& coinUid, const AddressState& state) {
    ++Calls();
    if (Failing() || !state.path.IsValid()) {
        return false;
    }
    Table()[{coinUid, state.path.ToString()}] = nlohmann::json(state).dump();
    return true;
}

bool AddressStateFake::GetAddressState(const std::string& coinUid, const DerivationPath& path,
                                       std::optional<AddressState>& state) {
    ++Calls();
    if (Failing() || !path.IsValid()) {
        return false;
    }
    const auto row = Table().find({coinUid, path.ToString()});
    if (row != Table().end()) {
        // With exceptions turned off, malformed text gives a discarded value, which is treated
        // like a missing row.
        const auto json = nlohmann::json::parse(row->second, nullptr, false);
        if (!json.is_discarded() && !json.is_null()) {
            AddressState read;
            velkor::core::hdwallet::from_json(json, read);
            state = read;
        }
    }
    // A missing row is still a success: the caller sees it only by `state` being left untouched.
    return true;
}

bool AddressStateFake::RemoveAddressState(const std::string& coinUid, const DerivationPath& path) {
    ++Calls();
    if (Failing() || !path.IsValid()) {
        return false;
    }
    Table().erase({coinUid, path.ToString()});
    return true;
}

}  // namespace velkor::test
