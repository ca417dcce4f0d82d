#pragma once

#include "core/database/sql/VelkorDatabaseUpdaterV3.h"

namespace velkor::core::database::sql {

// Version 3 to 4: the six tables of the old layouts are dropped (the flow creates their successors).
class VelkorDatabaseUpdaterV4 : public VelkorDatabaseUpdaterV3 {
public:
    using VelkorDatabaseUpdaterV3::VelkorDatabaseUpdaterV3;

    unsigned GetFromVersion() const override;
    unsigned GetToVersion() const override;
    bool NeedsUpdate(Database& database) override;
    bool Update(Database& database) override;
};

}  // namespace velkor::core::database::sql
