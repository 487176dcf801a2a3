# Sourced by the with-*-audio.sh session scripts: a private work folder that is removed again,
# a private D-Bus session with the accessibility bus switched on, and a PulseAudio null sink
# "ci_sink" as default output. Everything started here is stopped at exit; the exit code of
# the script passes through.

# session_begin PREFIX: the work folder, XDG_RUNTIME_DIR and the clean-up at exit.
session_begin() {
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  export XDG_RUNTIME_DIR="$work/xdg"; mkdir -m 700 "$XDG_RUNTIME_DIR"
  export LANG=${LANG:-C.UTF-8}
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER
  pids=(); dbus_pid=
  trap session_cleanup EXIT
  trap 'exit 130' INT TERM
}

session_cleanup() {
  local rc=$?
  [ -n "$dbus_pid" ] && kill -TERM -- "-$dbus_pid" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ "$rc" -eq 0 ] && [ -z "${SESSION_KEEP:-}" ]; then rm -rf "$work"; else echo "session logs kept in $work" >&2; fi
  exit "$rc"
}

# The session bus, with the accessibility bus on, as a desktop with a screen reader has it.
session_buses() {
  dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$work/dbus"
  export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p "$work/dbus")"
  dbus_pid="$(sed -n 2p "$work/dbus")"
  dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

session_audio() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --load="module-native-protocol-unix" \
    --load="module-null-sink sink_name=ci_sink sink_properties=device.description=CI-Null" \
    --log-target=file:"$work/pulse.log" >/dev/null 2>&1 & pids+=($!)
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl set-default-sink ci_sink >/dev/null 2>&1 || echo "warning: no PulseAudio" >&2
}
