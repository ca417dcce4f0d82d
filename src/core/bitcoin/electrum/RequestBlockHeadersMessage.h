#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velkor::core::bitcoin::electrum {

// One block header as it goes on the wire.
using BlockHeaderBytes = std::array<uint8_t, 80>;

// The time field of a header (Unix seconds).
int64_t HeaderTime(const BlockHeaderBytes& header);
// The block's hash in display order, lower case, as servers name blocks.
std::string HeaderHashHex(const BlockHeaderBytes& header);

// "blockchain.block.headers" from a height for a count of blocks: the headers the server sent, in
// chain order (fewer than asked near the tip), as one "hex" text (protocol 1.4) or a "headers" list
// (1.6). A reply that is not whole 80-byte headers, holds another number of them than its "count",
// or more than were asked, settles (2, "malformed block headers").
class RequestBlockHeadersMessage : public ElectrumRequest<std::vector<BlockHeaderBytes>> {
public:
    RequestBlockHeadersMessage(int64_t startHeight, int64_t count);

    void ParseResult(const nlohmann::json& reply) override;

private:
    int64_t count_;
};

}  // namespace velkor::core::bitcoin::electrum
