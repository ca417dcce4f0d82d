#pragma once

// Shared pieces of the fuzz targets: the entry point's declaration, a property check that stops
// the process (so both the replay driver and libFuzzer report the input), lenient JSON parsing of
// raw bytes, and the Qt application with a private home for the targets whose decoders read files.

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

// Opens the entry point of the target `name` (its test is fuzz_<name>), taking the input as
// `data` and `size`. A fuzzing build links each target with libFuzzer, so it is
// LLVMFuzzerTestOneInput there. In the normal build one program replays every target, and each
// entry point has a name of its own that the program's list of targets (written by the build)
// calls; there each target file keeps its other names in a namespace of its own, as all of them
// share one batch. The replay program calls no LLVMFuzzerInitialize: a target sets up what it
// needs at its first input.
#ifdef VELKOR_FUZZ_REPLAY
#define VELKOR_FUZZ_TARGET(name) extern "C" int VelkorFuzzTestOneInput_##name(const uint8_t* data, size_t size)
#else
#define VELKOR_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#endif

#define FUZZ_CHECK(condition)                                     \
    do {                                                          \
        if (!(condition)) {                                       \
            ::velkor::fuzz::Fail(#condition, __FILE__, __LINE__); \
        }                                                         \
    } while (false)
