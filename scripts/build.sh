#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/: the targets named as arguments
# (scripts/run.sh asks only for the game, "pelloquay"), or everything when none is named.
#
# Other builds keep a folder of their own, so they never reconfigure build/:
#   --dir DIR     build into DIR (relative to the repository root) instead of build/
#   -DNAME=VALUE  passed to CMake when it configures, e.g. -DCMAKE_CXX_COMPILER=clang++
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Options first, then the targets.
dir=build
cmake_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) dir="$2"; shift 2 ;;
    -D*) cmake_options+=("$1"); shift ;;
    *) break ;;
  esac
done

bash "$root/scripts/install-deps.sh"
jobs="$(nproc 2>/dev/null || echo 2)"
# The README's build keeps its configure log where it always was; another folder keeps its own.
configure_log="$root/build-configure.log"
if [ "$dir" != build ]; then
  mkdir -p "$root/$dir"
  configure_log="$root/$dir/configure.log"
fi
cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${cmake_options[@]}" \
  > "$configure_log" || { cat "$configure_log"; exit 1; }
targets=()
if [ $# -gt 0 ]; then
  targets=(--target "$@")
fi
cmake --build "$root/$dir" -j "$jobs" "${targets[@]}"
