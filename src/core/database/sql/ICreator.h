#pragma once

#include <string>

namespace velkor::core::database::sql {

// The program version written into the version row with every schema version.
inline constexpr int kProductVersionMajor = 3;
inline constexpr int kProductVersionMinor = 0;
inline constexpr int kProductVersionPatch = 0;
inline constexpr const char* kProductVersionFull = "v3.0.0-beta";

}  // namespace velkor::core::database::sql

namespace velkor::core::database::sql {

class Database;

// A schema creator: knows the tables of one schema version by name, how to create each of them,
// and the generic table operations the updaters use. Every operation works on the caller's
// connection inside the caller's transaction.
class ICreator {
public:
    virtual ~ICreator() = default;

    // The schema version this creator builds (1 to 6).
    virtual unsigned GetVersion() const = 0;
    // True when a table of exactly this name (case-sensitive) exists; false also when the query fails.
    virtual bool TableExists(const std::string& name, Database& database) = 0;
    // Runs the registered create function of the name; false when the name is not registered.
    virtual bool CreateTable(const std::string& name, Database& database) = 0;
    // False when the name is not registered, else whether the table exists.
    virtual bool HasTable(const std::string& name, Database& database) = 0;
    // Creates every registered table in registry order, skipping existing ones; stops at the first false.
    virtual bool CreateTables(Database& database) = 0;
    // True when some registered table does not exist.
    virtual bool HasMissingTables(Database& database) = 0;
    // Drops the table when it exists; false when the statement fails or the name is not a table
    // name of the schema.
    virtual bool DropTable(const std::string& name, Database& database) = 0;
    // DropTable for every registered name; stops at the first false.
    virtual bool DropTables(Database& database) = 0;
    // Deletes every row of the table; false when the statement fails or the name is unknown.
    virtual bool ClearTable(const std::string& name, Database& database) = 0;
    // ClearTable for every registered name; stops at the first false.
    virtual bool ClearTables(Database& database) = 0;
    // Renames a table; false when the statement fails or a name is not a table name of the schema.
    virtual bool RenameTable(const std::string& oldName, const std::string& newName, Database& database) = 0;
};

}  // namespace velkor::core::database::sql
