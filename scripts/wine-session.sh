#!/usr/bin/env bash
# Runs a command inside one Wine test session (private prefix, Xvfb, one wineserver, ALSA null
# sound) and tears it all down afterwards. Example: scripts/wine-session.sh ctest --test-dir build/win
set -uo pipefail
source "$(dirname "$0")/wine-env.sh"

trap 'krovel_wine_session_stop' EXIT
trap 'exit 130' INT TERM
krovel_wine_session_start || exit 1
"$@"
