#!/usr/bin/env bash
# Checks the lock contracts of the libraries under src/ with clang's thread-safety analysis, its
# findings as errors, in a folder of its own (./build-threads by default). The analysis runs while
# clang reads a file, so each file is only read and checked (-fsyntax-only): no code is generated,
# nothing is archived, linked or run. Files that cannot see a lock annotation (no quoted include
# path from them reaches app/utils/ThreadSafety.h) are not asked for, as no lock contract applies
# to them; the build still reads those of the libraries whose code generation (moc) a selected
# library waits for, the same way. Exits non-zero on a lock contract broken or any compile error.
#
#   scripts/check-thread-safety.sh                   # all of src/
#   VELKOR_THREADS_BUILD_DIR=/tmp/t scripts/check-thread-safety.sh
#   VELKOR_THREADS_ALL=1 scripts/check-thread-safety.sh   # every file, annotation or not
set -euo pipefail

# Called by the build in place of the compiler: checks the file and leaves an empty object behind,
# so the build counts it done and checks it again only when it or a header it reads changes.
if [[ ${1:-} == --check-one ]]; then
  shift
  object=""
  args=("$@")
  for ((i = 0; i < ${#args[@]}; i++)); do
    if [[ ${args[i]} == -o ]]; then
      object=${args[i + 1]}
    fi
  done
  "$@" -fsyntax-only
  [[ -z $object ]] || : >"$object"
  exit 0
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_THREADS_BUILD_DIR:-$root/build-threads}"
jobs="${VELKOR_JOBS:-$(nproc)}"
self="$root/scripts/check-thread-safety.sh"

started=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_RELEASE=-O0 -DCMAKE_CXX_FLAGS_RELEASE=-O0 \
  "-DCMAKE_CXX_FLAGS=-Wthread-safety -Werror=thread-safety" \
  "-DCMAKE_CXX_COMPILER_LAUNCHER=$self;--check-one" \
  -DCMAKE_OPTIMIZE_DEPENDENCIES=ON -DVELKOR_BUILD_TESTS=OFF -DVELKOR_BUILD_BENCH=OFF >/dev/null

# The C++ objects of the libraries under src/ (a unity batch stands for the files it holds).
mapfile -t libraries < <(cmake --build "$build" -- -t targets all | sed -n 's/^src\/.*\/lib\([^/]*\)\.a: .*/\1/p')
if ((${#libraries[@]} == 0)); then
  echo "check-thread-safety: no library found to check" >&2
  exit 1
fi
pattern="/CMakeFiles/($(IFS='|'; echo "${libraries[*]}"))\\.dir/"
mapfile -t objects < <(cmake --build "$build" -- -t targets all |
  sed -n 's/^\(src\/[^:]*\.o\): CXX_COMPILER.*/\1/p' | grep -E "$pattern")

# Keeps the objects whose file, or a file of whose unity batch, reaches the annotations through
# quoted includes (beside the including file first, then below src/ and the generated headers).
if [[ ${VELKOR_THREADS_ALL:-0} != 1 ]]; then
  cmake "-DROOT=$root" "-DBUILD=$build" -DMARKER=app/utils/ThreadSafety.h "-DOBJECTS=${objects[*]}" \
    "-DOUTPUT=$build/thread-safety-objects.txt" -P "$root/cmake/ReachingObjects.cmake"
  mapfile -t objects <"$build/thread-safety-objects.txt"
fi
if ((${#objects[@]} == 0)); then
  echo "check-thread-safety: no file to check" >&2
  exit 1
fi
# -k 0: every finding of the run at once, not only those of the first file that has one.
cmake --build "$build" -j "$jobs" -- -k 0 "${objects[@]}"
echo "thread-safety analysis: ${#objects[@]} files of ${#libraries[@]} libraries clean in $(($(date +%s) - started)) s"
