#!/usr/bin/env bash
# Builds the whole program and its unit tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (GCC) in build-sanitize, then runs the unit tests and the end-to-end tests against that build.
# Any report ends the run with a failure; leaks inside system libraries are suppressed
# (tests/sanitize/lsan.supp), ours are not.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-sanitize"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DLEXORAMA_TESTS=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# Set before building too: the test lists are read from the sanitized test programs.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --build "$build" -j2
export LANG=C.UTF-8
ctest --test-dir "$build" --output-on-failure --timeout 900 ${LEXORAMA_SANITIZE_CTEST_ARGS:-}
