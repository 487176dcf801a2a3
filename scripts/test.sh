#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the sanitizer build of
# the character file decoder, its fuzzer, then the unit and end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
export LANG=C.UTF-8
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXORAMA_TESTS=ON
cmake --build build-test
[ -f scripts/test-asan.sh ] && bash scripts/test-asan.sh
[ -f scripts/fuzz-acs.sh ] && bash scripts/fuzz-acs.sh
export LEXORAMA_SHOTS="${LEXORAMA_SHOTS:-$PWD/build-test/screenshots}"
mkdir -p "$LEXORAMA_SHOTS"
ctest --test-dir build-test --output-on-failure --timeout 600
# The Debian package: built, validated, installed and started once.
bash scripts/test-package.sh
# The whole program again with AddressSanitizer and UBSan: unit and end-to-end tests.
if [ -f scripts/test-sanitize-e2e.sh ]; then bash scripts/test-sanitize-e2e.sh; fi
