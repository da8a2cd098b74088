#!/usr/bin/env bash
# Builds the project and shows it at work in a scratch folder: the sample invoice job dropped into
# an import folder is processed as a PDF-mode program does it, giving a PDF, an archived job file
# and a job-info record.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
tool="$PWD/build/bin/ordexa-tool"
demo=$(mktemp -d /tmp/ordexa-demo.XXXXXX)
export XDG_CONFIG_HOME="$demo/config"
mkdir -p "$demo"/{import,Layout,Archief,PDF,JobInfo}
cp examples/factuur/Factuur.kvf "$demo/Layout/"
cp examples/factuur/R0001.kvx "$demo/import/"

store=(settings --store Lumexa set)
"$tool" "${store[@]}" Setup ImportPath_TEXT "$demo/import"
"$tool" "${store[@]}" kvx LayoutPath_TEXT "$demo/Layout"
"$tool" "${store[@]}" kvx ArchiefPath_TEXT "$demo/Archief"
"$tool" "${store[@]}" kvx PdfPath_TEXT "$demo/PDF"
"$tool" "${store[@]}" KVX JobInfoPath_TEXT "$demo/JobInfo"
"$tool" "${store[@]}" KVX SaveJobInfol_CHECKED 1
"$tool" "${store[@]}" Setup PermantentPDFoutput_CHECKED 1

"$tool" process "$demo/import/R0001.kvx" --pdf-mode
echo "PDF:      $demo/PDF/R0001.pdf"
echo "Archived: $(ls "$demo"/Archief)"
echo "Job info: $(cat "$demo/JobInfo/Factuur/R0001.json")"
