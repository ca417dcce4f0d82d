/*
 * Keeps the amounts of a built Monero transaction together with the wallet exchange that produced
 * them. A transfer and a sweep each have their own pair of request and answer, and each of the
 * four is a separate optional. Readers therefore test the optional they need before using it, and
 * text lookups by key work the same way for both kinds.
 */
#pragma once

#include "core/monero/rpcserver/SweepAllParams.h"
#include "core/monero/rpcserver/SweepAllResponse.h"
#include "core/monero/rpcserver/TransferParams.h"
#include "core/monero/rpcserver/TransferResponse.h"
#include "core/transaction/BuildResult.h"

#include <memory>
#include <optional>

namespace velkor::core::transaction {

class IBuildParams;

// A built, not yet published Monero transfer or sweep: the parameters it was built from, its
// amounts in atomic units, and the wallet-rpc request and answer, which the send repeats with
// relaying on. Setters return the result for chaining.
class XmrBuildResult : public BuildResult {
public:
    using Amount = boost::multiprecision::uint256_t;

    std::optional<std::string> GetValue(const std::string& key) const override;

    // The pointer is shared with the caller, while the amounts and wallet messages below are
    // stored as values of this object.
    XmrBuildResult& SetBuildParams(const std::shared_ptr<IBuildParams>& value);
    XmrBuildResult& SetSendAmount(const Amount& value);
    XmrBuildResult& SetSendTotalAmount(const Amount& value);
    XmrBuildResult& SetSendTxFee(const Amount& value);
    XmrBuildResult& SetSendTxFeeCoin(const std::shared_ptr<coins::Coin>& value);
    XmrBuildResult& SetTransferParams(const std::optional<monero::rpcserver::TransferParams>& value);
    XmrBuildResult& SetTransferResponse(const std::optional<monero::rpcserver::TransferResponse>& value);
    XmrBuildResult& SetSweepParams(const std::optional<monero::rpcserver::SweepAllParams>& value);
    XmrBuildResult& SetSweepResponse(const std::optional<monero::rpcserver::SweepAllResponse>& value);

    // Null when no parameters were set, so check it before reading them.
    const std::shared_ptr<IBuildParams>& GetBuildParams() const { return build_params_; }
    const std::optional<Amount>& GetSendAmount() const { return send_amount_; }
    const std::optional<Amount>& GetSendTotalAmount() const { return send_total_amount_; }
    const std::optional<Amount>& GetSendTxFee() const { return send_tx_fee_; }
    const std::optional<monero::rpcserver::TransferParams>& GetTransferParams() const { return transfer_params_; }
    // Returns a reference to the stored optional; a later SetTransferResponse changes what that
    // reference shows.
    const std::optional<monero::rpcserver::TransferResponse>& GetTransferResponse() const {
        return transfer_response_;
    }
    const std::optional<monero::rpcserver::SweepAllParams>& GetSweepParams() const { return sweep_params_; }
    const std::optional<monero::rpcserver::SweepAllResponse>& GetSweepResponse() const { return sweep_response_; }

private:
    std::shared_ptr<IBuildParams> build_params_;
    std::optional<Amount> send_amount_;
    std::optional<Amount> send_total_amount_;
    std::optional<Amount> send_tx_fee_;
    // Has no typed getter in this class; its uid is reached through GetValue with
    // "send-tx-fee-coin-uid".
    std::optional<std::shared_ptr<coins::Coin>> send_tx_fee_coin_;
    // Request and answer are set by separate calls, so one being present does not prove that the
    // other is.
    std::optional<monero::rpcserver::TransferParams> transfer_params_;
    std::optional<monero::rpcserver::TransferResponse> transfer_response_;
    std::optional<monero::rpcserver::SweepAllParams> sweep_params_;
    std::optional<monero::rpcserver::SweepAllResponse> sweep_response_;
};

}  // namespace velkor::core::transaction
