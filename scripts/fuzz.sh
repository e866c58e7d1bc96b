#!/usr/bin/env bash
# Builds one libFuzzer target with clang in build-fuzz/ and runs it for SECONDS on its corpus,
# then prints how many inputs it ran.
#
#   bash scripts/fuzz.sh TARGET SECONDS [libFuzzer flags...]
#
# TARGET is one of: level_map save_file level_art command_line catalogue. The corpus grows in
# build-fuzz/corpus/TARGET (never committed); its first inputs are made afresh from the shipped
# files in build-fuzz/seeds/TARGET. Inputs that crash go to build-fuzz/artifacts/TARGET/.
# FUZZ_FORK=N runs N fuzzing processes at once (libFuzzer's -fork); the default is one.
set -euo pipefail

targets="level_map save_file level_art command_line catalogue"
if [[ $# -lt 2 || ! " $targets " =~ " $1 " || ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer flags...]   (TARGET: $targets)" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
jobs=${FUZZ_BUILD_JOBS:-3}

# --- build ---------------------------------------------------------------------------------------
if [[ ! -f $build/CMakeCache.txt ]]; then
  CXX=${FUZZ_CXX:-/usr/bin/clang++} cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELLOQUAY_FUZZ=ON -DPELLOQUAY_TESTS=OFF -DPELLOQUAY_BENCH=OFF >/dev/null
fi
extra_targets=
[[ $target == save_file ]] && extra_targets=pelloquay  # makes the saved game the corpus starts from
cmake --build "$build" -j"$jobs" --target "fuzz_$target" $extra_targets >/dev/null

# --- seeds from the shipped files ----------------------------------------------------------------
seeds=$build/seeds/$target
rm -rf "$seeds"
mkdir -p "$seeds" "$build/corpus/$target" "$build/artifacts/$target"
case $target in
  level_map)
    cp "$root"/assets/LevelMaps/*.json "$seeds/" ;;
  level_art)
    cp "$root"/assets/art/levels/*.txt "$seeds/" ;;
  command_line)
    cp "$root"/fuzz/seeds/command_line/* "$seeds/" ;;
  save_file)
    # A saved game from a short headless run of the bot, and the same run's save a minute later.
    for play in 20 80; do
      ASAN_OPTIONS=detect_leaks=0 "$build/pelloquay" --headless --bot --seconds "$play" --seed 7 \
        --start-time 1800000000 --save "$seeds/bot_$play.db" --log "$build/seeds/save_$play.log" --quiet >/dev/null
      rm -f "$seeds/bot_$play.db".* "$seeds/bot_$play.db"-*  # the lock, backups and journals are not the save
    done ;;
  catalogue)
    # Runs of three shipped maps, separated by NUL bytes, and ten blank maps in a row.
    mapfile -t maps < <(ls "$root"/assets/LevelMaps/*.json | head -n 30)
    for ((i = 0; i < ${#maps[@]}; i += 3)); do
      { cat "${maps[i]}"; printf '\0'; cat "${maps[i + 1]}"; printf '\0'; cat "${maps[i + 2]}"; } >"$seeds/run_$i"
    done
    for ((i = 0; i < 10; i++)); do
      printf '{"rows":[{"pixels":["#######"]}]}'
      ((i < 9)) && printf '\0'
    done >"$seeds/ten_blank" ;;
esac

# --- the run ------------------------------------------------------------------------------------
flags=(-max_total_time="$seconds" -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1)
case $target in
  save_file) flags+=(-max_len=65536 -timeout=20) ;;
  catalogue) flags+=(-max_len=20000 -timeout=60) ;;
  command_line) flags+=(-max_len=512 -timeout=10 -close_fd_mask=3) ;;  # --help and usage errors print
  *) flags+=(-max_len=16384 -timeout=10) ;;
esac
[[ -n ${FUZZ_FORK:-} ]] && flags+=(-fork="$FUZZ_FORK")

# Every input is written to a file, and the save target's store syncs each commit: a memory file
# system spares the disk and keeps the rate up.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

log=$build/fuzz-$target-$$.log
cd "$build"
set +e
"$build/fuzz/fuzz_$target" "${flags[@]}" "$@" "$build/corpus/$target" "$seeds" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e

# One process ends with "stat::number_of_executed_units: N"; -fork with its last "#N: cov:" line.
runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)
[[ -z $runs ]] && runs=$(grep -oE '^#[0-9]+: cov' "$log" | tail -1 | tr -dc '0-9' || true)
echo "fuzz $target: ${runs:-unknown} executions in $seconds s, corpus $(ls "$build/corpus/$target" | wc -l) inputs, exit $status"
exit "$status"
