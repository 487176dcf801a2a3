#!/usr/bin/env bash
# Fuzzes the character file reader, the image codec and the sound decoder with libFuzzer
# (clang-14, ASan + UBSan) for a bounded time; fails on any crash, leak, hang or trap.
# Usage: scripts/fuzz-acs.sh   (FUZZ_SECONDS=60 for the reader; the codecs get a third each)
# Crashing inputs land in build-fuzz/artifacts: keep each as a regression test in
# tests/character/acs/acs_regressions/ (reader inputs, name ending in .acs), or sound inputs
# as a case of tests/character/acs/acs_sound_test.cpp.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
codec_seconds=$(( seconds / 3 > 10 ? seconds / 3 : 10 ))

cmake -S "$root" -B "$build" -G Ninja -DLEXORAMA_FUZZ_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j2 --target acs_fuzz_reader acs_fuzz_decompress acs_fuzz_sound acs_seed_gen

corpus="$build/corpus"
rm -rf "$corpus"
mkdir -p "$build/artifacts"
"$build/fuzz/acs_seed_gen" "$corpus" "$root"/tests/character/acs/sounds/*.wav
# The small real characters and past crashers are good seeds too.
for f in "$root/../shared/fixtures/acs/Character2.acs" "$root/../shared/fixtures/acs/Happy Face.acs" \
         "$root"/tests/character/acs/acs_regressions/*.acs; do
  [ -f "$f" ] && cp "$f" "$corpus/reader/" || true
done
cp "$root"/tests/character/acs/sounds/*.wav "$corpus/sound/"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run() {  # run NAME SECONDS
  echo "== acs_fuzz_$1 for $2 s"
  "$build/fuzz/acs_fuzz_$1" "$corpus/$1" -max_total_time="$2" -max_len=20000 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$1-" 2>&1 | tail -n 15
}
status=0
run reader "$seconds" || status=1
run decompress "$codec_seconds" || status=1
run sound "$codec_seconds" || status=1
if [ "$status" -ne 0 ]; then
  echo "fuzz-acs: FAILED; inputs in $build/artifacts" >&2
  exit 1
fi
echo "fuzz-acs: clean"
