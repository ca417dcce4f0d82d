#pragma once

#include "core/database/sql/VelkorDatabaseCreatorV4.h"

namespace velkor::core::database::sql {

// Schema version 5: the tables of version 4 with the changes of this version.
class VelkorDatabaseCreatorV5 : public VelkorDatabaseCreatorV4 {
public:
    VelkorDatabaseCreatorV5();

    unsigned GetVersion() const override;
    virtual bool CreateUserDataTable(Database& database);
};

}  // namespace velkor::core::database::sql
