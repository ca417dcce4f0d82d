#pragma once

#include <optional>

namespace velkor::core::database::sql {

class Database;
class ICreators;

// One step of the schema version chain. Every operation runs on the create-or-update run's
// connection inside its single transaction; an updater never begins, commits or rolls back.
class IUpdater {
public:
    // The creators container is not owned and must outlive the updater.
    explicit IUpdater(ICreators* creators);
    virtual ~IUpdater() = default;

    // The version this step migrates from.
    virtual unsigned GetFromVersion() const = 0;
    // The version this step migrates to.
    virtual unsigned GetToVersion() const = 0;
    // False when the version table is missing or cannot be read; true otherwise, with the stored
    // number when a row holds one.
    virtual bool ReadVersion(Database& database, std::optional<unsigned>& version);
    // True when the version table or its row is missing, or the stored version is below GetToVersion.
    virtual bool NeedsUpdate(Database& database);
    // Migrates the tables of the previous version; false when a step fails.
    virtual bool Update(Database& database) = 0;
    // Creates the version table when missing (through the creator of GetFromVersion) and records
    // GetToVersion unless the stored version is already at least that; false on failure.
    virtual bool WriteVersion(Database& database);

protected:
    ICreators* GetCreators() const { return creators_; }

private:
    ICreators* creators_;
};

}  // namespace velkor::core::database::sql
