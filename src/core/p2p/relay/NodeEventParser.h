#pragma once

// Reads the node library's event texts: {"type":"message","event":{"wakuMessage":{...}}} and
// {"type":"conStatus","event":{"peerId":...,"connected":...}}.

#include "core/p2p/relay/WakuNodeEvent.h"

#include <optional>
#include <string>

struct NodeEventParser {
    // The event; nothing for an event of another type (its type then goes to `unsupportedType`).
    // Throws std::exception for text that is not such an event.
    static std::optional<WakuNodeEvent> Parse(const std::string& text, std::string* unsupportedType);
};
