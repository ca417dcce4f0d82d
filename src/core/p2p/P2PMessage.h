#pragma once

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
};
