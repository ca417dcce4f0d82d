#pragma once

#include "core/database/sql/VelkorDatabaseUpdaterV4.h"

namespace velkor::core::database::sql {

// Version 4 to 5: only the version row moves (the flow creates the new user_data table).
class VelkorDatabaseUpdaterV5 : public VelkorDatabaseUpdaterV4 {
public:
    using VelkorDatabaseUpdaterV4::VelkorDatabaseUpdaterV4;

    unsigned GetFromVersion() const override;
    unsigned GetToVersion() const override;
    bool Update(Database& database) override;
};

}  // namespace velkor::core::database::sql
