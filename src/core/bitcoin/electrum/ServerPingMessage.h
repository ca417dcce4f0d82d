#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <functional>

namespace velkor::core::bitcoin::electrum {

// "server.ping": proof that the server still answers. Any reply counts, an error reply included
// (the server read the request and answered it); the message settles with true, or with the
// error, and then calls `onAnswer` on the thread that read the reply. Nobody waits on it.
class ServerPingMessage : public ElectrumRequest<bool> {
public:
    explicit ServerPingMessage(std::function<void()> onAnswer);

    void ParseResult(const nlohmann::json& reply) override;

private:
    std::function<void()> on_answer_;
};

}  // namespace velkor::core::bitcoin::electrum
