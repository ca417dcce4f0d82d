/*
 * Keeps one schema creator per version and hands table checks and table creation to the one with
 * the greatest version. The choice is made anew at each call, so adding or removing a creator
 * changes the next call's result.
 */
#include "core/database/sql/VelkorDatabaseCreators.h"

#include "core/database/sql/VelkorDatabaseCreatorV6.h"

#include <algorithm>

namespace velkor::core::database::sql {

VelkorDatabaseCreators::VelkorDatabaseCreators() {
    AddCreator(std::make_shared<VelkorDatabaseCreatorV1>());
    AddCreator(std::make_shared<VelkorDatabaseCreatorV2>());
    AddCreator(std::make_shared<VelkorDatabaseCreatorV3>());
    AddCreator(std::make_shared<VelkorDatabaseCreatorV4>());
    AddCreator(std::make_shared<VelkorDatabaseCreatorV5>());
    AddCreator(std::make_shared<VelkorDatabaseCreatorV6>());
}

bool VelkorDatabaseCreators::AddCreator(std::shared_ptr<ICreator> creator) {
    // The null test must come first, since GetVersion is called through the pointer. A second
    // creator for version 6 is refused and the first one stays.
    if (!creator || GetCreator(creator->GetVersion())) {
        return false;
    }
    creators_.push_back(std::move(creator));
    return true;
}

bool VelkorDatabaseCreators::RemoveCreator(unsigned version) {
    const auto found = std::find_if(creators_.begin(), creators_.end(), [version](const auto& creator) {
        return creator->GetVersion() == version;
    });
    if (found == creators_.end()) {
        return false;
    }
    creators_.erase(found);
    return true;
}

std::optional<std::shared_ptr<ICreator>> VelkorDatabaseCreators::GetCreator(unsigned version) const {
    for (const auto& creator : creators_) {
        if (creator->GetVersion() == version) {
            return creator;
        }
    }
    return std::nullopt;
}

// Returns null when the list is empty, which both callers turn into false.
std::shared_ptr<ICreator> VelkorDatabaseCreators::Latest() const {
    std::shared_ptr<ICreator> latest;
    for (const auto& creator : creators_) {
        if (!latest || creator->GetVersion() > latest->GetVersion()) {
            latest = creator;
        }
    }
    return latest;
}

bool VelkorDatabaseCreators::HasMissingTables(Database& database) {
    const auto latest = Latest();
    // False can mean that no table is missing or that there is no creator to ask.
    return latest && latest->HasMissingTables(database);
}

bool VelkorDatabaseCreators::CreateTables(Database& database) {
    const auto latest = Latest();
    return latest && latest->CreateTables(database);
}

}  // namespace velkor::core::database::sql
