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
# The minute and the screenshot are defaults: a --seconds or --screenshot of the caller's wins.
defaults=()
[[ " $* " == *" --seconds"* ]] || defaults+=(--seconds 60)
[[ " $* " == *" --screenshot"* ]] || defaults+=(--screenshot "$root/pelloquay-shot.png")
echo "No display: playing headless; the last frame goes to a screenshot (pelloquay-shot.png unless --screenshot says)"
exec "$root/build/pelloquay" --headless "${defaults[@]}" "$@"
