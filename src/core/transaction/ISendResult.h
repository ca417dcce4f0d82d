#pragma once

#include <optional>
#include <string>

namespace velkor::core::transaction {

// The outcome of broadcasting a built transaction; shaped like IBuildResult.
class ISendResult {
public:
    virtual ~ISendResult() = default;
    // Whether the broadcast failed.
    virtual bool HasError() const = 0;
    // The failure's text; empty on success.
    virtual const std::string& GetError() const = 0;
    virtual void SetHasError(bool value) = 0;
    virtual void SetError(const std::string& text) = 0;
    // "send-txid" once the transaction id is known; no value for any other key.
    virtual std::optional<std::string> GetValue(const std::string& key) const = 0;
};

}  // namespace velkor::core::transaction
