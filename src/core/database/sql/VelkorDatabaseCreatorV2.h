/*
 * Extends the version 1 creator with five create operations and replaces two inherited ones; all
 * are virtual, so a later version can replace them in turn.
 */
#pragma once

#include "core/database/sql/VelkorDatabaseCreatorV1.h"

namespace velkor::core::database::sql {

// Schema version 2: the tables of version 1 with the changes of this version.
class VelkorDatabaseCreatorV2 : public VelkorDatabaseCreatorV1 {
public:
    VelkorDatabaseCreatorV2();

    unsigned GetVersion() const override;
    virtual bool CreateBtcUtxosTable(Database& database);
    virtual bool CreateBtcBalanceTable(Database& database);
    virtual bool CreateBtcTxHistoryTable(Database& database);
    virtual bool CreateHdwalletAddressStateTable(Database& database);
    virtual bool CreateCoinsTable(Database& database);
    // This override needs no Register call, because the inherited entry for the name already
    // dispatches to it.
    bool CreateEthlikeTransactionVerboseTable(Database& database) override;
    bool CreateTransactionsHistoryTable(Database& database) override;
};

}  // namespace velkor::core::database::sql
