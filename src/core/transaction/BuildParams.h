#pragma once

#include "core/transaction/IBuildParams.h"

#include <string>

namespace velkor::core::transaction {

// The common base of the variants: the type text given at construction.
class BuildParams : public IBuildParams {
public:
    explicit BuildParams(std::string type) : type_(std::move(type)) {}
    const std::string& GetType() const override { return type_; }
    std::optional<std::string> GetValue(const std::string&) const override { return std::nullopt; }

private:
    std::string type_;
};

}  // namespace velkor::core::transaction
