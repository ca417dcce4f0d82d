#pragma once

// An in-memory stand-in for the wallet database's address-state rows: the three row operations
// the key guards use, over one table shared by every database object of the process, so that a
// second wallet "on the same database" sees the rows the first one saved. Rows hold the same
// JSON text the real table holds.

#include "core/database/sql/VelkorDatabase.h"
#include "core/hdwallet/AddressState.h"

#include <map>
#include <string>
#include <utility>

namespace velkor::test {

class AddressStateFake : public velkor::core::database::sql::VelkorDatabase {
public:
    using Rows = std::map<std::pair<std::string, std::string>, std::string>;

    explicit AddressStateFake(const velkor::core::database::DatabaseSettings& settings);

    bool AddOrUpdateAddressState(const std::string& coinUid,
                                 const velkor::core::hdwallet::AddressState& state) override;
    bool GetAddressState(const std::string& coinUid, const velkor::core::hdwallet::DerivationPath& path,
                         std::optional<velkor::core::hdwallet::AddressState>& state) override;
    bool RemoveAddressState(const std::string& coinUid,
                            const velkor::core::hdwallet::DerivationPath& path) override;

    // Routes every address-state call of the process here; the table starts empty.
    static void Install();
    // Restores the wallet database.
    static void Uninstall();
    static Rows& Table();
    // Number of row operations made so far.
    static int& Calls();
    // While true every row operation fails as a database failure does.
    static bool& Failing();
};

}  // namespace velkor::test
