#!/usr/bin/env bash
# Builds the Debian package of Ordexa and Lumexa from build/ (see scripts/build.sh) and prints
# its path. Install it with: sudo apt install ./build/package/ordexa_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
out="$PWD/build/package"
rm -rf "$out"
(cd build && cpack -G DEB -B "$out" >/dev/null)
ls "$out"/ordexa_*.deb
