#!/usr/bin/env sh
# Regenerates the compressed frame sounds the tests decode: short sine tones written by
# FFmpeg's own encoders into RIFF WAVE files, as characters in the wild carry them.
set -e
cd "$(dirname "$0")"
tone() {  # tone RATE SECONDS OUT ENCODER [OPTIONS...]
  rate=$1 seconds=$2 out=$3
  shift 3
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:sample_rate=$rate:duration=$seconds" \
    -ac 1 -fflags +bitexact -flags:a +bitexact -c:a "$@" "$out"
}
tone 16000 0.6 mp3.wav libmp3lame -b:a 24k
tone 16000 0.6 mp2.wav mp2 -b:a 32k
tone 8000 0.6 gsm.wav libgsm_ms
tone 11025 0.4 ms-adpcm.wav adpcm_ms
tone 11025 0.4 ima-adpcm.wav adpcm_ima_wav
# No library decodes Lernout & Hauspie CELP: the GSM sound relabelled stands in for one.
cp gsm.wav lh-celp.wav
printf '\160' | dd of=lh-celp.wav bs=1 seek=20 conv=notrunc 2>/dev/null
