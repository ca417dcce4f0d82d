#!/usr/bin/env bash
# Installs what the build needs, builds the program (Release) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${VELKOR_BUILD_DIR:-$root/build}/bin/quorvex" "$@"
