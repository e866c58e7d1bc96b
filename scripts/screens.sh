#!/usr/bin/env bash
# Rebuilds the screen pictures: plays the real game headless with a fixed seed and photographs
# every screen (the field, each panel of the bar, each modal and question, the ad, the offline
# earnings, the daily bonus, a message, the hints and the statistics), once at the default window size into
# docs/screens/ and once on a 720x1280 screen into docs/screens/720x1280/. A re-run gives the same
# pictures.
# With arguments, only the tool is run, with them (`--size WxH`, an output folder).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" > "$root/build-configure.log" \
  || { cat "$root/build-configure.log"; exit 1; }
cmake --build "$root/build" -j "$jobs" --target take_screens
cd "$root"
if [ "$#" -gt 0 ]; then
  exec "$root/build/take_screens" "$@"
fi
"$root/build/take_screens"
exec "$root/build/take_screens" --size 720x1280
