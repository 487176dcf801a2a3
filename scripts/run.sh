#!/usr/bin/env bash
# Installs what is missing, builds Lexorama and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXORAMA_TESTS=OFF
cmake --build build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Lexorama is built in build/lexorama/. It is a desktop program: start it from a graphical session." >&2
  exit 1
fi
exec ./build/lexorama/lexorama
