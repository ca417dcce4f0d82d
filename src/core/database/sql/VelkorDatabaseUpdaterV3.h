#pragma once

#include "core/database/sql/VelkorDatabaseUpdaterV2.h"

namespace velkor::core::database::sql {

// Version 2 to 3: transactions_history is rebuilt with a nullable from column.
class VelkorDatabaseUpdaterV3 : public VelkorDatabaseUpdaterV2 {
public:
    using VelkorDatabaseUpdaterV2::VelkorDatabaseUpdaterV2;

    unsigned GetFromVersion() const override;
    unsigned GetToVersion() const override;
    bool NeedsUpdate(Database& database) override;
    bool Update(Database& database) override;
};

}  // namespace velkor::core::database::sql
