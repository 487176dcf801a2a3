#!/usr/bin/env bash
# Installs the Debian 12 packages Lexorama needs. Usage: install-deps.sh [build|test]
#   build: what compiling and running the program needs
#   test:  also what the unit, fuzz and end-to-end tests need
set -euo pipefail
mode="${1:-build}"
build_pkgs=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-multimedia-dev libgl-dev libxcb1-dev
  libespeak-ng-dev espeak-ng-data flite1-dev libsndfile1-dev libsqlcipher-dev libssl-dev
  libavcodec-dev libavutil-dev
  fonts-dejavu-core qt6-wayland qt6-translations-l10n
)
test_pkgs=(
  libgtest-dev libgmock-dev clang-14 libclang-rt-14-dev
  xvfb xauth x11-utils x11-xserver-utils x11-xkb-utils xkb-data xclip xdotool imagemagick openbox
  pulseaudio pulseaudio-utils sox espeak-ng sqlcipher
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0 libglib2.0-bin
  weston xwayland python3-gi
  dpkg-dev file appstream desktop-file-utils
)
pkgs=("${build_pkgs[@]}")
[ "$mode" = test ] && pkgs+=("${test_pkgs[@]}")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
