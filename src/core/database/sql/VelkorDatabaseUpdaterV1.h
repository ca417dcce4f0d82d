#pragma once

#include "core/database/sql/IUpdater.h"

#include <string>

namespace velkor::core::database::sql {

// Version 1 to 1: only makes sure the version table and its row exist.
class VelkorDatabaseUpdaterV1 : public IUpdater {
public:
    using IUpdater::IUpdater;

    unsigned GetFromVersion() const override;
    unsigned GetToVersion() const override;
    bool Update(Database& database) override;
    // The same test as the schema creators'.
    virtual bool TableExists(const std::string& name, Database& database);
};

}  // namespace velkor::core::database::sql
