#!/usr/bin/env bash
# usage: with-wayland-audio.sh CMD...
# Runs CMD in a private Wayland session: Weston with its headless back end and XWayland
# (DISPLAY names XWayland's X server; SESSION_NO_XWAYLAND=1 leaves it out and unsets
# DISPLAY), a private D-Bus session with the accessibility bus, and a PulseAudio null sink
# "ci_sink" as default output. Everything started here is stopped again; the exit code of
# CMD passes through.
set -euo pipefail
. "$(dirname "$0")/session-lib.sh"
session_begin lexorama-wayland
export XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

xwayland=(--xwayland)
[ -n "${SESSION_NO_XWAYLAND:-}" ] && xwayland=()
# XWayland's sockets live here; Xvfb makes the folder itself, Weston does not.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
socket="wayland-lexorama"
size=${SESSION_SCREEN:-1280x1024x24}; size=${size%x*}
weston --backend=headless-backend.so --socket="$socket" --width="${size%x*}" --height="${size#*x}" \
  --use-pixman --idle-time=0 --debug "${xwayland[@]}" --log="$work/weston.log" >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && { [ -z "${xwayland[*]}" ] || grep -q "xserver listening on display" "$work/weston.log"; } && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "weston did not start" >&2; cat "$work/weston.log" >&2; exit 1; }
export WAYLAND_DISPLAY="$socket"
if [ -n "${xwayland[*]}" ]; then
  display=$(grep -o "xserver listening on display :[0-9]*" "$work/weston.log" | grep -o ":[0-9]*$" || true)
  [ -n "$display" ] || { echo "XWayland did not start" >&2; cat "$work/weston.log" >&2; exit 1; }
  export DISPLAY="$display"
  # Weston starts XWayland on the first X client: wait until it answers.
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

session_buses
session_audio

"$@"
