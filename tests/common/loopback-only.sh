#!/bin/sh
# Runs one test program in a network namespace of its own whose only interface is loopback: what
# the test starts (relay nodes, chain nodes, servers, a wallet that opens) can reach no other
# machine, and tests running side by side can use the same ports without meeting each other.
# As root a plain network namespace; otherwise a user namespace in which the caller counts as root.
if [ "$(id -u)" -eq 0 ]; then
  exec unshare -n -- sh -c 'ip link set lo up && exec "$0" "$@"' "$@"
fi
exec unshare -r -n -- sh -c 'ip link set lo up && exec "$0" "$@"' "$@"
