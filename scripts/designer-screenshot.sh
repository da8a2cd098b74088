#!/usr/bin/env bash
# Draws docs/designer.png: the designer holding the invoice example, rendered offscreen, so the
# picture in docs/designer.md stays what the designer looks like.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target designer-screenshot
QT_QPA_PLATFORM=offscreen build/bin/designer-screenshot examples/factuur/Factuur.kvf docs/designer.png \
  --select Nummer --sample examples/factuur/R0001.kvx --check --size 1280x900
echo "docs/designer.png written"
