#!/usr/bin/env bash
# Runs the emulator on FILE (a .sna, .z80, .tap, .scr or .zrc file) or on nothing (the ROM's start
# screen): installs what is needed, builds, and starts the headless runner, which writes a picture
# of the Spectrum screen at the end. Extra options after FILE go to the runner (see --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/run"

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKROVEL_TESTS=OFF -DKROVEL_BENCH=OFF >/dev/null
cmake --build "$build" --target krovel-run >/dev/null

args=()
if [ $# -gt 0 ]; then
  file=$(realpath "$1")
  shift
  args=("$file" "$@")
fi
screenshot="$root/build/krovel-screen.png"
"$build/bin/krovel-run" --screenshot "$screenshot" "${args[@]}"
echo "The Spectrum screen is in $screenshot"
