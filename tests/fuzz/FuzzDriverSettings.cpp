/*
 * Turns two build-supplied macros into constants that other code links against.
 */
#include "FuzzDriverSettings.h"

const char* const kFuzzCorpusDir = VELKOR_FUZZ_CORPUS_DIR;
const long kFuzzReplayRuns = VELKOR_FUZZ_REPLAY_RUNS;
