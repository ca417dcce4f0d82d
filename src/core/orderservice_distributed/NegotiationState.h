#pragma once

#include <cstdint>

namespace velkor::orderservice_distributed {

// The states of both negotiation machines; Done is terminal.
enum class NegotiationState : uint8_t { Initial = 0, Pending = 1, Done = 2 };

inline const char* ToText(NegotiationState state) {
    switch (state) {
    case NegotiationState::Initial:
        return "initial";
    case NegotiationState::Pending:
        return "pending";
    case NegotiationState::Done:
        break;
    }
    return "done";
}

}  // namespace velkor::orderservice_distributed
