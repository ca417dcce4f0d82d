#!/usr/bin/env bash
# Installs what the build needs, builds the program (Release) and starts it.
# Only the program is built: the tests and benchmarks are test.sh's business.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# A build folder made here leaves the tests out, so it configures without their packages; one
# that test.sh made keeps them.
configure=()
if [[ ! -f "$build/build.ninja" ]]; then
  configure=(-DVELKOR_BUILD_TESTS=OFF -DVELKOR_BUILD_BENCH=OFF)
fi
VELKOR_TARGET=quorvex "$root/scripts/build.sh" "${configure[@]}"
exec "$build/bin/quorvex" "$@"
