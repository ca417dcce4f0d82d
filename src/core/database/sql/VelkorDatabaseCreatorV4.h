/*
 * Extends the version 3 creator with six create operations for newly named tables and replaces one
 * inherited operation whose table keeps its name.
 */
#pragma once

#include "core/database/sql/VelkorDatabaseCreatorV3.h"

namespace velkor::core::database::sql {

// Schema version 4: the tables of version 3 with the changes of this version.
class VelkorDatabaseCreatorV4 : public VelkorDatabaseCreatorV3 {
public:
    // Create operations inherited for names unregistered here can still be called directly, but
    // CreateTable no longer finds them.
    VelkorDatabaseCreatorV4();

    unsigned GetVersion() const override;
    virtual bool CreateBtcLikeUtxosTable(Database& database);
    virtual bool CreateBtcLikeBalanceTable(Database& database);
    virtual bool CreateBtcLikeTxHistoryTable(Database& database);
    virtual bool CreateBtcLikeTxVerboseTable(Database& database);
    virtual bool CreateEthLikeTxVerboseTable(Database& database);
    virtual bool CreateTxHistoryTable(Database& database);
    bool CreateHdwalletAddressStateTable(Database& database) override;
};

}  // namespace velkor::core::database::sql
