#!/usr/bin/env bash
# Builds the project into build/ (or, with --sanitize, into build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer), installing the missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DORDEXA_SANITIZE=ON)
else
  build_dir=build
  cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi

bash scripts/install-deps.sh
cmake -S . -B "$build_dir" "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
