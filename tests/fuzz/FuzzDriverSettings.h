#pragma once

// What the replay driver does without arguments, set for each fuzz program by the build: the
// folder of its seed inputs and how many mutations of each seed it runs.
extern const char* const kFuzzCorpusDir;
extern const long kFuzzReplayRuns;
