#pragma once

#include "core/monero/rpcserver/SweepAllParams.h"
#include "core/monero/rpcserver/SweepAllResponse.h"
#include "core/monero/rpcserver/PostRequest.h"

namespace velkor::core::monero::rpcserver {

// "sweep_all": sends every unlocked output of the account to one address (with do_not_relay only built, not published).
class SweepAllRequest : public PostRequest<SweepAllResponse> {
public:
    explicit SweepAllRequest(const SweepAllParams& params);
};

}  // namespace velkor::core::monero::rpcserver
