#!/usr/bin/env bash
# usage: with-gui-audio.sh CMD...
# Runs CMD with a private Xvfb display (-noreset, so the clipboard and root properties
# survive), a private D-Bus session with the accessibility bus, openbox as window manager,
# and a PulseAudio null sink "ci_sink" as default output. Everything started here is
# stopped again; the exit code of CMD passes through.
set -euo pipefail
work=$(mktemp -d /tmp/lexorama-session.XXXXXX)
export XDG_RUNTIME_DIR="$work/xdg"; mkdir -m 700 "$XDG_RUNTIME_DIR"
export LANG=${LANG:-C.UTF-8}
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER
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

dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$work/dbus"
export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p "$work/dbus")"
dbus_pid="$(sed -n 2p "$work/dbus")"
dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

if [ -z "${SESSION_NO_WM:-}" ]; then openbox >"$work/openbox.log" 2>&1 & pids+=($!); fi

pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --load="module-native-protocol-unix" \
  --load="module-null-sink sink_name=ci_sink sink_properties=device.description=CI-Null" \
  --log-target=file:"$work/pulse.log" >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink ci_sink >/dev/null 2>&1 || echo "warning: no PulseAudio" >&2

"$@"
