#!/usr/bin/env bash
# Builds the game and starts it: in a window when there is a display, otherwise headless for a
# minute of game time with a screenshot of the last frame. Extra arguments go to the game.
# Only the game is built; scripts/test.sh builds the tests, benchmarks and tools.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" pelloquay
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/pelloquay" "$@"
fi
echo "No display: playing headless for 60 s of game time; the last frame goes to pelloquay-shot.png"
exec "$root/build/pelloquay" --headless --seconds 60 --screenshot "$root/pelloquay-shot.png" "$@"
