#pragma once

#include "core/database/sql/ICreator.h"

#include <functional>
#include <map>

namespace velkor::core::database::sql {

// Schema version 1 and the generic table operations every later version inherits. The registry
// maps table names (in byte order) to create functions that dispatch to the virtual create
// operations, so a later version's override is what runs for a name. Every create operation
// leaves an existing table untouched and returns true for it.
class VelkorDatabaseCreatorV1 : public ICreator {
public:
    VelkorDatabaseCreatorV1();
    // The registry's functions point at this object.
    VelkorDatabaseCreatorV1(const VelkorDatabaseCreatorV1&) = delete;
    VelkorDatabaseCreatorV1& operator=(const VelkorDatabaseCreatorV1&) = delete;

    unsigned GetVersion() const override;
    bool TableExists(const std::string& name, Database& database) override;
    bool CreateTable(const std::string& name, Database& database) override;
    bool HasTable(const std::string& name, Database& database) override;
    bool CreateTables(Database& database) override;
    bool HasMissingTables(Database& database) override;
    bool DropTable(const std::string& name, Database& database) override;
    bool DropTables(Database& database) override;
    bool ClearTable(const std::string& name, Database& database) override;
    bool ClearTables(Database& database) override;
    bool RenameTable(const std::string& oldName, const std::string& newName, Database& database) override;

    // Creates the version table and, when it was missing, inserts the row of this creator's version.
    virtual bool CreateVersionTable(Database& database);
    virtual bool CreateOrdersTable(Database& database);
    virtual bool CreateSwapsTable(Database& database);
    virtual bool CreateBtclikeTransactionVerboseTable(Database& database);
    virtual bool CreateEthlikeTransactionVerboseTable(Database& database);
    virtual bool CreateTransactionsHistoryTable(Database& database);

protected:
    using CreateFunction = std::function<bool(Database&)>;
    // Adds or replaces the create function of a name.
    void Register(const std::string& name, CreateFunction function);
    void Unregister(const std::string& name);
    // Creates the table from its statement unless it exists; rolls the caller's transaction
    // back and returns false when the statement fails.
    bool CreateFromStatement(const std::string& name, const char* statement, Database& database);

private:
    // Runs the operation for every registered name in order; stops at the first false.
    bool ForEachRegistered(bool (VelkorDatabaseCreatorV1::*operation)(const std::string&, Database&),
                           Database& database);

    std::map<std::string, CreateFunction> registry_;
};

}  // namespace velkor::core::database::sql
