#!/usr/bin/env bash
# Builds the Windows tree with mingw-w64 and runs its tests under Wine, inside one session (private
# prefix, Xvfb, one wineserver, ALSA null sound) that is torn down afterwards. Fails when a test fails.
# KROVEL_WIN_BUILD picks the build folder (default build/win).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KROVEL_WIN_BUILD:-build/win}
jobs=${KROVEL_JOBS:-$(nproc)}  # KROVEL_JOBS limits the build and the tests run at once

bash scripts/deps.sh

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

# shellcheck disable=SC2016
bash scripts/wine-session.sh bash -c '
  set -uo pipefail
  build=$1 jobs=$2
  # A bench that runs nothing (or a 32-bit program under wine64) would pass every test silently.
  bash scripts/wine-run.sh "$build/bin/krovel_wine_probe.exe" 7
  rc=$?
  if [ "$rc" -ne 7 ]; then
    echo "wine bench: probe program returned $rc instead of 7" >&2
    exit 1
  fi
  # The cases of handheld-sized screens run afterwards, each size in a session of its own.
  ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE "^screen-"
' wine-tests "$build" "$jobs"
for screen in 480x640 240x320; do
  KROVEL_SCREEN=$screen bash scripts/wine-session.sh \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" -L "^screen-$screen\$"
done
