#!/usr/bin/env bash
# The soak: HOURS of game time of the whole game, headless, the bot playing with the field at the
# ball limit, under AddressSanitizer and UndefinedBehaviorSanitizer, saved every game minute and
# each save loaded into a fresh game that must hold every saved value (see tools/soak.cpp).
#
#   bash scripts/soak.sh HOURS [OUT] [SEED]     (OUT: build-soak/run/ by default; SEED: 1)
#
# Builds the soak alone with the sanitizers into build-soak/ (clang++ unless SANITIZE_CXX says
# otherwise; g++ when there is no clang),
# then plays. OUT receives the save, the game's log (soak.log), the table of memory peaks per game
# hour (report.txt) and what went to standard error (errors.txt). The exit code is 0 when the
# whole run held: no save lost or changed by a reload, no warning of the game, no sanitizer report,
# memory within its bound.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() {
  echo "usage: bash scripts/soak.sh HOURS [OUT] [SEED]" >&2
  echo "  HOURS: game time to play, above 0 and at most 1000; OUT: where the run's files go" >&2
  exit 2
}
hours="${1:-}"
out="${2:-$root/build-soak/run}"
seed="${3:-1}"
[[ "$hours" =~ ^[0-9]+([.][0-9]+)?$ ]] && awk -v h="$hours" 'BEGIN { exit !(h > 0 && h <= 1000) }' || usage
[[ "$seed" =~ ^[0-9]+$ ]] || usage

# Its own build folder, so the suite's builds are never rebuilt; the sanitizers, their flags and
# their runtime options are the sanitized suite's (PELLOQUAY_SANITIZE, scripts/sanitizers.sh): the
# first report of either sanitizer ends the run with a failure.
compiler="${SANITIZE_CXX:-clang++}"
command -v "$compiler" > /dev/null || compiler=g++
cmake -S "$root" -B "$root/build-soak" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$compiler" \
  -DPELLOQUAY_TESTS=OFF -DPELLOQUAY_BENCH=OFF -DPELLOQUAY_SANITIZE=ON > /dev/null
cmake --build "$root/build-soak" -j3 --target soak

# Leaks are looked for when the soak ends.
source "$root/scripts/sanitizers.sh"
rm -rf "$out"
mkdir -p "$out"
echo "soak: $hours game hours into $out (built with $compiler and the sanitizers)"
status=0
"$root/build-soak/soak" "$hours" "$out" "$seed" > >(tee "$out/report.txt") 2> >(tee "$out/errors.txt" >&2) ||
  status=$?
wait
if [ "$status" -eq 0 ]; then
  echo "soak: passed"
else
  echo "soak: FAILED (exit code $status); see $out/errors.txt and $out/soak.log" >&2
fi
exit "$status"
