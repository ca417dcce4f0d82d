#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs the whole test suite.
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps.sh" --tests
# The test chains (Go) build beside the tree: either build alone leaves a core idle for much of
# its time (cgo, linking), so together they take little longer than the tree alone.
"$root/scripts/build-test-chains.sh" &
chains=$!
trap 'kill "$chains" 2>/dev/null || true' EXIT
# Tests and benchmarks on, whatever an earlier run.sh configured the folder with. Everything but
# the benchmarks first (velkor_suite): no test runs them, so they are compiled beside the suite.
VELKOR_TARGET=velkor_suite "$root/scripts/build.sh" -DVELKOR_BUILD_TESTS=ON -DVELKOR_BUILD_BENCH=ON
wait "$chains"
build="${VELKOR_BUILD_DIR:-$root/build}"
# Beside the suite, at the lowest priority, so they take only the core time the suite's waiting
# tests leave (most of the suite waits on nodes and lock times) instead of holding it back: the
# rest of the build (the benchmarks), then the check of the lock contracts written into the code
# (which mutex guards what) by clang's thread-safety analysis, which the GNU compiler lacks: the
# files that can see an annotation are read once more. One after the other, as both run Ninja in
# the build folder. Their output and status come after the suite's; a failure of either fails the
# run.
threads_log="$build/thread-safety-check.log"
(
  nice -n 19 "$root/scripts/build.sh" || exit
  nice -n 19 "$root/scripts/check-thread-safety.sh"
) >"$threads_log" 2>&1 &
threads=$!
trap 'kill "$threads" 2>/dev/null || true' EXIT
export QT_QPA_PLATFORM=offscreen
cd "$build"
# The suite starts local nodes; it runs where only loopback exists, so none of them can reach
# (or be reached from) another machine.
# A test that fails is run once more before the suite counts it as failed: the chain and relay
# tests share a loaded machine with real nodes. Every failed attempt stays in the output, and a
# test that fails twice fails the run.
# Most long tests wait (on nodes, relays, lock times) rather than compute, so eight of those that
# start nodes run per core (the "nodes" resource below): with six, the suite's last third on two
# cores was a dozen such cases waiting at a time while a core stood idle (781 s, against 680 s
# with eight; with ten, one run was no faster and a swap case needed its retry). The long ones
# also declare the share of a core they keep busy (Monero mining and wallets, crash runs, swaps
# that wait on blocks), and the "cpu" resource lets no more of them run at once than the cores
# hold: with more, monerod answers mining calls only after the launcher's time limit. One more
# test per core runs beside them, taken from the cases that start no node: those are short and
# keep a core busy, and run where the waiting ones leave the cores idle; before, they all came at
# the end, after the long ones.
# VELKOR_TEST_JOBS sets another number of tests at once.
cores="${VELKOR_JOBS:-$(nproc)}"
nodes=$((8 * cores))
jobs="${VELKOR_TEST_JOBS:-$((nodes + cores))}"
resources="$build/test-resources.json"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "cores", "slots": %d}], "nodes": [{"id": "places", "slots": %d}]}]}\n' \
  "$((100 * cores))" "$nodes" >"$resources"
suite=0
"$root/scripts/offline.sh" ctest --no-tests=error --output-on-failure -j "$jobs" --timeout 600 \
  --repeat until-pass:2 --resource-spec-file "$resources" || suite=$?
checked=0
wait "$threads" || checked=$?
trap - EXIT
cat "$threads_log"
if ((checked != 0)); then
  echo "test.sh: the benchmarks' build or the thread-safety check failed (exit status $checked)" >&2
fi
((suite == 0 && checked == 0))
