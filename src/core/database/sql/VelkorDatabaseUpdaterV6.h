#pragma once

#include "core/database/sql/VelkorDatabaseUpdaterV5.h"

namespace velkor::core::database::sql {

// Version 5 to 6: swaps, orders and message confirmations move to their encrypted forms.
class VelkorDatabaseUpdaterV6 : public VelkorDatabaseUpdaterV5 {
public:
    using VelkorDatabaseUpdaterV5::VelkorDatabaseUpdaterV5;

    unsigned GetFromVersion() const override;
    unsigned GetToVersion() const override;
    bool NeedsUpdate(Database& database) override;
    bool Update(Database& database) override;

    bool RewriteOrders(Database& database);
    bool EncryptCoinSwaps(Database& database);
    bool RebuildMessageConfirm(Database& database);
};

}  // namespace velkor::core::database::sql
