/*
 * Fills a built Ethereum transaction one field at a time and answers text keys by handing the four
 * send fields to the base's AnswerSendValue. The setters store what they get without comparing
 * fields, so whoever builds the result keeps the amounts, fee and transaction in agreement.
 */
#include "core/transaction/EthBuildResult.h"

#include "core/coins/Coin.h"
#include "core/hdwallet/KeyDataGuard.h"

namespace velkor::core::transaction {

std::optional<std::string> EthBuildResult::GetValue(const std::string& key) const {
    return AnswerSendValue(key, send_amount_, send_total_amount_, send_tx_fee_, send_tx_fee_coin_);
}

// Shares the parameters object instead of copying it, so later changes to it show through this
// result.
EthBuildResult& EthBuildResult::SetBuildParams(const std::shared_ptr<IBuildParams>& value) {
    build_params_ = value;
    return *this;
}

EthBuildResult& EthBuildResult::SetTransaction(const dev::eth::TransactionBase& value) {
    transaction_ = value;
    return *this;
}

EthBuildResult& EthBuildResult::SetSendAmount(const uint256_t& value) {
    send_amount_ = value;
    return *this;
}

EthBuildResult& EthBuildResult::SetSendTotalAmount(const uint256_t& value) {
    send_total_amount_ = value;
    return *this;
}

EthBuildResult& EthBuildResult::SetSendTxFee(const uint256_t& value) {
    send_tx_fee_ = value;
    return *this;
}

EthBuildResult& EthBuildResult::SetSendTxFeeCoin(const std::shared_ptr<coins::Coin>& value) {
    send_tx_fee_coin_ = value;
    return *this;
}

EthBuildResult& EthBuildResult::SetKeyDataGuard(const std::shared_ptr<hdwallet::KeyDataGuard>& value) {
    key_data_guard_ = value;
    return *this;
}

}  // namespace velkor::core::transaction
