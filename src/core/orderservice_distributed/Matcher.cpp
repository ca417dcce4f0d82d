/*
 * Walks the counter orders once, giving each as much of the own order's remaining amount as whole
 * lots allow, and collects the candidates that pass validation. The listener gets them as one
 * batch after the walk, so it sees all crossings of the own order together.
 */
#include "core/orderservice_distributed/Matcher.h"

#include "app/utils/DecimalUtils.h"
#include "core/coins/Coin.h"
#include "core/orderservice_distributed/MatchCandidateValidator.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderId.h"

namespace velkor::orderservice_distributed {

namespace {
// Whole lots of `lot` in `amount`, times `lot`. The small lift keeps a quotient that should be
// whole but comes out a hair below it in 100-digit arithmetic (0.9 / 0.3) from losing a lot.
float100_t WholeLots(const float100_t& amount, const float100_t& lot) {
    static const float100_t kLift("1e-20");
    // Rounds down: 1.25 in lots of 0.5 is 2.5, cut to 2 lots, so 1.0. An amount below one lot
    // gives 0.
    const float100_t lots = boost::multiprecision::trunc(float100_t(amount / lot) + kLift);
    return float100_t(lots * lot);
}
}  // namespace

Matcher::Matcher(core::currencies::CurrencyPairsPtr currencyPairs) : currencyPairs_(std::move(currencyPairs)) {}

void Matcher::Match(const core::orders::OrderPtr& ownOrder, const core::orders::Orders& counterOrders) {
    if (!ownOrder || counterOrders.empty() || !currencyPairs_) {
        return;
    }
    const auto pair =
        currencyPairs_->Find(ownOrder->GetAlphaAsset().coin_uid, ownOrder->GetBetaAsset().coin_uid);
    if (!pair) {
        return;
    }
    float100_t remaining = ownOrder->GetAlphaAsset().current_amount;
    std::vector<MatchCandidate> candidates;
    for (const core::orders::OrderPtr& counter : counterOrders) {
        if (!counter) {
            continue;
        }
        // Each side's amount is cut to the other side's lot size, and the smaller result is
        // matched. With 10 remaining and a counter lot of 3 the own side offers 9; a counter
        // amount of 7 with an own lot of 2 offers 6, so 6 is matched and 4 remains.
        const float100_t ownLots = WholeLots(remaining, counter->GetAlphaAsset().lot_size);
        const float100_t counterLots =
            WholeLots(counter->GetAlphaAsset().current_amount, ownOrder->GetAlphaAsset().lot_size);
        MatchCandidate candidate;
        candidate.id = core::orders::GenerateOrderId(32);
        candidate.makerOrder = counter;
        candidate.takerOrder = ownOrder;
        candidate.matchAmount = counterLots < ownLots ? counterLots : ownLots;
        candidate.matchPrice = counter->GetPrice();
        // A rejected candidate takes nothing from the remaining amount, so the next counter order
        // is tried with all of it.
        if (!MatchCandidateValidator(candidate, pair).Validate()) {
            continue;
        }
        remaining -= candidate.matchAmount;
        candidates.push_back(std::move(candidate));
        if (velkor::utils::DecimalLessOrEqual(remaining, 0, static_cast<uint32_t>(pair->amount_precision))) {
            break;
        }
    }
    if (!candidates.empty() && GetListener() != nullptr) {
        GetListener()->OnMatchCandidatesCreated(std::move(candidates));
    }
}

}  // namespace velkor::orderservice_distributed
