#!/usr/bin/env bash
# CTest's emulator for the Windows tree: runs one Win32 program under Wine, quietly and with a time
# limit below ctest's, and hands back its exit code. Inside a session (wine-session.sh) it reuses the
# session's prefix, display and wineserver; outside one it opens a session just for this program.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
# A program that asks for another screen size (KROVEL_SCREEN) than the session's gets a session of
# its own with that size.
if [ -n "${KROVEL_WINE_SESSION:-}" ] && [ -d "${KROVEL_WINE_SESSION:-}" ] &&
  [ "$(cat "$KROVEL_WINE_SESSION/screen" 2>/dev/null)" != "$(krovel_wine_screen)" ]; then
  unset KROVEL_WINE_SESSION
fi
if [ -z "${KROVEL_WINE_SESSION:-}" ] || [ ! -d "${KROVEL_WINE_SESSION:-}" ]; then
  exec bash "$here/wine-session.sh" bash "$here/wine-run.sh" "$@"
fi

# The program's output goes to files, never to ctest's pipe directly (see wine-env.sh).
out=$(mktemp "$KROVEL_WINE_SESSION/out.XXXXXX")
err=$(mktemp "$KROVEL_WINE_SESSION/err.XXXXXX")
timeout -k 5 "${KROVEL_WINE_TIMEOUT:-60}" "$WINELOADER" "$@" </dev/null >"$out" 2>"$err"
rc=$?
# Win32 programs write CRLF; ctest and gtest discovery want plain lines.
sed 's/\r$//' "$out"
sed 's/\r$//' "$err" >&2
rm -f "$out" "$err"
if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
  echo "wine-run: $1 did not finish within ${KROVEL_WINE_TIMEOUT:-60} s" >&2
fi
exit "$rc"
