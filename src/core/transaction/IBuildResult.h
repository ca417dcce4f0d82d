#pragma once

#include <optional>
#include <string>

namespace velkor::core::transaction {

// The outcome of building a transaction. Failures are held, never raised: the error flag and
// text come first, then a few values by text key, then (after a type check) the family's fields.
class IBuildResult {
public:
    virtual ~IBuildResult() = default;
    // Whether the build failed.
    virtual bool HasError() const = 0;
    // The failure's text; empty on success.
    virtual const std::string& GetError() const = 0;
    virtual void SetHasError(bool value) = 0;
    virtual void SetError(const std::string& text) = 0;
    // "send-amount", "send-total-amount", "send-tx-fee" (decimal smallest units) and
    // "send-tx-fee-coin-uid"; no value for another key or a field not set.
    virtual std::optional<std::string> GetValue(const std::string& key) const = 0;
};

}  // namespace velkor::core::transaction
