#!/usr/bin/env bash
# Configures and builds the tree in ./build with Ninja and ccache.
# Arguments are CMake options: given, they (re)configure the folder; without them the folder is
# configured only when it is new. VELKOR_TARGET names the one target to build (default: all).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"

# A fresh clone in another folder reuses the compiler cache: paths are hashed relative to the
# source root and the build folder is left out of the hash.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_COMPILERCHECK=content

# Hardened unless the arguments say otherwise: a folder once configured without it (a benchmark of
# its cost) would otherwise keep building an unhardened program from its cache.
if [[ ! -f "$build/build.ninja" || $# -gt 0 ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKOR_HARDENING=ON "$@"
fi
jobs="${VELKOR_JOBS:-$(nproc)}"
cmake --build "$build" -j "$jobs" ${VELKOR_TARGET:+--target "$VELKOR_TARGET"}
