#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs the whole test suite.
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps.sh" --tests
# Tests and benchmarks on, whatever an earlier run.sh configured the folder with.
"$root/scripts/build.sh" -DVELKOR_BUILD_TESTS=ON -DVELKOR_BUILD_BENCH=ON
"$root/scripts/build-test-chains.sh"
build="${VELKOR_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# The suite starts local nodes; it runs where only loopback exists, so none of them can reach
# (or be reached from) another machine.
"$root/scripts/offline.sh" ctest --no-tests=error --output-on-failure -j "${VELKOR_JOBS:-$(nproc)}" --timeout 600
