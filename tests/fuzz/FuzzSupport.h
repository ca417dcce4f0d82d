#pragma once

// Shared pieces of the fuzz targets: a property check that stops the process (so both the
// replay driver and libFuzzer report the input), lenient JSON parsing of raw bytes, and the Qt
// application with a private home for the targets whose decoders read files.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velkor::fuzz {

// Prints the failed property with its place and aborts.
[[noreturn]] void Fail(const char* property, const char* file, int line);

// The bytes parsed as JSON (comments allowed), or nothing when they are not JSON.
std::optional<nlohmann::json> ParseJson(const uint8_t* data, size_t size);

// The first `size` bytes as a string.
std::string ToText(const uint8_t* data, size_t size);

// Turns off the protobuf library's log lines (one per refused message with text that is not
// UTF-8), once per process.
void SilenceProtobufLogs();

// Points HOME and the XDG folders at a private folder and makes the Qt application, once per
// process. Files written by a target stay inside that folder, which goes at exit.
void UseQtWithPrivateHome();

}  // namespace velkor::fuzz

#define FUZZ_CHECK(condition)                                     \
    do {                                                          \
        if (!(condition)) {                                       \
            ::velkor::fuzz::Fail(#condition, __FILE__, __LINE__); \
        }                                                         \
    } while (false)
