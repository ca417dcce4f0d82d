/*
 * Declares an ordered list of database updaters that is also its own iterator: Start places the
 * cursor, HasNext and Next advance through the list, and Finish or CountPending leaves it at the
 * end.
 */
#pragma once

#include "core/database/sql/IUpdaters.h"

#include <vector>

namespace velkor::core::database::sql {

class ICreators;

// The updaters V1 to V6 in chain order, each given the run's creators container.
class VelkorDatabaseUpdaters : public IUpdaters {
public:
    explicit VelkorDatabaseUpdaters(ICreators* creators);

    bool AddUpdater(std::shared_ptr<IUpdater> updater) override;
    bool RemoveUpdater(unsigned toVersion) override;
    std::optional<std::shared_ptr<IUpdater>> GetUpdater(unsigned toVersion) const override;
    bool Start(Database& database) override;
    bool Finish() override;
    bool HasNext() const override;
    std::shared_ptr<IUpdater> Next() override;
    std::optional<std::size_t> CountPending(Database& database) override;
    bool NeedsUpdate(Database& database) override;
    bool WriteVersion(Database& database) override;

private:
    std::shared_ptr<IUpdater> Latest() const;

    std::vector<std::shared_ptr<IUpdater>> updaters_;
    // Index of the updater Next returns; equal to the list's size when none is left.
    std::size_t cursor_ = 0;
};

}  // namespace velkor::core::database::sql
