#!/usr/bin/env bash
# Builds the project and shows it at work on a demo store in a scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
build_dir=build
tool="$PWD/$build_dir/src/app/tool/ordexa-tool"
demo=$(mktemp -d /tmp/ordexa-demo.XXXXXX)
export XDG_CONFIG_HOME="$demo/config"
mkdir -p "$demo"/{import,layouts,archive,pdf}

echo "Demo store in $XDG_CONFIG_HOME"
"$tool" settings set Setup ImportPath_TEXT "$demo/import"
"$tool" settings set Setup ToonFoutmeldingen_CHECKED 1
"$tool" settings set kvx LayoutPath_TEXT "$demo/layouts"
"$tool" settings set kvx ArchiefPath_TEXT "$demo/archive"
"$tool" settings set kvx PdfPath_TEXT "$demo/pdf"
"$tool" settings set Text PicaSize_VALUE 11
"$tool" settings list
echo "Import path: $("$tool" settings get Setup ImportPath_TEXT)"
