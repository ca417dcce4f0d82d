#pragma once

#include "core/transaction/SendResult.h"

#include <memory>
#include <optional>
#include <string>

namespace velkor::core::transaction {

class IBuildResult;

// A broadcast Ethereum-chain transaction: the build result it sent, the hash the node returned and
// the raw hex that went out. Setters return the result for chaining.
class EthSendResult : public SendResult {
public:
    std::optional<std::string> GetValue(const std::string& key) const override {
        return key == "send-txid" ? txid_ : std::nullopt;
    }

    EthSendResult& SetBuildResult(const std::shared_ptr<IBuildResult>& value) {
        build_result_ = value;
        return *this;
    }
    EthSendResult& SetTxid(const std::string& value) {
        txid_ = value;
        return *this;
    }
    EthSendResult& SetRawTransaction(const std::string& value) {
        raw_transaction_ = value;
        return *this;
    }

    const std::shared_ptr<IBuildResult>& GetBuildResult() const { return build_result_; }
    const std::optional<std::string>& GetTxid() const { return txid_; }
    const std::optional<std::string>& GetRawTransaction() const { return raw_transaction_; }

private:
    std::shared_ptr<IBuildResult> build_result_;
    std::optional<std::string> txid_;
    std::optional<std::string> raw_transaction_;
};

}  // namespace velkor::core::transaction
