#!/usr/bin/env bash
# Builds the project and shows it at work in a scratch folder: a demo settings store and the
# sample invoice job turned into a PDF.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
tool="$PWD/build/src/app/tool/ordexa-tool"
demo=$(mktemp -d /tmp/ordexa-demo.XXXXXX)
export XDG_CONFIG_HOME="$demo/config"
mkdir -p "$demo"/{import,layouts,archive,pdf}
cp examples/factuur/Factuur.kvf "$demo/layouts/"
cp examples/factuur/R0001.kvx "$demo/import/"

"$tool" settings set Setup ImportPath_TEXT "$demo/import"
"$tool" settings set kvx LayoutPath_TEXT "$demo/layouts"
"$tool" settings set kvx ArchiefPath_TEXT "$demo/archive"
"$tool" settings set kvx PdfPath_TEXT "$demo/pdf"
echo "Settings store in $XDG_CONFIG_HOME:"
"$tool" settings list

echo "Job $demo/import/R0001.kvx:"
"$tool" dump "$demo/import/R0001.kvx" | head -n 4
"$tool" render "$demo/layouts/Factuur.kvf" --data "Job=$demo/import/R0001.kvx" --pdf "$demo/pdf/R0001.pdf"
echo "PDF: $demo/pdf/R0001.pdf"
