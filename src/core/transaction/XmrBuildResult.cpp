/*
 * Stores a built Monero transfer or sweep piece by piece and answers text keys from the send
 * amounts, fee and fee coin. The wallet requests and answers are kept beside them and play no part
 * in those text answers.
 */
#include "core/transaction/XmrBuildResult.h"

#include "core/coins/Coin.h"

namespace velkor::core::transaction {

std::optional<std::string> XmrBuildResult::GetValue(const std::string& key) const {
    return AnswerSendValue(key, send_amount_, send_total_amount_, send_tx_fee_, send_tx_fee_coin_);
}

XmrBuildResult& XmrBuildResult::SetBuildParams(const std::shared_ptr<IBuildParams>& value) {
    build_params_ = value;
    return *this;
}

XmrBuildResult& XmrBuildResult::SetSendAmount(const Amount& value) {
    send_amount_ = value;
    return *this;
}

XmrBuildResult& XmrBuildResult::SetSendTotalAmount(const Amount& value) {
    send_total_amount_ = value;
    return *this;
}

XmrBuildResult& XmrBuildResult::SetSendTxFee(const Amount& value) {
    send_tx_fee_ = value;
    return *this;
}

// Passing null still marks the field as set; the shared key lookup then gives no uid.
XmrBuildResult& XmrBuildResult::SetSendTxFeeCoin(const std::shared_ptr<coins::Coin>& value) {
    send_tx_fee_coin_ = value;
    return *this;
}

// Takes an optional, unlike the amount setters, so an empty argument clears a request stored
// earlier.
XmrBuildResult& XmrBuildResult::SetTransferParams(const std::optional<monero::rpcserver::TransferParams>& value) {
    transfer_params_ = value;
    return *this;
}

XmrBuildResult& XmrBuildResult::SetTransferResponse(
    const std::optional<monero::rpcserver::TransferResponse>& value) {
    transfer_response_ = value;
    return *this;
}

// Leaves any stored transfer request and answer in place, since the setters do not make the two
// kinds exclusive.
XmrBuildResult& XmrBuildResult::SetSweepParams(const std::optional<monero::rpcserver::SweepAllParams>& value) {
    sweep_params_ = value;
    return *this;
}

XmrBuildResult& XmrBuildResult::SetSweepResponse(const std::optional<monero::rpcserver::SweepAllResponse>& value) {
    sweep_response_ = value;
    return *this;
}

}  // namespace velkor::core::transaction
