#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leak checking included) and UndefinedBehaviorSanitizer
# in a folder of its own and runs the whole test suite there. Any report fails the test that
# caused it: ASan and LSan end the process with an error status, and undefined behaviour is
# compiled not to recover. Not part of test.sh: the build and the run take several times as long.
#
#   scripts/sanitize.sh                          # build into ./build-asan, run every test
#   scripts/sanitize.sh -R Ethereum              # extra arguments go to ctest
#   VELKOR_BUILD_DIR=/tmp/asan VELKOR_JOBS=3 scripts/sanitize.sh -E '^WalletFiles\.'
#
# Exits non-zero when the build or any test fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export VELKOR_BUILD_DIR="${VELKOR_BUILD_DIR:-$root/build-asan}"
jobs="${VELKOR_JOBS:-$(nproc)}"

"$root/scripts/build-test-chains.sh" &
chains=$!
trap 'kill "$chains" 2>/dev/null || true' EXIT
# With debug information, so that a report names the file and line of each frame.
"$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKOR_BUILD_TESTS=ON -DVELKOR_SANITIZE=ON \
  -DVELKOR_BUILD_BENCH=OFF
wait "$chains"
trap - EXIT

# A test reads its sanitizer settings from these, child processes it starts included.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The few leaks that are not ours to free, each with its reason in the file.
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

cd "$VELKOR_BUILD_DIR"
# Instrumented code runs several times slower: a sanitizer build gives each test four times its
# usual time (cmake/Velkor.cmake), and a test that still exceeds it is a finding of its own.
"$root/scripts/offline.sh" ctest --no-tests=error --output-on-failure -j "$jobs" --timeout 1800 "$@"
