#!/usr/bin/env bash
# Installs what is missing, builds Lexorama and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXORAMA_TESTS=OFF
cmake --build build
exec ./build/lexorama/lexorama
