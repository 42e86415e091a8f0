#!/usr/bin/env bash
# Starts the emulator krovel.exe under Wine on FILE (a .sna, .z80, .tap, .scr or .zrc file) or on
# nothing, with the default ROM images beside it. Builds the Windows tree first when needed.
# Without a display ($DISPLAY empty) it says so and runs the headless runner instead, unless
# KROVEL_XVFB=1 asks for a virtual display (xvfb-run).
# Use: scripts/run-gui.sh [FILE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
file=${1:-}
if [ -n "$file" ] && [ ! -e "$file" ]; then
  echo "run: no such file: $file" >&2
  exit 2
fi

headless() {
  echo "run: no display available (DISPLAY is empty): running the headless runner instead," >&2
  echo "run: which writes a picture of the Spectrum screen at the end. KROVEL_XVFB=1 runs the" >&2
  echo "run: window on a virtual display." >&2
  bash scripts/deps.sh
  local build=$root/build/run
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKROVEL_TESTS=OFF \
    -DKROVEL_BENCH=OFF >/dev/null
  cmake --build "$build" --target krovel-run >/dev/null
  local screenshot=$root/build/krovel-screen.png
  "$build/bin/krovel-run" --screenshot "$screenshot" ${file:+"$(realpath "$file")"}
  echo "The Spectrum screen is in $screenshot"
  exit 0
}

if [ -z "${DISPLAY:-}" ] && [ "${KROVEL_XVFB:-0}" != "1" ]; then
  headless
fi

bash scripts/deps.sh
build=${KROVEL_WIN_BUILD:-build/win}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target krovel >/dev/null
exe=$root/$build/bin/krovel.exe

source scripts/wine-env.sh
# A prefix of the user's own, kept between runs, so the settings and the last file survive.
export WINEPREFIX=${KROVEL_WINEPREFIX:-$root/build/wine-user}
if [ ! -f "$WINEPREFIX/.krovel-ready" ]; then
  krovel_wine_make_template
  rm -rf "$WINEPREFIX"
  cp -a "$KROVEL_WINE_TEMPLATE" "$WINEPREFIX"
  # On a real display the window manager decorates and moves the window.
  if [ -z "${KROVEL_XVFB_RUN:-}" ] && [ -n "${DISPLAY:-}" ]; then
    "$WINELOADER" reg.exe add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f </dev/null >/dev/null 2>&1 || true
  fi
fi

args=()
if [ -n "$file" ]; then
  # One Windows path, quoted by the command line Wine builds from the argument.
  args+=("$(WINEDEBUG=-all "$WINELOADER" winepath.exe -w "$(readlink -f "$file")" 2>/dev/null | tr -d '\r')")
fi

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env KROVEL_XVFB_RUN=1 \
    "$WINELOADER" "$exe" "${args[@]}"
fi
exec "$WINELOADER" "$exe" "${args[@]}"
