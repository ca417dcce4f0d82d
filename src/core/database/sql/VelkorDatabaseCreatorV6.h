#pragma once

#include "core/database/sql/VelkorDatabaseCreatorV5.h"

namespace velkor::core::database::sql {

// Schema version 6: the tables of version 5 with the changes of this version.
class VelkorDatabaseCreatorV6 : public VelkorDatabaseCreatorV5 {
public:
    VelkorDatabaseCreatorV6();

    unsigned GetVersion() const override;
    bool CreateOrdersTable(Database& database) override;
    bool CreateMessageConfirmTable(Database& database) override;
};

}  // namespace velkor::core::database::sql
