/*
 * Carries one built transaction from the code that builds it to the code that reads it. The
 * builder chains setters, and readers either ask for text by key or use the typed getters. Fields
 * start out absent and are set independently, so a result may be partly filled.
 */
#pragma once

#include "core/ethereum/aleth/TransactionBase.h"
#include "core/transaction/BuildResult.h"

#include <memory>
#include <optional>

namespace velkor::core::coins {
// The pointers need only this declaration; code that reads the coin's fields must include its full
// definition.
struct Coin;
}
namespace velkor::core::hdwallet {
class KeyDataGuard;
}

namespace velkor::core::transaction {

class IBuildParams;

// A built Ethereum-chain transaction: the signed legacy transaction with its amounts in the sent
// asset's smallest units and its fee in wei. Setters return the result for chaining.
class EthBuildResult : public BuildResult {
public:
    using uint256_t = boost::multiprecision::uint256_t;

    std::optional<std::string> GetValue(const std::string& key) const override;

    EthBuildResult& SetBuildParams(const std::shared_ptr<IBuildParams>& value);
    EthBuildResult& SetTransaction(const dev::eth::TransactionBase& value);
    EthBuildResult& SetSendAmount(const uint256_t& value);
    EthBuildResult& SetSendTotalAmount(const uint256_t& value);
    EthBuildResult& SetSendTxFee(const uint256_t& value);
    EthBuildResult& SetSendTxFeeCoin(const std::shared_ptr<coins::Coin>& value);
    EthBuildResult& SetKeyDataGuard(const std::shared_ptr<hdwallet::KeyDataGuard>& value);

    // The getters return references into this object, so they must not outlive it.
    const std::shared_ptr<IBuildParams>& GetBuildParams() const { return build_params_; }
    const std::optional<dev::eth::TransactionBase>& GetTransaction() const { return transaction_; }
    const std::optional<uint256_t>& GetSendAmount() const { return send_amount_; }
    const std::optional<uint256_t>& GetSendTotalAmount() const { return send_total_amount_; }
    const std::optional<uint256_t>& GetSendTxFee() const { return send_tx_fee_; }
    // Absence has two forms here: an empty optional if never set, or a set optional holding a null
    // pointer.
    const std::optional<std::shared_ptr<coins::Coin>>& GetSendTxFeeCoin() const { return send_tx_fee_coin_; }
    const std::optional<std::shared_ptr<hdwallet::KeyDataGuard>>& GetKeyDataGuard() const { return key_data_guard_; }

private:
    // Null until set, unlike the optional fields below.
    std::shared_ptr<IBuildParams> build_params_;
    std::optional<dev::eth::TransactionBase> transaction_;
    std::optional<uint256_t> send_amount_;
    std::optional<uint256_t> send_total_amount_;
    std::optional<uint256_t> send_tx_fee_;
    std::optional<std::shared_ptr<coins::Coin>> send_tx_fee_coin_;
    // Shares ownership, so the guard stays alive at least as long as this result holds it.
    std::optional<std::shared_ptr<hdwallet::KeyDataGuard>> key_data_guard_;
};

}  // namespace velkor::core::transaction
