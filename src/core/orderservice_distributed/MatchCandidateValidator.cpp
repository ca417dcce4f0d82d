#include "core/orderservice_distributed/MatchCandidateValidator.h"

#include "app/utils/DecimalUtils.h"
#include "core/coins/Coin.h"
#include "core/orders/IOrder.h"

#include <boost/math/special_functions/fpclassify.hpp>

#include <algorithm>

namespace velkor::orderservice_distributed {

using core::orders::OrderOperation;
using velkor::utils::DecimalEqual;
using velkor::utils::DecimalGreater;
using velkor::utils::DecimalLess;

MatchCandidateValidator::MatchCandidateValidator(const MatchCandidate& candidate,
                                                 core::currencies::CurrencyPairPtr pair)
    : candidate_(candidate), pair_(std::move(pair)) {}

bool MatchCandidateValidator::Validate() const {
    const auto& maker = candidate_.makerOrder;
    const auto& taker = candidate_.takerOrder;
    // The id becomes the swap's id, which names the Monero/BTC-like sweep's wallet files in the
    // wallet-rpc folder: 32 letters and digits, as the order book draws it, and nothing that could
    // name a path.
    if (!maker || !taker || !pair_ || candidate_.id.size() != 32 ||
        !std::all_of(candidate_.id.begin(), candidate_.id.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); })) {
        return false;
    }
    if (maker->GetAlphaAsset().coin_uid != taker->GetAlphaAsset().coin_uid ||
        maker->GetBetaAsset().coin_uid != taker->GetBetaAsset().coin_uid) {
        return false;
    }
    if (maker->GetOperation() == taker->GetOperation()) {
        return false;
    }
    if (maker->GetMaker().id == taker->GetMaker().id) {
        return false;
    }
    const auto pricePrecision = static_cast<uint32_t>(pair_->price_precision);
    const auto amountPrecision = static_cast<uint32_t>(pair_->amount_precision);
    if (maker->GetOperation() == OrderOperation::Buy) {
        if (DecimalLess(maker->GetPrice(), taker->GetPrice(), pricePrecision)) {
            return false;
        }
    } else if (maker->GetOperation() == OrderOperation::Sell) {
        if (DecimalGreater(maker->GetPrice(), taker->GetPrice(), pricePrecision)) {
            return false;
        }
    } else {
        return false;
    }
    // The comparisons below are false for NaN: an amount that is not a finite number never
    // trades.
    const float100_t& amount = candidate_.matchAmount;
    if (!boost::multiprecision::isfinite(amount) || !boost::multiprecision::isfinite(candidate_.matchPrice)) {
        return false;
    }
    // A match trades at the maker's price, whoever proposes it: a proposer's own price would let
    // it set what the maker's coins sell for.
    if (!DecimalEqual(candidate_.matchPrice, maker->GetPrice(), pricePrecision)) {
        return false;
    }
    if (DecimalEqual(amount, 0, amountPrecision) || amount < 0) {
        return false;
    }
    if (DecimalLess(amount, taker->GetAlphaAsset().lot_size, amountPrecision) ||
        DecimalLess(amount, maker->GetAlphaAsset().lot_size, amountPrecision)) {
        return false;
    }
    // A proposal computed before an earlier match reduced either order must not trade more
    // than is left: that would leave a negative remaining amount behind.
    if (DecimalGreater(amount, maker->GetAlphaAsset().current_amount, amountPrecision) ||
        DecimalGreater(amount, taker->GetAlphaAsset().current_amount, amountPrecision)) {
        return false;
    }
    return true;
}

}  // namespace velkor::orderservice_distributed
