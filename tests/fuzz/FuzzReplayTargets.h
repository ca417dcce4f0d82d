#pragma once

// The targets the replay program holds, listed by the build (FuzzReplayTargets.cpp in the build
// folder): each one's name, its entry point, and what the driver does without arguments: the
// folder of its seed inputs and how many mutations of each seed it runs.

#include <cstddef>
#include <cstdint>
#include <span>

namespace velkor::fuzz {

struct ReplayTarget {
    const char* name;
    int (*test_one_input)(const uint8_t* data, size_t size);
    const char* corpus_dir;
    long replay_runs;
};

std::span<const ReplayTarget> ReplayTargets();

}  // namespace velkor::fuzz
