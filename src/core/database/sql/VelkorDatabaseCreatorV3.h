#pragma once

#include "core/database/sql/VelkorDatabaseCreatorV2.h"

namespace velkor::core::database::sql {

// Schema version 3: the tables of version 2 with the changes of this version.
class VelkorDatabaseCreatorV3 : public VelkorDatabaseCreatorV2 {
public:
    VelkorDatabaseCreatorV3();

    unsigned GetVersion() const override;
    virtual bool CreateCoinSwapsTable(Database& database);
    virtual bool CreateXmrAddressTable(Database& database);
    virtual bool CreateXmrTransfersTable(Database& database);
    virtual bool CreateMessageConfirmTable(Database& database);
    bool CreateTransactionsHistoryTable(Database& database) override;
};

}  // namespace velkor::core::database::sql
