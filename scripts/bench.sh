#!/usr/bin/env bash
# Builds the benchmarks (Release, into build-release/) and prints every speed and memory figure of
# the game beside its goal. Everything timed runs pinned to one core: CORE=N picks it (default:
# the last one). JOBS=N sets the build's parallelism (default 4).
#
#   scripts/bench.sh            build, measure, print the table
#   CORE=3 scripts/bench.sh     the same on core 3
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-release"
core="${CORE:-$(($(nproc) - 1))}"
jobs="${JOBS:-4}"
# How many times the game is started for the start-up figure; the median is reported.
starts="${STARTS:-21}"

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/install-deps.sh" bench

# ---------------------------------------------------------------------------------------------
# Build

mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLOQUAY_BENCH=ON > "$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target pelloquay_bench pelloquay > "$build/build.log" 2>&1 \
  || { cat "$build/build.log"; exit 1; }
bench="$build/pelloquay_bench"
game="$build/pelloquay"
pin=(taskset -c "$core")

# ---------------------------------------------------------------------------------------------
# Measure

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

# Runs the benchmarks matching the filter on the pinned core and keeps their JSON.
run_bench() {
  local name="$1" filter="$2"
  shift 2
  "${pin[@]}" "$bench" --benchmark_filter="$filter" --benchmark_format=json "$@" > "$results/$name.json" 2> /dev/null
}
# One counter (or field) of the first benchmark in a result whose name starts with the prefix.
figure() {
  local name="$1" prefix="$2" field="$3"
  jq -r --arg prefix "$prefix" --arg field "$field" \
    '[.benchmarks[] | select(.name | startswith($prefix))][0][$field] // empty' "$results/$name.json"
}

run_bench fastforward '^BM_FastForwardAllKinds/200$' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
run_bench save '^BM_SaveGameStatePercentiles'
run_bench heap '^BM_HeapAt500Balls'
run_bench start '^BM_StartToFirstFrame$'
run_bench play '^BM_OneSecondOfPlay/'

# The game's step against raw Box2D in the same run, at 1, 50, 200 and 500 balls.
step_filter="${STEP_FILTER:-^BM_FixedStepAgainstBox2d/}"
if "$bench" --benchmark_list_tests --benchmark_filter="$step_filter" 2> /dev/null | grep -q .; then
  run_bench step "$step_filter"
else
  echo '{"benchmarks": []}' > "$results/step.json"
fi

# Start to the first frame, as a player waits for it: the whole process, from exec to the end
# of the start steps (save loaded, every panel drawn) and its exit, headless, --seconds 0.
start_times=()
for _ in $(seq "$starts"); do
  began="$EPOCHREALTIME"
  "${pin[@]}" "$game" --headless --quiet --seconds 0 --start-time 1800000000 > /dev/null 2>&1
  ended="$EPOCHREALTIME"
  start_times+=("$(awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.3f", (b - a) * 1000 }')")
done
start_median="$(printf '%s\n' "${start_times[@]}" | sort -n | awk '{ all[NR] = $1 } END { print all[int((NR + 1) / 2)] }')"

# ---------------------------------------------------------------------------------------------
# Report

# "figure goal verdict" for a figure that must be at most, or at least, its goal.
verdict() {
  local value="$1" op="$2" goal="$3"
  if [ -z "$value" ]; then
    echo "missing"
  elif awk -v v="$value" -v g="$goal" -v op="$op" 'BEGIN { exit !((op == "<=" && v <= g) || (op == ">=" && v >= g) || (op == "<" && v < g)) }'; then
    echo "met"
  else
    echo "NOT MET"
  fi
}
row() {
  local what="$1" value="$2" unit="$3" op="$4" goal="$5"
  local shown="${value:-—}"
  [ -n "$value" ] && shown="$(printf '%.3g' "$value")"
  printf '%-58s %12s %-4s %-3s %8s %-4s  %s\n' "$what" "$shown" "$unit" "$op" "$goal" "$unit" "$(verdict "$value" "$op" "$goal")"
}

echo "Pelloquay benchmarks: Release, core $core, $(date -u +%Y-%m-%dT%H:%M:%SZ), commit $(git -C "$root" rev-parse --short HEAD)"
echo
printf '%-58s %12s %-4s %-3s %8s %-4s  %s\n' "figure" "measured" "" "" "goal" "" "verdict"
printf '%s\n' "$(printf '%.0s-' {1..104})"

# The step against raw Box2D: one row per ball count the engine's benchmark reports, each a
# ratio in one run. Its counters are read by name: "ratio" (game step over raw step) and "balls".
step_rows="$(jq -r '.benchmarks[] | select(.ratio != null) | "\(.balls // .name) \(.ratio)"' "$results/step.json")"
if [ -z "$step_rows" ]; then
  for balls in 1 50 200 500; do
    goal=1.1
    [ "$balls" = 1 ] && goal=2
    row "game step / raw Box2D step, $balls balls (benchmark missing)" "" "x" "<=" "$goal"
  done
else
  while read -r balls ratio; do
    goal=1.1
    [ "${balls%.*}" = 1 ] && goal=2
    row "game step / raw Box2D step, ${balls%.*} balls" "$ratio" "x" "<=" "$goal"
  done <<< "$step_rows"
fi

row "fast-forward, 200 balls of all five kinds (median of 5)" \
  "$(jq -r '[.benchmarks[] | select(.aggregate_name == "median")][0].times_real_time // empty' "$results/fastforward.json")" \
  "x" ">=" 300
row "whole-game save, median of 1000" "$(figure save BM_SaveGameStatePercentiles median_ms)" "ms" "<=" 1
row "whole-game save, p99 of 1000" "$(figure save BM_SaveGameStatePercentiles p99_ms)" "ms" "<=" 5
row "start to the first frame, process (median of $starts runs)" "$start_median" "ms" "<=" 150
row "start to the first frame, in process (build + one frame)" "$(figure start BM_StartToFirstFrame real_time)" "ms" "<=" 150
row "game heap at 500 balls (peak over 10 game seconds)" "$(figure heap BM_HeapAt500Balls heap_peak_MB)" "MB" "<" 32

echo
echo "For reference (not goals): one game second of play, basic balls, drawn scene"
jq -r '.benchmarks[] | "  \(.name): \(.real_time | tostring | .[0:6]) \(.time_unit) (\(.game_seconds_per_second | floor)x real time)"' \
  "$results/play.json"
