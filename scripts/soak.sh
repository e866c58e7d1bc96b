#!/usr/bin/env bash
# The soak: HOURS of game time of the whole game, headless, the bot playing with the field at the
# ball limit, under AddressSanitizer and UndefinedBehaviorSanitizer, saved every game minute and
# each save loaded into a fresh game that must hold every saved value (see tools/soak.cpp).
#
#   bash scripts/soak.sh HOURS [OUT] [SEED]     (OUT: build-soak/run/ by default; SEED: 1)
#
# Builds the soak alone with the sanitizers into build-soak/ (clang when installed, else g++),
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

# Its own build folder and flags, so the suite's build is never rebuilt with the sanitizers.
# -fno-sanitize-recover: the first report of either sanitizer ends the run with a failure.
compiler=g++
command -v clang++ > /dev/null && compiler=clang++
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CXX="$compiler" cmake -S "$root" -B "$root/build-soak" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELLOQUAY_TESTS=OFF -DPELLOQUAY_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" > /dev/null
cmake --build "$root/build-soak" -j3 --target soak

# Leaks are looked for when the soak ends; a report anywhere stops it.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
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
