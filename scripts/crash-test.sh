#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments, KILLS times (default 1000), and checks
# after each kill that the save opens, passes SQLite's integrity check, holds every key, and is
# the last save the game's log reports (or the one before it). The normal suite does 200.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills="${1:-1000}"
bash "$root/scripts/build.sh" pelloquay pelloquay_tests
PELLOQUAY_CRASH_KILLS="$kills" "$root/build/pelloquay_tests" --gtest_filter='CrashKillTest.*'
