#!/usr/bin/env bash
# Checks the lock contracts of the code under src/ with clang's thread-safety analysis, its
# findings as errors. The analysis runs while clang reads a file, so each file is only read and
# checked (-fsyntax-only): no code is generated, nothing is archived, linked or run. Each merged
# batch is read as the main build folder (./build by default; configured here as scripts/build.sh
# does when new) compiles it, with its flags and the headers it generated (moc, forms, protocol
# buffers), which are made first if missing. Batches none of whose files can see a lock annotation
# (no quoted include path from them reaches app/utils/ThreadSafety.h) are not asked for, as no lock
# contract applies to them. A batch is read again only when a file or header it reads changed.
# Exits non-zero on a lock contract broken or any compile error.
#
#   scripts/check-thread-safety.sh                        # the batches that can see an annotation
#   VELKOR_THREADS_BUILD_DIR=/tmp/t scripts/check-thread-safety.sh   # its records (./build-threads)
#   VELKOR_THREADS_ALL=1 scripts/check-thread-safety.sh   # every batch, annotation or not
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
checks="${VELKOR_THREADS_BUILD_DIR:-$root/build-threads}"
jobs="${VELKOR_JOBS:-$(nproc)}"
compiler="${VELKOR_THREADS_COMPILER:-clang++}"
started=$(date +%s)

if [[ ! -f "$build/compile_commands.json" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
marker=app/utils/ThreadSafety.h
if [[ ${VELKOR_THREADS_ALL:-0} == 1 ]]; then
  marker=""
fi
# The GNU compiler's flags that clang does not know are left to warn, not to fail the check.
cmake "-DROOT=$root" "-DBUILD=$build" "-DOUT=$checks" "-DCOMPILER=$(command -v "$compiler")" \
  "-DMARKER=$marker" "-DFLAGS=-Wthread-safety -Werror=thread-safety -Wno-unknown-warning-option" \
  -P "$root/cmake/ThreadSafetyChecks.cmake"
count=$(<"$checks/count.txt")
if ((count == 0)); then
  echo "check-thread-safety: no file to check" >&2
  exit 1
fi

# The generated headers of the targets whose files are read (nothing to do after a full build).
mapfile -t targets <"$checks/targets.txt"
cmake --build "$build" -j "$jobs" -- "${targets[@]/#/cmake_object_order_depends_target_}" >/dev/null

# -k 0: every finding of the run at once, not only those of the first file that has one.
ninja -C "$checks" -j "$jobs" -k 0
echo "thread-safety analysis: $count translation units clean in $(($(date +%s) - started)) s"
