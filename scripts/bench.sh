#!/usr/bin/env bash
# Builds and runs every benchmark (optimised build in build-bench/); each prints its figures.
# With names (bench_textjob ...) only those run. A failing benchmark does not stop the others;
# the exit status says whether any failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)"
# Executables only, wherever a bench's CMake file puts them: the build tree also holds folders
# named after the benches (bench_*_autogen).
mapfile -t benches < <(find build-bench/bench -type f -name 'bench_*' -perm -u+x | sort)
if [ "$#" -gt 0 ]; then
  wanted=("$@")
  selected=()
  for bench in "${benches[@]}"; do
    for name in "${wanted[@]}"; do
      [ "$(basename "$bench")" = "$name" ] && selected+=("$bench")
    done
  done
  benches=("${selected[@]}")
fi
[ "${#benches[@]}" -gt 0 ] || { echo "bench.sh: no benchmark to run" >&2; exit 1; }
# The printing benchmarks print on a private cupsd, which stops when this script ends.
source scripts/start-cupsd.sh
# Benchmarks that draw need no screen.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
failed=()
for bench in "${benches[@]}"; do
  echo "== $(basename "$bench")"
  "$bench" || failed+=("$(basename "$bench")")
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "bench.sh: failed: ${failed[*]}" >&2
  exit 1
fi
