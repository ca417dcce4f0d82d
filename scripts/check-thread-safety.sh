#!/usr/bin/env bash
# Compiles the libraries under src/ with clang's thread-safety analysis, its findings as errors, in
# a folder of its own (./build-threads by default). Nothing is linked into a program and nothing
# runs: the analysis happens while compiling, so unoptimised objects are enough. The compiler
# cache serves later runs. Exits non-zero on a lock contract broken or any compile error.
#
#   scripts/check-thread-safety.sh                   # all of src/
#   VELKOR_THREADS_BUILD_DIR=/tmp/t scripts/check-thread-safety.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_THREADS_BUILD_DIR:-$root/build-threads}"
jobs="${VELKOR_JOBS:-$(nproc)}"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_COMPILERCHECK=content

started=$(date +%s)
# Static libraries need no link order, so none of them waits for the Go relay library.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_RELEASE=-O0 -DCMAKE_CXX_FLAGS_RELEASE=-O0 \
  "-DCMAKE_CXX_FLAGS=-Wthread-safety -Werror=thread-safety" \
  -DCMAKE_OPTIMIZE_DEPENDENCIES=ON -DVELKOR_BUILD_TESTS=OFF -DVELKOR_BUILD_BENCH=OFF >/dev/null
mapfile -t libraries < <(cmake --build "$build" -- -t targets all | sed -n 's/^\(src\/[^:]*\.a\): .*/\1/p')
if ((${#libraries[@]} == 0)); then
  echo "check-thread-safety: no library found to compile" >&2
  exit 1
fi
# -k 0: every finding of the run at once, not only those of the first library that has one.
cmake --build "$build" -j "$jobs" -- -k 0 "${libraries[@]}"
echo "thread-safety analysis: ${#libraries[@]} libraries clean in $(($(date +%s) - started)) s"
