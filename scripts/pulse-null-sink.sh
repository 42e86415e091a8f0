#!/usr/bin/env bash
# Runs a command with a private PulseAudio server whose only sink is a null sink, which takes
# sound at the pace of real time like a sound card, and with ALSA's default device (the one
# Wine's sound driver opens) routed to it. Sets KROVEL_PULSE_NULL_SINK=1 for the command when
# the server runs; when it cannot start, says why and runs the command without it (the tests
# that need it skip). Example: scripts/pulse-null-sink.sh scripts/wine-run.sh test.exe
set -uo pipefail

dir=$(mktemp -d "${TMPDIR:-/tmp}/krovel-pulse.XXXXXX")
pulse_pid=""
cleanup() {
  if [ -n "$pulse_pid" ]; then
    kill "$pulse_pid" 2>/dev/null
    wait "$pulse_pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if command -v pulseaudio >/dev/null 2>&1; then
  mkdir -p "$dir/runtime" "$dir/state"
  # No user configuration, no autospawn, nothing but the null sink and a private socket.
  XDG_RUNTIME_DIR="$dir/runtime" PULSE_STATE_PATH="$dir/state" PULSE_RUNTIME_PATH="$dir/runtime" \
    HOME="$dir" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
    --log-target=file:"$dir/pulse.log" \
    -L "module-null-sink sink_name=krovel_null rate=44100 channels=2" \
    -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    </dev/null >/dev/null 2>&1 &
  pulse_pid=$!
  for _ in $(seq 50); do
    [ -S "$dir/native" ] && break
    kill -0 "$pulse_pid" 2>/dev/null || break
    sleep 0.1
  done
fi

if [ -n "$pulse_pid" ] && [ -S "$dir/native" ]; then
  export PULSE_SERVER="unix:$dir/native"
  export KROVEL_PULSE_NULL_SINK=1
  printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' >"$dir/asound.conf"
  export ALSA_CONFIG_PATH="${ALSA_CONFIG_PATH:-/usr/share/alsa/alsa.conf}:$dir/asound.conf"
else
  echo "pulse-null-sink: PulseAudio could not start here; running without the paced null sink" >&2
  [ -f "$dir/pulse.log" ] && tail -3 "$dir/pulse.log" >&2
  pulse_pid=""
fi
"$@"
