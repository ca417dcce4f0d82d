#pragma once

#include "core/transaction/SendResult.h"

#include <memory>
#include <optional>
#include <string>

namespace velkor::core::transaction {

class IBuildResult;

// A broadcast BTC-like transaction: the build result that was sent, the id the server returned
// and the hex that went out. Setters copy and return the result for chaining.
class BtcSendResult : public SendResult {
public:
    // "send-txid" once the id is set; nothing else.
    std::optional<std::string> GetValue(const std::string& key) const override;

    BtcSendResult& SetBuildResult(const std::shared_ptr<IBuildResult>& value);
    BtcSendResult& SetTxid(const std::string& value);
    BtcSendResult& SetRawTransaction(const std::string& value);

    const std::shared_ptr<IBuildResult>& GetBuildResult() const { return build_result_; }
    const std::optional<std::string>& GetTxid() const { return txid_; }
    const std::optional<std::string>& GetRawTransaction() const { return raw_transaction_; }

private:
    std::shared_ptr<IBuildResult> build_result_;
    std::optional<std::string> txid_;
    std::optional<std::string> raw_transaction_;
};

}  // namespace velkor::core::transaction
