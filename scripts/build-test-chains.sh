#!/usr/bin/env bash
# Builds the programs of the local test chains into <build>/gobin: btcd, geth and our launcher
# velkor-testchain (tests/chains), installs ElectrumX (pinned by tests/chains/electrumx-requirements.txt)
# into the virtual environment <build>/electrumx, and compiles the contracts the Ethereum tests deploy into
# <build>/gobin/TestContracts.json with solc from npm. Module versions are pinned by tests/chains/go.mod and go.sum;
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
# -pgo=off: geth ships a run profile that makes Go compile every package it uses, the standard
# library included, a second time for it, with more inlining; it speeds geth up, which the tests
# do not need. -s -w: no symbol table or debug information to write (stack traces keep their
# lines), and -dwarf=false: none for the compiler to make in the first place, as the linker drops
# it (a twentieth of the CPU time from an empty cache, 260 s against 244 s). Together they cut a
# build on an empty cache by about a third.
# CGO_ENABLED=0: btcd and the launcher are pure Go, and geth has a Go form of each part it would
# otherwise compile from C (secp256k1, the database's zstd and memory manager, a hash tree; its USB
# hardware-wallet support, which a dev chain never uses, is left out): no C compiler runs and the
# standard library's networking is built without it, about a fifth less CPU time from an empty cache.
# -buildmode=pie: the standard library is compiled as the relay library of the tree compiles it
# (position-independent, -trimpath, -dwarf=false), so whichever of the two builds comes first
# compiles the packages both use and the other takes them from Go's build cache: about 33 CPU s
# less for the two from an empty cache (the packages that reach the network stack still differ, as
# only the library builds with cgo).
#
# geth prepares its KZG library (the blob-transaction proofs) at every start whether or not a blob
# ever comes: about 2.5 of the 3 CPU s a dev node spends on starting, paid once per test case. Its
# KZG functions each prepare the library on their first call anyway, so the build drops the eager
# call from the pinned source: a blob transaction or the point-evaluation precompile still works,
# it pays the set-up when it first comes (measured per start: 3.1 CPU s before, 0.6 after). Go takes no source overlay for files in its module cache,
# so geth's module is named through a link outside it, in a module file of the build's own; the
# text is checked, and a geth version without it fails the build here rather than building unpatched.
gomod="$build/testchains-go"
mkdir -p "$gomod"
GOFLAGS="-mod=readonly" go mod download github.com/ethereum/go-ethereum
geth_src="$(GOFLAGS="-mod=readonly" go list -m -f '{{.Dir}}' github.com/ethereum/go-ethereum)"
ln -sfn "$geth_src" "$gomod/go-ethereum"
kzg="$(<"$geth_src/crypto/kzg4844/kzg4844.go")"
eager=$'\tif use {\n\t\tckzgIniter.Do(ckzgInit)\n\t} else {\n\t\tgokzgIniter.Do(gokzgInit)\n\t}\n\treturn nil'
if [[ $kzg != *"$eager"* ]]; then
  echo "geth's KZG start-up call is not where this script expects it: check crypto/kzg4844/kzg4844.go" >&2
  exit 1
fi
printf '%s\n' "${kzg/"$eager"/$'\treturn nil'}" > "$gomod/kzg4844.go"
{ cat go.mod; echo "replace github.com/ethereum/go-ethereum => \"$gomod/go-ethereum\""; } > "$gomod/go.mod"
cp go.sum "$gomod/go.sum"
printf '{"Replace": {"%s": "%s"}}\n' "$gomod/go-ethereum/crypto/kzg4844/kzg4844.go" "$gomod/kzg4844.go" \
  > "$gomod/overlay.json"
CGO_ENABLED=0 GOFLAGS="-mod=readonly" go build -modfile "$gomod/go.mod" -overlay "$gomod/overlay.json" \
  -trimpath -pgo=off -buildmode=pie -ldflags="-s -w" -gcflags=all=-dwarf=false -p "$jobs" -o "$build/gobin/" \
  github.com/btcsuite/btcd \
  github.com/ethereum/go-ethereum/cmd/geth \
  ./velkor-testchain

# solc is pinned by package-lock.json; its install is redone only when the lock file changes.
sol="$build/solidity"
mkdir -p "$sol"
if ! cmp -s "$root/tests/chains/solidity/package-lock.json" "$sol/package-lock.json" || [[ ! -d "$sol/node_modules/solc" ]]; then
  cp "$root/tests/chains/solidity/package.json" "$root/tests/chains/solidity/package-lock.json" "$sol/"
  (cd "$sol" && npm ci --no-audit --no-fund --silent)
fi
NODE_PATH="$sol/node_modules" node "$root/tests/chains/solidity/compile.js" > "$build/gobin/TestContracts.json.part"
mv "$build/gobin/TestContracts.json.part" "$build/gobin/TestContracts.json"

# ElectrumX from PyPI, reinstalled only when the pinned list changes.
ex="$build/electrumx"
if ! cmp -s "$root/tests/chains/electrumx-requirements.txt" "$ex/requirements.txt" || [[ ! -x "$ex/bin/electrumx_server" ]]; then
  rm -rf "$ex"
  python3 -m venv "$ex"
  "$ex/bin/pip" install --quiet --disable-pip-version-check -r "$root/tests/chains/electrumx-requirements.txt"
  cp "$root/tests/chains/electrumx-requirements.txt" "$ex/requirements.txt"
fi
