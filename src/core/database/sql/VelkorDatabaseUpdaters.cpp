/*
 * Keeps the schema updaters in a list and walks it with one shared cursor. Start checks that their
 * versions link up from 1 and sets the cursor at the first one to run; HasNext and Next then hand
 * out the rest in order. Start has to come first, because the cursor begins at 0 whatever version
 * the database holds. NeedsUpdate and WriteVersion leave the cursor alone and ask only the updater
 * with the highest target version.
 */
#include "core/database/sql/VelkorDatabaseUpdaters.h"

#include "core/database/sql/SchemaQueries.h"
#include "core/database/sql/VelkorDatabaseUpdaterV6.h"

#include <algorithm>

namespace velkor::core::database::sql {

VelkorDatabaseUpdaters::VelkorDatabaseUpdaters(ICreators* creators) {
    AddUpdater(std::make_shared<VelkorDatabaseUpdaterV1>(creators));
    AddUpdater(std::make_shared<VelkorDatabaseUpdaterV2>(creators));
    AddUpdater(std::make_shared<VelkorDatabaseUpdaterV3>(creators));
    AddUpdater(std::make_shared<VelkorDatabaseUpdaterV4>(creators));
    AddUpdater(std::make_shared<VelkorDatabaseUpdaterV5>(creators));
    AddUpdater(std::make_shared<VelkorDatabaseUpdaterV6>(creators));
}

bool VelkorDatabaseUpdaters::AddUpdater(std::shared_ptr<IUpdater> updater) {
    // The target version is an updater's key here, so a second one with the same target is
    // refused.
    if (!updater || GetUpdater(updater->GetToVersion())) {
        return false;
    }
    updaters_.push_back(std::move(updater));
    return true;
}

bool VelkorDatabaseUpdaters::RemoveUpdater(unsigned toVersion) {
    const auto found = std::find_if(updaters_.begin(), updaters_.end(), [toVersion](const auto& updater) {
        return updater->GetToVersion() == toVersion;
    });
    if (found == updaters_.end()) {
        return false;
    }
    updaters_.erase(found);
    // The list has just become shorter: a cursor at the old end, 6 of six, is brought back to the
    // new end, 5.
    cursor_ = std::min(cursor_, updaters_.size());
    return true;
}

std::optional<std::shared_ptr<IUpdater>> VelkorDatabaseUpdaters::GetUpdater(unsigned toVersion) const {
    for (const auto& updater : updaters_) {
        if (updater->GetToVersion() == toVersion) {
            return updater;
        }
    }
    return std::nullopt;
}

bool VelkorDatabaseUpdaters::Start(Database& database) {
    unsigned expected = 1;
    for (const auto& updater : updaters_) {
        // Each updater must begin where the one before it ended: 1 to 2 followed by 3 to 4 fails,
        // since 2 was expected.
        if (updater->GetToVersion() < updater->GetFromVersion() || updater->GetFromVersion() != expected) {
            return false;
        }
        expected = updater->GetToVersion();
    }
    cursor_ = 0;
    if (!SchemaTableExists("version", database)) {
        return true;
    }
    // When no updater starts from the stored version, the cursor runs to the end and nothing is
    // pending.
    while (cursor_ < updaters_.size()) {
        std::optional<unsigned> stored;
        const auto& updater = updaters_[cursor_];
        if (updater->ReadVersion(database, stored) && stored && *stored == updater->GetFromVersion()) {
            break;
        }
        ++cursor_;
    }
    return true;
}

bool VelkorDatabaseUpdaters::Finish() {
    cursor_ = updaters_.size();
    return true;
}

bool VelkorDatabaseUpdaters::HasNext() const {
    return cursor_ < updaters_.size();
}

std::shared_ptr<IUpdater> VelkorDatabaseUpdaters::Next() {
    if (cursor_ >= updaters_.size()) {
        return nullptr;
    }
    return updaters_[cursor_++];
}

std::optional<std::size_t> VelkorDatabaseUpdaters::CountPending(Database& database) {
    if (!Start(database)) {
        return std::nullopt;
    }
    // Stopping at index 5 of six updaters leaves one pending. Finish then moves the cursor to the
    // end, so counting in the middle of a run ends that run.
    const std::size_t pending = updaters_.size() - cursor_;
    Finish();
    return pending;
}

std::shared_ptr<IUpdater> VelkorDatabaseUpdaters::Latest() const {
    std::shared_ptr<IUpdater> latest;
    for (const auto& updater : updaters_) {
        if (!latest || updater->GetToVersion() > latest->GetToVersion()) {
            latest = updater;
        }
    }
    return latest;
}

bool VelkorDatabaseUpdaters::NeedsUpdate(Database& database) {
    const auto latest = Latest();
    return latest && latest->NeedsUpdate(database);
}

bool VelkorDatabaseUpdaters::WriteVersion(Database& database) {
    const auto latest = Latest();
    return latest && latest->WriteVersion(database);
}

}  // namespace velkor::core::database::sql
