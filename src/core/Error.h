#pragma once

#include <cstdint>
#include <string>

namespace velkor::core {

// The error of a request message, thrown to the caller that waits for it. Local codes: 1 a result
// that could not be read (a deferred future), 2 a malformed or lost reply ("malformed json rpc
// answer", "Message expired", "reply too large", a record of the wrong shape), 3 "timeout" (also
// when the wallet stops), 4 an empty answer; any other code is the server's own.
struct Error {
    int32_t code = 0;
    std::string message;

    bool operator==(const Error& other) const = default;
};

}  // namespace velkor::core
