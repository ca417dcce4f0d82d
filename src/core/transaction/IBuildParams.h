#pragma once

#include <optional>
#include <string>

namespace velkor::core::transaction {

// What to build: a type text ("send" for a plain payment) and, in each chain family's variant,
// that family's own fields, which the builders read directly after a type check.
class IBuildParams {
public:
    virtual ~IBuildParams() = default;
    // The kind of transaction to build.
    virtual const std::string& GetType() const = 0;
    // A value by key; no variant answers any key.
    virtual std::optional<std::string> GetValue(const std::string& key) const = 0;
};

}  // namespace velkor::core::transaction
