#pragma once

#include <string>

namespace velkor::core::transaction {

// The error flag and text every build and send result holds, over the result's interface.
template <typename Interface>
class ResultError : public Interface {
public:
    bool HasError() const override { return has_error_; }
    const std::string& GetError() const override { return error_; }
    void SetHasError(bool value) override { has_error_ = value; }
    void SetError(const std::string& text) override { error_ = text; }

private:
    bool has_error_ = false;
    std::string error_;
};

}  // namespace velkor::core::transaction
