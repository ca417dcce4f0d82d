#pragma once

#include <chrono>

namespace velkor::orderservice_distributed {

// How long an own negotiation waits for the maker's answer, and after "queued" for its final
// notification.
struct NegotiationTimeouts {
    std::chrono::milliseconds answerWait = std::chrono::seconds(5);
    std::chrono::milliseconds notificationWait = std::chrono::seconds(15);
};

}  // namespace velkor::orderservice_distributed
