/*
 * Fills the build result field by field and answers text queries from its send amounts, fee and
 * fee coin. Each setter replaces its own field only, so related fields, such as the total and the
 * fee, are not checked against each other.
 */
#include "core/transaction/BtcBuildResult.h"

#include "core/coins/Coin.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/transaction/IBuildParams.h"

namespace velkor::core::transaction {

// The four send fields go in as optionals, set or not; the transactions and the other fields play
// no part in the answer.
std::optional<std::string> BtcBuildResult::GetValue(const std::string& key) const {
    return AnswerSendValue(key, send_amount_, send_total_amount_, send_tx_fee_, send_tx_fee_coin_);
}

// Only the pointer is copied: the parameters stay shared with the caller.
BtcBuildResult& BtcBuildResult::SetBuildParams(const std::shared_ptr<IBuildParams>& value) {
    build_params_ = value;
    return *this;
}

BtcBuildResult& BtcBuildResult::SetTransaction(const bitcoin::chain::Transaction& value) {
    transaction_ = value;
    return *this;
}

BtcBuildResult& BtcBuildResult::SetSignedTransaction(const bitcoin::chain::Transaction& value) {
    signed_transaction_ = value;
    return *this;
}

BtcBuildResult& BtcBuildResult::SetSendAmount(const Amount& value) {
    send_amount_ = value;
    return *this;
}

BtcBuildResult& BtcBuildResult::SetSendTotalAmount(const Amount& value) {
    send_total_amount_ = value;
    return *this;
}

BtcBuildResult& BtcBuildResult::SetSendTxFee(const Amount& value) {
    send_tx_fee_ = value;
    return *this;
}

// A null pointer still counts as set, since the optional then holds a null coin.
BtcBuildResult& BtcBuildResult::SetSendTxFeeCoin(const std::shared_ptr<coins::Coin>& value) {
    send_tx_fee_coin_ = value;
    return *this;
}

BtcBuildResult& BtcBuildResult::SetUtxos(const bitcoin::UtxoData& value) {
    utxos_ = value;
    return *this;
}

BtcBuildResult& BtcBuildResult::SetSignatures(const Signatures& value) {
    signatures_ = value;
    return *this;
}

// Copies the list but shares the guards, which live at least as long as this result holds them.
BtcBuildResult& BtcBuildResult::SetKeyDataGuards(const KeyGuards& value) {
    key_data_guards_ = value;
    return *this;
}

}  // namespace velkor::core::transaction
