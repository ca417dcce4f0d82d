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
# As root it uses a plain network namespace; otherwise a user namespace in which the caller
# counts as root, which is enough to bring loopback up.
set -euo pipefail
if (($# == 0)); then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
flags=(-n)
if [[ $(id -u) -ne 0 ]]; then
  flags=(-r -n)
fi
exec unshare "${flags[@]}" -- sh -c 'ip link set lo up && exec "$@"' sh "$@"
