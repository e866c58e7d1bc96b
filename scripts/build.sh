#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/: the targets named as arguments
# (scripts/run.sh asks only for the game, "pelloquay"), or everything when none is named.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" > "$root/build-configure.log" \
  || { cat "$root/build-configure.log"; exit 1; }
targets=()
if [ $# -gt 0 ]; then
  targets=(--target "$@")
fi
cmake --build "$root/build" -j "$jobs" "${targets[@]}"
