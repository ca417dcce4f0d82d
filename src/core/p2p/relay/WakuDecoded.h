#pragma once

#include <string>

// A relay message payload as decryption gives it.
struct WakuDecoded {
    // Base64 of the decrypted payload.
    std::string data;
    // The relay address (uncompressed public key, lower-case hex) whose key signed the message;
    // empty when the message carries no valid signature.
    std::string signer;
};
