#pragma once

#include "core/transaction/SendResult.h"

#include <memory>
#include <optional>
#include <string>

namespace velkor::core::transaction {

class IBuildResult;

// A published Monero transfer or sweep: the build result it repeated and the id of the (first)
// transaction the wallet relayed. Setters return the result for chaining.
class XmrSendResult : public SendResult {
public:
    std::optional<std::string> GetValue(const std::string& key) const override {
        return key == "send-txid" ? txid_ : std::nullopt;
    }

    XmrSendResult& SetBuildResult(const std::shared_ptr<IBuildResult>& value) {
        build_result_ = value;
        return *this;
    }
    XmrSendResult& SetTxid(const std::string& value) {
        txid_ = value;
        return *this;
    }

    const std::shared_ptr<IBuildResult>& GetBuildResult() const { return build_result_; }
    const std::optional<std::string>& GetTxid() const { return txid_; }

private:
    std::shared_ptr<IBuildResult> build_result_;
    std::optional<std::string> txid_;
};

}  // namespace velkor::core::transaction
