/*
 * Declares a container that collects the outcome of a build step by step. Setters fill it in
 * whatever order the builder works, and the getters show which fields have been set, as nearly all
 * are optionals that start empty. No setter empties a field again. GetValue offers the send fields
 * by text key to callers that hold only the base type.
 */
#pragma once

#include "core/bitcoin/UtxoData.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/transaction/BuildResult.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velkor::core::hdwallet {
// A declaration is enough here because the guards are held through shared_ptr; code that uses a
// guard needs its full header.
class KeyDataGuard;
}

namespace velkor::core::transaction {

class IBuildParams;

// A built BTC-like transaction: the parameters it was built from, the transaction before and after
// signing, its amounts in smallest units, and what the builder holds for it (spent outputs,
// signatures, key guards). Setters copy their value and return the result for chaining.
class BtcBuildResult : public BuildResult {
public:
    using Amount = boost::multiprecision::uint256_t;
    using KeyGuards = std::vector<std::shared_ptr<hdwallet::KeyDataGuard>>;
    using Signatures = std::map<int64_t, bitcoin::chain::Bytes>;

    // Reads the fields at the time of the call, so an answer can change after a later setter.
    std::optional<std::string> GetValue(const std::string& key) const override;

    // Setters return the derived type, so a chain can go on with any other setter of this class.
    BtcBuildResult& SetBuildParams(const std::shared_ptr<IBuildParams>& value);
    BtcBuildResult& SetTransaction(const bitcoin::chain::Transaction& value);
    BtcBuildResult& SetSignedTransaction(const bitcoin::chain::Transaction& value);
    BtcBuildResult& SetSendAmount(const Amount& value);
    BtcBuildResult& SetSendTotalAmount(const Amount& value);
    BtcBuildResult& SetSendTxFee(const Amount& value);
    BtcBuildResult& SetSendTxFeeCoin(const std::shared_ptr<coins::Coin>& value);
    BtcBuildResult& SetUtxos(const bitcoin::UtxoData& value);
    BtcBuildResult& SetSignatures(const Signatures& value);
    BtcBuildResult& SetKeyDataGuards(const KeyGuards& value);

    // Getters return references into this result: they must not outlive it, and a later setter
    // changes the value behind them.
    const std::shared_ptr<IBuildParams>& GetBuildParams() const { return build_params_; }
    const std::optional<bitcoin::chain::Transaction>& GetTransaction() const { return transaction_; }
    const std::optional<bitcoin::chain::Transaction>& GetSignedTransaction() const { return signed_transaction_; }
    const std::optional<Amount>& GetSendAmount() const { return send_amount_; }
    const std::optional<Amount>& GetSendTotalAmount() const { return send_total_amount_; }
    const std::optional<Amount>& GetSendTxFee() const { return send_tx_fee_; }
    // Has two empty forms, an unset optional and a set one holding null; check both before using
    // the coin.
    const std::optional<std::shared_ptr<coins::Coin>>& GetSendTxFeeCoin() const { return send_tx_fee_coin_; }
    const std::optional<bitcoin::UtxoData>& GetUtxos() const { return utxos_; }
    const std::optional<Signatures>& GetSignatures() const { return signatures_; }
    const std::optional<KeyGuards>& GetKeyDataGuards() const { return key_data_guards_; }

private:
    // The one field without an optional: null means that no parameters were set.
    std::shared_ptr<IBuildParams> build_params_;
    std::optional<bitcoin::chain::Transaction> transaction_;
    // Kept apart from transaction_, so setting one leaves the other as it was.
    std::optional<bitcoin::chain::Transaction> signed_transaction_;
    std::optional<Amount> send_amount_;
    std::optional<Amount> send_total_amount_;
    std::optional<Amount> send_tx_fee_;
    std::optional<std::shared_ptr<coins::Coin>> send_tx_fee_coin_;
    std::optional<bitcoin::UtxoData> utxos_;
    std::optional<Signatures> signatures_;
    // Copying the result shares these guards, so a guard is released only when its last holder is
    // gone.
    std::optional<KeyGuards> key_data_guards_;
};

}  // namespace velkor::core::transaction
