#!/usr/bin/env bash
# Rebuilds the screen pictures in docs/screens/ (the daily bonus, field, income boost, boosts,
# levels, settings, shop, toast, perks, the ball shop, prestige, the offline earnings and the
# statistics): plays the real game headless with a fixed seed and photographs each screen. A
# re-run gives the same pictures.
# Extra arguments go to the tool (an output folder instead of docs/screens).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" > "$root/build-configure.log" \
  || { cat "$root/build-configure.log"; exit 1; }
cmake --build "$root/build" -j "$jobs" --target take_screens
cd "$root"
exec "$root/build/take_screens" "$@"
