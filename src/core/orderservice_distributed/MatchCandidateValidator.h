#pragma once

#include "core/currencies/CurrencyPair.h"
#include "core/orderservice_distributed/MatchCandidate.h"

namespace velkor::orderservice_distributed {

// The one rule both nodes of a match judge a candidate by.
class MatchCandidateValidator {
public:
    MatchCandidateValidator(const MatchCandidate& candidate, core::currencies::CurrencyPairPtr pair);

    // True when the candidate may be traded: a 32-character id, two orders of the pair from
    // different makers on opposite sides whose prices cross, a match price equal to the maker's
    // price at the pair's price precision, and an amount of at least one lot of each side that
    // neither order's remaining amount falls short of.
    bool Validate() const;

private:
    const MatchCandidate& candidate_;
    core::currencies::CurrencyPairPtr pair_;
};

}  // namespace velkor::orderservice_distributed
