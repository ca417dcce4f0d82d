#pragma once

#include "core/orderservice_distributed/IP2pComSender.h"

#include <future>
#include <string>

namespace velkor::orderservice_distributed {

class IMatchConfirmationRequestListener {
public:
    virtual ~IMatchConfirmationRequestListener() = default;
    // A peer (the verified sender) asks to confirm the candidate. The listener owns the promise
    // and must fulfil it exactly once, with (candidate id, decision) or an exception.
    virtual void OnMatchConfirmationRequest(const std::string& senderAddress, const MatchCandidate& candidate,
                                            std::promise<MatchAnswer> result) = 0;
};

}  // namespace velkor::orderservice_distributed
