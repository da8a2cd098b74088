#!/usr/bin/env bash
# Builds and runs every test; --sanitize runs them built with ASan and UBSan instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh "$@"
build_dir=build
[ "${1:-}" = "--sanitize" ] && build_dir=build-asan

# The printing tests print on a private cupsd, which stops when this script ends.
source scripts/start-cupsd.sh

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)"
