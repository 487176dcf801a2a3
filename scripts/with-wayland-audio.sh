#!/usr/bin/env bash
# usage: with-wayland-audio.sh CMD...
# Runs CMD in a private Wayland session: Weston with its headless back end and XWayland
# (DISPLAY names XWayland's X server; SESSION_NO_XWAYLAND=1 leaves it out and unsets
# DISPLAY), a private D-Bus session with the accessibility bus, and a PulseAudio null sink
# "ci_sink" as default output. Everything started here is stopped again; the exit code of
# CMD passes through.
set -euo pipefail
work=$(mktemp -d /tmp/lexorama-wayland.XXXXXX)
export XDG_RUNTIME_DIR="$work/xdg"; mkdir -m 700 "$XDG_RUNTIME_DIR"
export LANG=${LANG:-C.UTF-8}
export XDG_SESSION_TYPE=wayland
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
pids=(); dbus_pid=
cleanup() {
  rc=$?
  [ -n "$dbus_pid" ] && kill -TERM -- "-$dbus_pid" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ "$rc" -eq 0 ] && [ -z "${SESSION_KEEP:-}" ]; then rm -rf "$work"; else echo "session logs kept in $work" >&2; fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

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

dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$work/dbus"
export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p "$work/dbus")"
dbus_pid="$(sed -n 2p "$work/dbus")"
dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --load="module-native-protocol-unix" \
  --load="module-null-sink sink_name=ci_sink sink_properties=device.description=CI-Null" \
  --log-target=file:"$work/pulse.log" >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink ci_sink >/dev/null 2>&1 || echo "warning: no PulseAudio" >&2

"$@"
