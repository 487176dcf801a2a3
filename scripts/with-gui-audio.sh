#!/usr/bin/env bash
# usage: with-gui-audio.sh CMD...
# Runs CMD with a private Xvfb display (-noreset, so the clipboard and root properties
# survive), a private D-Bus session with the accessibility bus, openbox as window manager,
# and a PulseAudio null sink "ci_sink" as default output. Everything started here is
# stopped again; the exit code of CMD passes through.
set -euo pipefail
. "$(dirname "$0")/session-lib.sh"
session_begin lexorama-session

xvfb_pid=
for _ in $(seq 20); do
  n=$(( (RANDOM % 800) + 100 ))
  { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
  : >"$work/display"
  Xvfb ":$n" -displayfd 3 -screen 0 ${SESSION_SCREEN:-1280x1024x24} -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.05; done
  [ -s "$work/display" ] && break
  wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=
done
[ -n "$xvfb_pid" ] || { echo "Xvfb did not start" >&2; exit 1; }
pids+=("$xvfb_pid")
export DISPLAY=":$(head -n1 "$work/display")"
[ -n "${SESSION_XKB_LAYOUT:-}" ] && setxkbmap "$SESSION_XKB_LAYOUT"

session_buses

if [ -z "${SESSION_NO_WM:-}" ]; then openbox >"$work/openbox.log" 2>&1 & pids+=($!); fi

session_audio

"$@"
