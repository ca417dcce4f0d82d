#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"
#include "core/network/service/NetworkMismatch.h"

#include <functional>
#include <optional>
#include <string>

namespace velkor::core::bitcoin::electrum {

// "blockchain.block.header" of height 0: the genesis block, which names the chain a server
// serves. Settles with the block's hash as block explorers write it (hex, last byte first),
// computed here from the 80 header bytes rather than taken from the server's word; anything but 80
// bytes of hex settles (2, "malformed genesis header"). `onAnswer`, when given, is called with the
// hash (empty on an error) once the message settles, on the thread that read the answer.
class GenesisHeaderMessage : public ElectrumRequest<std::string> {
public:
    explicit GenesisHeaderMessage(std::function<void(const std::string&)> onAnswer = {});

    void ParseResult(const nlohmann::json& reply) override;

    // Whether a server of genesis `hash` serves the network of the "bitcoin" or "orvelle" server
    // section on the main (`testnet` false) or the test network; the networks expected and found
    // when it does not. A main network Bitcoin account takes Bitcoin's main network and a private
    // regtest chain; a test network one any chain but the main network; an Orvelle account any
    // chain but Bitcoin's public networks (Orvelle's own are not known here).
    static std::optional<network::NetworkMismatch> CheckNetwork(const std::string& serverName, bool testnet,
                                                                const std::string& hash);

private:
    std::function<void(const std::string&)> on_answer_;
};

}  // namespace velkor::core::bitcoin::electrum
