#!/usr/bin/env bash
# The balance simulation: the bot plays HOURS of game time headless on SEEDS seeds (1 to SEEDS,
# default 5) at once, each on a save in memory from the same fixed start time; then one plot of
# every seed and a page with the median time to each milestone.
#
#   bash scripts/simulate.sh HOURS [SEEDS] [OUT]     (OUT: docs/balance/ by default)
#
# OUT receives seed-N.csv (one row per minute of game time), balance.png and README.md; notes
# written by hand at the end of an existing README.md are kept. The game's logs and summaries go
# to a temporary folder, removed at the end unless a seed failed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() {
  echo "usage: bash scripts/simulate.sh HOURS [SEEDS] [OUT]" >&2
  echo "  HOURS: game time each seed plays (a number above 0); SEEDS: how many seeds, 1 to 64 (default 5)" >&2
  exit 2
}
hours="${1:-}"
seeds="${2:-5}"
out="${3:-$root/docs/balance}"
[[ "$hours" =~ ^[0-9]+([.][0-9]+)?$ ]] && awk -v h="$hours" 'BEGIN { exit !(h > 0 && h <= 87600) }' || usage
[[ "$seeds" =~ ^[0-9]+$ ]] && [ "$seeds" -ge 1 ] && [ "$seeds" -le 64 ] || usage
seconds="$(awk -v h="$hours" 'BEGIN { printf "%.0f", h * 3600 }')"
# Fixed, so a simulation can be repeated to the byte: 2027-01-15T08:00:00Z.
start_time=1800000000

# What it needs: the game, and Python with matplotlib for the plot.
bash "$root/scripts/build.sh" pelloquay
bash "$root/scripts/install-deps.sh" plot
game="$root/build/pelloquay"
# The code the game was built from, for the page: taken now, as the tree may change during the run.
commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null || true)"
made_from=""
if [ -n "$commit" ]; then
  made_from=" at commit $commit"
  git -C "$root" diff --quiet HEAD -- src 2>/dev/null || made_from="$made_from (with changes to src/ not yet committed)"
fi
mkdir -p "$out"
work="$(mktemp -d "${TMPDIR:-/tmp}/pelloquay-simulate.XXXXXX")"

# The seeds, all at once; each one's exit code is kept.
echo "Playing $hours hours of game time on $seeds seeds ..."
began="$(date +%s.%N)"
pids=()
for seed in $(seq 1 "$seeds"); do
  "$game" --headless --bot --quiet --seconds "$seconds" --seed "$seed" --start-time "$start_time" \
    --csv "$out/seed-$seed.csv" --log "$work/seed-$seed.log" > "$work/seed-$seed.json" &
  pids+=("$!")
done
failed=0
for index in "${!pids[@]}"; do
  if ! wait "${pids[$index]}"; then
    echo "seed $((index + 1)) failed: see $work/seed-$((index + 1)).log" >&2
    failed=1
  fi
done
ended="$(date +%s.%N)"
[ "$failed" -eq 0 ] || exit 1
wall="$(awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')"
echo "Played in $wall s of wall time."

# The plot of every seed and the page with its table.
csvs=()
for seed in $(seq 1 "$seeds"); do csvs+=("$out/seed-$seed.csv"); done
python3 "$root/tools/plot_balance.py" --out "$out/balance.png" \
  --title "Pelloquay bot, $hours h of game time, seeds 1 to $seeds" "${csvs[@]}"
python3 "$root/tools/balance_table.py" --readme "$out/README.md" --hours "$hours" --start-time "$start_time" \
  --wall-seconds "$wall" --made-from "$made_from" "${csvs[@]}"
rm -rf "$work"
echo "Wrote $out/balance.png and $out/README.md"
