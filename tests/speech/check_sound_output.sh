#!/usr/bin/env bash
# usage: check_sound_output.sh BUILD_DIR
# Plays speech through a private PulseAudio null sink with the real audio output and checks
# with sox that the whole utterance arrived (not silence, not cut short).
set -euo pipefail
build="${1:?usage: check_sound_output.sh BUILD_DIR}"
export XDG_RUNTIME_DIR="$(mktemp -d /tmp/xdg-runtime.XXXXXX)"; chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
            for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done; rm -rf "$XDG_RUNTIME_DIR"; }
trap cleanup EXIT
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  --load="module-native-protocol-unix" \
  --load="module-null-sink sink_name=speech_check sink_properties=device.description=Speech-Check" \
  --log-target=file:"$XDG_RUNTIME_DIR/pulse.log" >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink speech_check
capture="$XDG_RUNTIME_DIR/capture.raw"
parec -d speech_check.monitor --format=s16le --rate=16000 --channels=1 >"$capture" & pids+=($!)
"$build/tests/speech/speech_tests" --gtest_filter='SoundServer.*' 2>&1 | grep -E '^\[ +(OK|FAILED|SKIPPED) ' 
kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true
stat="$(sox -t raw -r 16000 -e signed -b 16 -c 1 "$capture" -n stat 2>&1)"
rms="$(awk -F: '/RMS +amplitude/ {gsub(/ /,"",$2); print $2}' <<<"$stat")"
# From the first to the last loud sample: the synthesized utterance spans 4.67 s.
span="$(sox -t raw -r 16000 -e signed -b 16 -c 1 "$capture" -n silence 1 0.01 1% reverse silence 1 0.01 1% reverse stat 2>&1 \
        | awk -F: '/Length/ {gsub(/ /,"",$2); print $2}')"
echo "captured: rms $rms, speech over ${span}s"
awk -v r="$rms" -v s="$span" 'BEGIN { exit !(r > 0.02 && s > 4.5) }' || { echo "FAILED: speech missing or cut short"; exit 1; }
echo "OK"
