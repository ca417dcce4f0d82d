#pragma once

#include <chrono>
#include <string>

// One message received over the relay.
struct P2PMessage {
    // The bytes the sender handed to Broadcast or SendDirect, unchanged.
    std::string payload;
    // The sender's relay address: the key that signed the message.
    std::string sender;
    // True when it came to this node's own address, encrypted to its key, rather than on the
    // topic every node reads.
    bool direct = false;
    // When this node's relay took it in; unset when the relay does not tell. A message handed on
    // long after that may be past what its sender still waits for.
    std::chrono::steady_clock::time_point receivedAt{};
    // True when it came with the relay's history, replayed on a connection, rather than live: it
    // was sent while this node was not listening, perhaps long ago.
    bool replayed = false;
};
