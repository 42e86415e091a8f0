#!/usr/bin/env bash
# Runs the emulator krovel.exe under Wine on FILE (a .sna, .z80, .tap, .scr or .zrc file) or on
# nothing, with the default ROM images beside it: installs what is needed and builds the Windows
# tree first. Without a display ($DISPLAY empty) it says so and runs the headless runner instead
# (runner options after FILE go to it), unless KROVEL_XVFB=1 asks for a virtual display.
# Use: scripts/run.sh [FILE] [runner options]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
file=""
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  file=$1
  shift
fi
if [ -n "$file" ] && [ ! -f "$file" ]; then
  echo "run: no such file: $file" >&2
  exit 2
fi

headless() {
  echo "run: no display available (DISPLAY is empty): running the headless runner instead," >&2
  echo "run: which writes a picture of the Spectrum screen at the end (KROVEL_XVFB=1 shows the" >&2
  echo "run: emulator's window on a virtual display instead)." >&2
  bash scripts/deps.sh
  local build=$root/build/run
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKROVEL_TESTS=OFF \
    -DKROVEL_BENCH=OFF >/dev/null
  cmake --build "$build" --target krovel-run >/dev/null
  local screenshot=$root/build/krovel-screen.png
  local args=()
  if [ -n "$file" ]; then args=("$(realpath "$file")"); fi
  "$build/bin/krovel-run" --screenshot "$screenshot" "${args[@]}" "$@"
  echo "The Spectrum screen is in $screenshot"
}

if [ -z "${DISPLAY:-}" ] && [ "${KROVEL_XVFB:-0}" != "1" ]; then
  headless "$@"
  exit 0
fi
if [ $# -gt 0 ]; then
  echo "run: runner options are for the headless runner only; ignored: $*" >&2
fi

bash scripts/deps.sh
build=${KROVEL_WIN_BUILD:-build/win}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target krovel >/dev/null
exe=$root/$build/bin/krovel.exe  # the build puts the default ROM images beside it

source scripts/wine-env.sh
# A prefix of the user's own, kept between runs, so that the settings and the last file survive.
export WINEPREFIX=${KROVEL_WINEPREFIX:-$root/build/wine-user}
if [ ! -f "$WINEPREFIX/.krovel-user" ]; then
  rm -rf "$WINEPREFIX"
  krovel_wine_copy_template "$WINEPREFIX"
  # On a real display the window manager decorates and moves the window.
  if [ -n "${DISPLAY:-}" ]; then
    "$WINELOADER" reg.exe add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f </dev/null >/dev/null 2>&1 || true
  fi
  touch "$WINEPREFIX/.krovel-user"
fi

# Marlett draws the caption buttons' glyphs; Debian's fonts-wine has it, the prefix may not.
krovel_wine_add_marlett "$WINEPREFIX"
# Sound as in the test sessions: a real device when there is one, else ALSA's null device (no
# error messages from an ALSA without a card).
krovel_wine_sound_setup "$root/build"

args=()
if [ -n "$file" ]; then
  # The Windows path of the file; Wine quotes it on the command line when it holds blanks.
  args+=("$("$WINELOADER" winepath.exe -w "$(realpath "$file")" 2>/dev/null | tr -d '\r')")
fi
echo "run: starting krovel.exe${file:+ on $file} (tap the start-up picture to begin)" >&2
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$WINELOADER" "$exe" "${args[@]}"
fi
exec "$WINELOADER" "$exe" "${args[@]}"
