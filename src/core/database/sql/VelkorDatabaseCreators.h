#pragma once

#include "core/database/sql/ICreators.h"

#include <vector>

namespace velkor::core::database::sql {

// The creators of schema versions 1 to 6, in that order. The latest creator is the one with the
// greatest version (the first such in list order).
class VelkorDatabaseCreators : public ICreators {
public:
    VelkorDatabaseCreators();

    bool AddCreator(std::shared_ptr<ICreator> creator) override;
    bool RemoveCreator(unsigned version) override;
    std::optional<std::shared_ptr<ICreator>> GetCreator(unsigned version) const override;
    bool HasMissingTables(Database& database) override;
    bool CreateTables(Database& database) override;

private:
    std::shared_ptr<ICreator> Latest() const;

    std::vector<std::shared_ptr<ICreator>> creators_;
};

}  // namespace velkor::core::database::sql
