#!/usr/bin/env bash
# Builds the character file tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (GCC, decoder-only build: no Qt) in build-asan and runs them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DLEXORAMA_FUZZ_ONLY=ON -DLEXORAMA_ACS_TESTS=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j2 --target acs_tests
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# enable_testing() lives in the decoder's own folder in this build.
ctest --test-dir "$build/src/character/acs" -L unit --output-on-failure -j2
