#pragma once

#include <memory>
#include <optional>

namespace velkor::core::database::sql {

class Database;
class ICreator;

// The schema creators of one create-or-update run, unique by version.
class ICreators {
public:
    virtual ~ICreators() = default;

    // Appends the creator; false when one of the same version is present.
    virtual bool AddCreator(std::shared_ptr<ICreator> creator) = 0;
    // Removes the creator of that version; false when absent.
    virtual bool RemoveCreator(unsigned version) = 0;
    // The creator of that version, if any.
    virtual std::optional<std::shared_ptr<ICreator>> GetCreator(unsigned version) const = 0;
    // The latest creator's HasMissingTables; false when there is no creator.
    virtual bool HasMissingTables(Database& database) = 0;
    // The latest creator's CreateTables; false when there is no creator.
    virtual bool CreateTables(Database& database) = 0;
};

}  // namespace velkor::core::database::sql
