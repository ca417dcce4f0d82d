#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <cstdint>

namespace velkor::core::bitcoin::electrum {

// The height of the server's best chain, through "blockchain.headers.subscribe" (the one method
// that names the tip; the header notifications that follow are no script's and go unread).
class RequestTipHeightMessage : public ElectrumRequest<int64_t> {
public:
    RequestTipHeightMessage();

    // Settles with the height; a result without a whole non-negative height settles (2, "no tip height").
    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::bitcoin::electrum
