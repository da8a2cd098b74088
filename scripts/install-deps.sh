#!/usr/bin/env bash
# Installs the Debian packages the build, the demo, the tests and the package (dpkg-dev and file
# for dpkg-shlibdeps) need, only those that are missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config clang clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libgl-dev
  libqt6sql6-sqlite libqt6sql6-odbc libqt6sql6-psql
  libcups2-dev cups-daemon cups-client cups-ipp-utils
  libharfbuzz-dev libdeflate-dev libfontconfig-dev libfreetype-dev fonts-liberation
  libzint-dev libcurl4-openssl-dev
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql libsqlite3-dev libpq-dev
  poppler-utils qpdf mupdf-tools zbar-tools enscript ghostscript fonts-urw-base35 python3-aiosmtpd postgresql
  dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
