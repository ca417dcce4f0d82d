#!/usr/bin/env bash
# Configures (once) and builds the tree in ./build with Ninja and ccache.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"

# A fresh clone in another folder reuses the compiler cache: paths are hashed relative to the
# source root and the build folder is left out of the hash.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_COMPILERCHECK=content

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
fi
jobs="${VELKOR_JOBS:-$(nproc)}"
cmake --build "$build" -j "$jobs"
