#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Quick when everything is present: apt is only touched for what is missing.
#
#   bash scripts/install-deps.sh          the build, the tests and the game
#   bash scripts/install-deps.sh plot     only Python's matplotlib, for the balance plot
#                                         (scripts/simulate.sh, --plot); nothing else needs it
#   bash scripts/install-deps.sh bench    only what scripts/bench.sh adds: jq and taskset
#   bash scripts/install-deps.sh clang    only what scripts/test.sh --clang and --sanitize add:
#                                         clang++, its sanitizer runtimes and the symbolizer that
#                                         names the source lines in their reports
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)
case "${1:-}" in
  "") ;;
  plot) packages=(python3 python3-matplotlib) ;;
  bench) packages=(jq util-linux) ;;
  clang) packages=(clang libclang-rt-14-dev llvm) ;;
  *)
    echo "usage: bash scripts/install-deps.sh [plot | bench | clang]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
