#!/usr/bin/env bash
# Builds the programs of the local test chains into <build>/gobin: btcd, geth and our launcher
# velkor-testchain (tests/chains). Module versions are pinned by tests/chains/go.mod and go.sum;
# Go's module and build caches make repeat runs, and fresh clones on the same machine, cheap.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKOR_BUILD_DIR:-$root/build}"
if ! command -v go >/dev/null && [[ -x /usr/local/go/bin/go ]]; then
  export PATH="$PATH:/usr/local/go/bin"
fi
if ! command -v go >/dev/null; then
  echo "go is not installed: the test chains need Go 1.26 or newer" >&2
  exit 1
fi
jobs="${VELKOR_JOBS:-$(nproc)}"
mkdir -p "$build/gobin"
cd "$root/tests/chains"
# -trimpath keeps the clone's folder out of the binaries, so clones share the build cache.
GOFLAGS="-mod=readonly" go build -trimpath -p "$jobs" -o "$build/gobin/" \
  github.com/btcsuite/btcd \
  github.com/ethereum/go-ethereum/cmd/geth \
  ./velkor-testchain
