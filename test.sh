#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs the whole test suite.
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps.sh" --tests
"$root/scripts/build.sh"
build="${VELKOR_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "${VELKOR_JOBS:-$(nproc)}" --timeout 600
