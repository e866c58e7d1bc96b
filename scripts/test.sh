#!/usr/bin/env bash
# Builds everything and runs every test.
#
#   bash scripts/test.sh              the default compiler, into build/ (the README's command)
#   bash scripts/test.sh --clang      clang++, into build-clang/
#   bash scripts/test.sh --sanitize   under AddressSanitizer (with its leak check) and
#                                     UndefinedBehaviorSanitizer, into build-sanitize/; clang++ unless
#                                     SANITIZE_CXX names another compiler (g++ works, but its
#                                     sanitizers make it warn falsely inside <regex>)
# Arguments -DNAME=VALUE go to CMake, e.g. -DCMAKE_COMPILE_WARNING_AS_ERROR=ON as CI does.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

clang=false
sanitize=false
cmake_options=()
for argument in "$@"; do
  case "$argument" in
    --clang) clang=true ;;
    --sanitize) sanitize=true ;;
    -D*) cmake_options+=("$argument") ;;
    *)
      echo "usage: bash scripts/test.sh [--clang | --sanitize] [-DNAME=VALUE ...]" >&2
      exit 2
      ;;
  esac
done

# Each build keeps its own folder: switching the compiler or the sanitizers never reconfigures
# another one.
dir=build
build_options=()
if $sanitize; then
  dir=build-sanitize
  build_options=(-DCMAKE_CXX_COMPILER="${SANITIZE_CXX:-clang++}" -DPELLOQUAY_SANITIZE=ON)
elif $clang; then
  dir=build-clang
  build_options=(-DCMAKE_CXX_COMPILER=clang++)
fi
build_options+=("${cmake_options[@]}")

if [ "$dir" != build ]; then
  bash "$root/scripts/install-deps.sh" clang
fi
bash "$root/scripts/build.sh" --dir "$dir" "${build_options[@]}"
jobs="$(nproc 2>/dev/null || echo 2)"
# No window and no sound card are needed: SDL draws off-screen and plays to nothing.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if ! $sanitize; then
  ctest --test-dir "$root/$dir" --output-on-failure -j "$jobs"
  exit 0
fi

# Every process of the suite, each game a test starts included, writes its sanitizer reports
# into one folder: a test that only checks that a refused run exits non-zero cannot tell a
# sanitizer's exit from the game's own, so the folder must also be empty.
reports="$root/$dir/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
source "$root/scripts/sanitizers.sh" "$reports"
status=0
ctest --test-dir "$root/$dir" --output-on-failure -j "$jobs" || status=$?
if [ -n "$(ls -A "$reports")" ]; then
  echo "Sanitizer reports (in $reports):" >&2
  cat "$reports"/* >&2
  status=1
fi
exit "$status"
