/*
 * Stores what is known after a send and answers the one key "send-txid" from it.
 */
#include "core/transaction/BtcSendResult.h"

#include "core/transaction/IBuildResult.h"

namespace velkor::core::transaction {

std::optional<std::string> BtcSendResult::GetValue(const std::string& key) const {
    if (key == "send-txid") {
        // Before SetTxid this is an empty optional, which a caller cannot tell from the answer to
        // an unknown key.
        return txid_;
    }
    return std::nullopt;
}

BtcSendResult& BtcSendResult::SetBuildResult(const std::shared_ptr<IBuildResult>& value) {
    build_result_ = value;
    return *this;
}

BtcSendResult& BtcSendResult::SetTxid(const std::string& value) {
    txid_ = value;
    return *this;
}

BtcSendResult& BtcSendResult::SetRawTransaction(const std::string& value) {
    raw_transaction_ = value;
    return *this;
}

}  // namespace velkor::core::transaction
