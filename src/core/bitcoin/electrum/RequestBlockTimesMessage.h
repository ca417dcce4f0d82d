#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <cstdint>
#include <vector>

namespace velkor::core::bitcoin::electrum {

// The time fields of `count` block headers from `startHeight` on, in height order, through
// "blockchain.block.headers". Fewer come back when the chain ends sooner.
class RequestBlockTimesMessage : public ElectrumRequest<std::vector<uint32_t>> {
public:
    RequestBlockTimesMessage(int64_t startHeight, int64_t count);

    // Settles with the times; a result whose "hex" is not whole 80-byte headers, or holds more
    // of them than its "count" says, settles (2, "unreadable block headers").
    void ParseResult(const nlohmann::json& reply) override;

private:
    int64_t count_;
};

}  // namespace velkor::core::bitcoin::electrum
