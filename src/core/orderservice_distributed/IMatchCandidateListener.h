#pragma once

#include "core/orderservice_distributed/MatchCandidate.h"

#include <vector>

namespace velkor::orderservice_distributed {

class IMatchCandidateListener {
public:
    virtual ~IMatchCandidateListener() = default;
    // The candidates of one own order (never empty), best counter price first.
    virtual void OnMatchCandidatesCreated(std::vector<MatchCandidate> candidates) = 0;
};

}  // namespace velkor::orderservice_distributed
