#!/usr/bin/env bash
# Builds test programs with ThreadSanitizer in a folder of its own and runs their tests there.
# A whole tree under ThreadSanitizer takes long to build, so only the named test programs (and
# the libraries they need) are built; by default the ones where the relay's delivery thread meets
# the order service, the swap processor and the gateways. Any race report fails the test that
# caused it (the process ends with status 66), and every report is kept in the test's output.
#
#   scripts/tsan.sh                                        # the default programs and their tests
#   VELKOR_TSAN_TARGETS="test_swap_relay" scripts/tsan.sh -R SwapRelay
#   VELKOR_BUILD_DIR=/tmp/tsan VELKOR_JOBS=2 scripts/tsan.sh -R OrderService
#
# Extra arguments go to ctest; without them the tests of the default programs run. Not part of
# test.sh; it cannot share a folder with scripts/sanitize.sh (the two sanitizers exclude each
# other). Code that is not built with it (Qt, the Go relay library) is not watched: a report whose
# every frame of one side is in such code is a matter for that library, not ours. What it can judge,
# and why the whole-program tests are not in the default set: tests/sanitizers/tsan-policy.md.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build-tsan}"
jobs="${VELKOR_JOBS:-$(nproc)}"
targets="${VELKOR_TSAN_TARGETS:-test_order_service test_swap_processor test_relay_network test_orderbook_network}"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_COMPILERCHECK=content
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELKOR_BUILD_TESTS=ON -DVELKOR_TSAN=ON -DVELKOR_BUILD_BENCH=OFF
fi
# shellcheck disable=SC2086 # one target per word
cmake --build "$build" -j "$jobs" $(printf -- '--target %s ' $targets)

# A test reads these, child processes it starts included. history_size keeps the earlier access of
# a report on the slower relay tests. The relay library's Go runtime has threads running before
# any test starts, so every process a test starts (the relay's node program, a wallet copy) is
# forked from a threaded process: die_after_fork=0 lets the child go on to its exec.
# What the libraries that are not instrumented do inside themselves is listed, each with its reason,
# in tests/sanitizers/tsan.supp.
export TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:history_size=4:die_after_fork=0:suppressions=$root/tests/sanitizers/tsan.supp"
export QT_QPA_PLATFORM=offscreen

cd "$build"
if [[ $# -eq 0 ]]; then
  set -- -R '^(OrderService|SwapProcessorTest|RelayGateway|RelayNetwork|OrderBookNetwork)\.'
fi
"$root/scripts/offline.sh" ctest --no-tests=error --output-on-failure -j "$jobs" --timeout 1800 "$@"
