#!/usr/bin/env bash
# Installs the Debian packages the build (and, with --tests, the test suite) needs.
# Skips apt entirely when everything is already present, so repeated runs are fast.
set -euo pipefail

BUILD_PKGS=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n libqt6sql6-sqlite libqt6svg6
  libssl-dev libcurl4-openssl-dev libcrypto++-dev libsecp256k1-dev libsodium-dev
  libprotobuf-dev protobuf-compiler nlohmann-json3-dev libboost-dev libtbb-dev
  libspdlog-dev libfmt-dev zlib1g-dev fonts-dejavu-core
  # The relay library links the system's SQLite for its message store.
  libsqlite3-dev
  # DejaVu covers the Latin, Cyrillic and Persian texts; these two the Japanese and Chinese ones.
  fonts-ipafont-gothic fonts-wqy-microhei
)
TEST_PKGS=(
  libgtest-dev libgmock-dev libbenchmark-dev libsodium-dev sqlite3 xvfb xauth valgrind zbar-tools
  iproute2 util-linux monero
  # solc from npm compiles the contracts the Ethereum tests deploy (npm: below).
  nodejs
  # ElectrumX, a stock Electrum server, runs from a virtual environment (scripts/build-test-chains.sh);
  # Debian's electrum client checks that our Electrum front serves a stock desktop wallet.
  python3-venv electrum
  # clang checks the lock annotations at compile time (scripts/check-thread-safety.sh).
  clang
)

want=("${BUILD_PKGS[@]}")
if [[ "${1:-}" == "--tests" ]]; then
  want+=("${TEST_PKGS[@]}")
fi

# One query for every package (one per package took most of a run on an installed machine); a
# package dpkg has never seen is not listed and so counts as missing.
declare -A installed=()
while read -r name state; do
  if [[ $state == "install ok installed" ]]; then
    installed[$name]=1
  fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${want[@]}" 2>/dev/null || true)
missing=()
for p in "${want[@]}"; do
  if [[ -z ${installed[$p]:-} ]]; then
    missing+=("$p")
  fi
done

# Some Node.js builds bring npm inside the nodejs package; Debian's own needs the npm package.
if [[ "${1:-}" == "--tests" ]] && ! command -v npm >/dev/null; then
  missing+=(npm)
fi

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
