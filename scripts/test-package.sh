#!/usr/bin/env bash
# Builds the Debian package in build-test, validates its desktop entry and AppStream metadata,
# installs it with apt and starts the installed program once. Usage: test-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build-test --target package
deb=$(ls -t build-test/lexorama_*.deb | head -n1)
stage=$(mktemp -d /tmp/lexorama-deb.XXXXXX)
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$deb" "$stage"
desktop-file-validate "$stage/usr/share/applications/lexorama.desktop"
appstreamcli validate --no-net "$stage"/usr/share/metainfo/*.metainfo.xml
echo "$deb: Depends: $(dpkg-deb -f "$deb" Depends)"

# Installed only for this check, unless it was there before.
was_installed=$(dpkg-query -W -f='${Status}' lexorama 2>/dev/null | grep -c "install ok installed" || true)
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./$deb"
rc=0
scripts/with-gui-audio.sh /usr/bin/python3 tests/e2e/test_installed.py /usr/bin/lexorama || rc=$?
[ "$was_installed" = 0 ] && DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq lexorama >/dev/null
exit "$rc"
