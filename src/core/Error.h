#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace velkor::core {

// The error of a request message, thrown to the caller that waits for it. Local codes: 1 a result
// that could not be read (a deferred future), 2 a malformed or lost reply ("malformed json rpc
// answer", "Message expired", "reply too large", a record of the wrong shape), 3 "timeout" (also
// when the wallet stops), 4 an empty answer; any other code is the server's own.
//
// It is a standard exception whose what() is the message, so that every `catch (const
// std::exception&)` that stands for "this try failed, try again later" also takes a server's
// refusal or a time-out: before, it passed such handlers by and ended a swap step, a thread or the
// program. A handler that must tell a request's error from other faults catches this type first.
struct Error : std::exception {
    int32_t code = 0;
    std::string message;

    Error() = default;
    Error(int32_t code_, std::string message_) : code(code_), message(std::move(message_)) {}

    const char* what() const noexcept override { return message.c_str(); }

    bool operator==(const Error& other) const { return code == other.code && message == other.message; }
};

}  // namespace velkor::core
