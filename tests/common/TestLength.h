#pragma once

// Tests whose length is a count (kill points of a file operation, rounds of kills) run a short
// sample by default, so that the whole suite stays quick enough to run on every change, and their
// full length when VELKOR_LONG_TESTS=1 is set, as before a release or after a change to what
// they cover. A test's own count variable, set to a positive number, wins over both.

#include <vector>

namespace velkor::test {

// Whether VELKOR_LONG_TESTS=1 asks for the long runs.
bool LongTestsAsked();

// The count variable `name` when it holds a positive number; otherwise `longCount` when long runs
// are asked for, else `shortCount`.
int TestCount(const char* name, int shortCount, int longCount);

// At most `limit` of the points 1..`points`, spread evenly and in order, the first and the last
// always among them (every point when `limit` covers them all).
std::vector<int> SpreadPoints(int points, int limit);

}  // namespace velkor::test
