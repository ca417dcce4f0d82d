#pragma once

#include <cstddef>
#include <memory>
#include <optional>

namespace velkor::core::database::sql {

class Database;
class IUpdater;

// The chain of version updaters of one create-or-update run, unique by To version, with a cursor.
class IUpdaters {
public:
    virtual ~IUpdaters() = default;

    // Appends the updater; false when one with the same To version is present.
    virtual bool AddUpdater(std::shared_ptr<IUpdater> updater) = 0;
    // Removes the updater of that To version; false when absent.
    virtual bool RemoveUpdater(unsigned toVersion) = 0;
    // The updater of that To version, if any.
    virtual std::optional<std::shared_ptr<IUpdater>> GetUpdater(unsigned toVersion) const = 0;
    // Checks the chain (starts at 1, no gaps) and puts the cursor on the first updater to run for
    // the stored version; false when the chain is broken.
    virtual bool Start(Database& database) = 0;
    // Puts the cursor at the end; always true.
    virtual bool Finish() = 0;
    // True while the cursor is before the end.
    virtual bool HasNext() const = 0;
    // The updater at the cursor; the cursor moves on by one.
    virtual std::shared_ptr<IUpdater> Next() = 0;
    // The number of updaters still to run; nothing when Start fails.
    virtual std::optional<std::size_t> CountPending(Database& database) = 0;
    // The latest updater's NeedsUpdate; false when there is none.
    virtual bool NeedsUpdate(Database& database) = 0;
    // The latest updater's WriteVersion; false when there is none.
    virtual bool WriteVersion(Database& database) = 0;
};

}  // namespace velkor::core::database::sql
