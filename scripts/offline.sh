#!/usr/bin/env bash
# Runs a command in a fresh network namespace whose only interface is loopback, so nothing it
# starts (test nodes, a wallet pointed at them) can send a packet off this machine.
#
#   scripts/offline.sh build/gobin/velkor-testchain bitcoin --dir /tmp/btc
#   scripts/offline.sh sh -c 'build/gobin/velkor-testchain orvelle --dir /tmp/orv & build/quorvex'
#
# The build also runs every test program through it: what a test starts (relay nodes, chain
# nodes, servers, a wallet that opens) can reach no other machine, and tests running side by side
# can use the same ports without meeting each other.
#
# The command also gets a process-id namespace of its own: when it ends, however it ends (a
# failed test, a crash, ctest's timeout, kill -9 of this script), every process it started ends
# with it, those it no longer waits for (a node of a killed wallet) included. It sees only its
# own processes. The script ends with the command's status, or by its signal. TERM and HUP sent
# to the script are passed on to the command; INT and QUIT from the terminal reach the command
# directly (it stays in the terminal's process group), and the script itself ignores them.
#
# As root it uses plain namespaces; otherwise a user namespace in which the caller counts as
# root, which is enough to bring loopback up and to mount the namespace's own /proc.
set -euo pipefail
if (($# == 0)); then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
# VELKOR_OFFLINE_SHARED_PIDS=1 keeps the caller's process-id namespace (a network of its own
# only), for runs that judge each other's lock files by process id: in a namespace of its own
# every run gets the same small ids, and a crashed run's lock would name a live process of the
# next one. What such a run starts still ends with the namespace of the test around it.
if [[ ${VELKOR_OFFLINE_SHARED_PIDS:-} == 1 ]]; then
  flags=(-n --fork --kill-child)
else
  flags=(-n --pid --fork --kill-child --mount-proc)
fi
if [[ $(id -u) -ne 0 ]]; then
  flags=(-r "${flags[@]}")
fi
# The first process of the namespace, whose end the kernel turns into the end of every other
# one. It runs the command with this script's input and INT and QUIT at their defaults (a
# background command would get no input and ignore both), passes the ending signals on and exits
# with the command's status.
init='ip link set lo up || exit 1
exec 3<&0
env --default-signal=INT,QUIT "$@" <&3 3<&- &
command=$!
exec 3<&-
for signal in TERM HUP; do
  trap "kill -s $signal $command 2>/dev/null" "$signal"
done
while :; do
  wait "$command"
  status=$?
  kill -0 "$command" 2>/dev/null || exit "$status"
done'
# unshare ignores TERM and INT while it waits: this script takes TERM and HUP and hands them to
# the first process. unshare gets SIGKILL when this script dies, so kill -9 of the script reaches
# everything too; the terminal's INT and QUIT must not end the script before the command.
trap '' INT QUIT
# (No input at all when the caller closed it: nothing to read then.)
{ exec 3<&0; } 2>/dev/null || exec 3</dev/null
setpriv --pdeathsig KILL -- unshare "${flags[@]}" -- sh -c "$init" sh "$@" <&3 3<&- &
namespace=$!
exec 3<&-
forward() {
  local first
  first=$(cat "/proc/$namespace/task/$namespace/children" 2>/dev/null || true)
  if [[ -n $first ]]; then
    kill -s "$1" $first 2>/dev/null || true
  fi
}
for signal in TERM HUP; do
  trap "forward $signal" "$signal"
done
while :; do
  status=0
  wait "$namespace" || status=$?
  kill -0 "$namespace" 2>/dev/null || break
done
if ((status > 128 && status < 160)); then
  # Ended by a signal: end the same way, without a core file of this script.
  trap - "$((status - 128))" 2>/dev/null || true
  ulimit -c 0
  kill -"$((status - 128))" $$
fi
exit "$status"
