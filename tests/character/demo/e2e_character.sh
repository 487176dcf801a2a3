#!/usr/bin/env bash
# End-to-end check of the character engine on a real desktop: a real character file is
# loaded, shown, speaks (sound captured from the sound server, balloon on screen),
# plays, moves and hides; a wave file is played as speech; bad input is dropped.
# Runs under the caller's X display and PulseAudio server, or starts its own.
#   e2e_character.sh [path/to/lexorama-character-demo]
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
demo="${1:-${LEXORAMA_CHARACTER_DEMO:-$root/build/src/character/lexorama-character-demo}}"
fixtures="${LEXORAMA_FIXTURES_DIR:-$root/../shared/fixtures}"
genie="$fixtures/acs/Genie.acs"
work="$(mktemp -d /tmp/e2e-character.XXXXXX)"
pids=()
passed=0
failed=0

cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    [ -n "${own_runtime:-}" ] && rm -rf "$own_runtime"
    [ -z "${KEEP_E2E:-}" ] && rm -rf "$work"
}
trap cleanup EXIT

check() {  # check NAME COMMAND...
    local name="$1"; shift
    if "$@"; then passed=$((passed + 1)); echo "ok - $name"
    else failed=$((failed + 1)); echo "FAIL - $name"; fi
}

if [ ! -x "$demo" ] || [ ! -f "$genie" ]; then
    echo "missing demo ($demo) or fixture ($genie)"
    echo "0 passed, 1 failed"
    exit 1
fi

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    own_runtime="$(mktemp -d /tmp/xdg-runtime.XXXXXX)"; chmod 700 "$own_runtime"
    export XDG_RUNTIME_DIR="$own_runtime"
fi
export LANG=C.UTF-8
export XDG_CONFIG_HOME="$work/config"  # the engine's settings stay out of the user's home

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    for n in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { dpy=":$n"; break; }
    done
    Xvfb "$dpy" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 & pids+=($!)
    export DISPLAY="$dpy"
    for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
if ! pactl info >/dev/null 2>&1; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --load="module-native-protocol-unix" \
        --load="module-null-sink sink_name=e2e_sink sink_properties=device.description=E2E-Null" \
        --log-target=file:"$work/pulse.log" >/dev/null 2>&1 & pids+=($!)
    for _ in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl set-default-sink e2e_sink
fi
monitor="$(pactl get-default-sink 2>/dev/null).monitor"

record() {  # record FILE: capture the sound server until stop_recording
    parec -d "$monitor" --format=s16le --rate=22050 --channels=1 >"$1" 2>/dev/null &
    recorder=$!
    pids+=($recorder)
    # The capture has started once the monitor's silence arrives.
    for _ in $(seq 1 50); do [ -s "$1" ] && break; sleep 0.1; done
}
stop_recording() { kill "$recorder" 2>/dev/null; wait "$recorder" 2>/dev/null; }
rms() { sox -t raw -r 22050 -e signed -b 16 -c 1 "$1" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}'; }
louder_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# 1. Show, speak with the balloon, play, move, hide.
record "$work/speech.raw"
timeout 120 "$demo" "$genie" left:300 top:300 show wait-done \
    speak:"Hello, I am the genie of Lexorama. I read your texts aloud." \
    wait-balloon wait:1200 shot:"$work/speaking.png" wait-done \
    play:Greet wait-done move:600,200 wait-done hide wait-done >"$work/run1.log" 2>"$work/run1.err"
code=$?
stop_recording
cat "$work/run1.log"

check "the demo ends normally" [ "$code" -eq 0 ]
check "the real character loads" grep -q '^loaded Genie with [0-9]* animations' "$work/run1.log"
check "show, speak, play, move and hide run in order" \
    bash -c "grep '^done' '$work/run1.log' | tr '\n' ' ' | grep -q 'done show done speak done play done move done hide'"
check "the balloon shows the spoken words" grep -Eq '^balloon [0-9-]+,[0-9-]+ [0-9]+x[0-9]+: Hello' "$work/run1.log"
check "the speech is heard" louder_than "$(rms "$work/speech.raw")" 0.01
check "the move ends at the target" grep -q '^end position 600,200 visible 0' "$work/run1.log"

# The screenshot: the character's pixels and the pale balloon above it.
if [ -f "$work/speaking.png" ]; then
    read -r cx cy cw ch < <(sed -nE 's/^shot .* character ([0-9-]+),([0-9-]+) ([0-9]+)x([0-9]+)$/\1 \2 \3 \4/p' "$work/run1.log")
    read -r bx by bw bh < <(sed -nE 's/^balloon ([0-9-]+),([0-9-]+) ([0-9]+)x([0-9]+):.*/\1 \2 \3 \4/p' "$work/run1.log")
    character_lit=$(convert "$work/speaking.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage -fill white +opaque black \
        -format '%[fx:mean]' info: 2>/dev/null || echo 0)
    balloon_bright=$(convert "$work/speaking.png" -crop "$((bw / 2))x$((bh / 3))+$((bx + bw / 4))+$((by + bh / 4))" +repage \
        -colorspace gray -format '%[fx:mean]' info: 2>/dev/null || echo 0)
    check "the character is drawn on the screen" louder_than "$character_lit" 0.1
    check "the balloon is drawn above the character" \
        bash -c "louder_than() { awk -v a=\"\$1\" -v b=\"\$2\" 'BEGIN { exit !(a > b) }'; }; louder_than '$balloon_bright' 0.7 && [ $((by + bh)) -le $((cy + ch / 2)) ]"
else
    check "the screenshot was taken" false
fi

# 2. A wave file as speech; an unreadable one and an unknown animation are dropped.
sox -n -r 22050 -c 1 -b 16 "$work/tone.wav" synth 1.5 sine 440 vol 0.5 2>/dev/null
printf 'not a wave' >"$work/broken.wav"
record "$work/wave.raw"
timeout 60 "$demo" "$genie" show-fast wave:"$work/broken.wav" play:NoSuchAnimation \
    wave:"$work/tone.wav" wait-done play:Wave wait-done wait:1000 >"$work/run2.log" 2>"$work/run2.err" &
demo_pid=$!
sleep 1.5
window=$(xdotool search --name "Lexorama character" 2>/dev/null | head -1)
state=$( [ -n "$window" ] && xprop -id "$window" _NET_WM_STATE _NET_WM_WINDOW_TYPE 2>/dev/null )
wait "$demo_pid"
code=$?
stop_recording
echo "$state"
check "the character window is a tool window, above others and out of the taskbar" \
    bash -c "grep -q SKIP_TASKBAR <<<'$state' && grep -q _NET_WM_STATE_ABOVE <<<'$state' && grep -q WINDOW_TYPE_UTILITY <<<'$state'"
cat "$work/run2.log"
check "bad requests are dropped and the rest runs" \
    bash -c "[ $code -eq 0 ] && grep '^done' '$work/run2.log' | tr '\n' ' ' | grep -q 'done show done speak done play done speak done play'"
check "the wave file is heard" louder_than "$(rms "$work/wave.raw")" 0.05

# 3. The sounds of animation frames (DoMagic2 has a long one, on its way back to rest; very
#    short ones lose their start to the capture), and none when the character's sound
#    effects are off.
for sounds in 1 0; do
    record "$work/sounds$sounds.raw"
    timeout 60 "$demo" "$genie" sounds:$sounds show-fast wait:300 play:DoMagic2 wait-done play:RestPose wait-done wait:800 >"$work/sounds$sounds.log" 2>&1
    stop_recording
done
check "frame sounds are heard" louder_than "$(rms "$work/sounds1.raw")" 0.01
check "no frame sounds with sound effects off" louder_than 0.001 "$(rms "$work/sounds0.raw")"

# 4. The user's side: the pop-up menu by right click, its command, dragging.
timeout 60 "$demo" "$genie" command:AdvCharOptions,"Advanced options" left:300 top:300 show-fast wait:5000 \
    >"$work/run4.log" 2>&1 &
demo_pid=$!
sleep 2
xdotool mousemove 364 364 click 3
sleep 0.7
import -window root "$work/menu.png" 2>/dev/null
xdotool key Down Return  # the first entry: the program's command
sleep 0.5
xdotool mousemove 364 380 mousedown 1 mousemove 380 390 mousemove 450 420 mouseup 1
wait "$demo_pid"
cat "$work/run4.log"
check "a command chosen in the pop-up menu reaches the program" grep -q '^command AdvCharOptions$' "$work/run4.log"
check "dragging moves the character and reports its end" \
    bash -c "grep -q '^drag-complete CharacterID 450,420$' '$work/run4.log' && grep -q '^end position 386,340 ' '$work/run4.log'"

# 5. A file that is no character is reported, not a crash.
timeout 30 "$demo" "$work/broken.wav" show >"$work/run3.log" 2>&1
code=$?
check "a broken character file is reported as a failed load" \
    bash -c "[ $code -eq 1 ] && grep -q '^load failed' '$work/run3.log'"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
