#!/usr/bin/env bash
# Builds and runs every test; --sanitize runs them built with ASan and UBSan instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh "$@"
build_dir=build
[ "${1:-}" = "--sanitize" ] && build_dir=build-asan

# The printing tests print on a private cupsd, which stops when this script ends.
source scripts/start-cupsd.sh

# GCC 12's LeakSanitizer misreads glibc's dynamic TLS (a bogus range, "Tracer caught signal 11"
# at exit) once a process has caught an exception and then loaded more plug-ins; it is told not to
# track dynamic TLS.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The database tests talk to a private PostgreSQL server; without one they skip those cases.
pg_dir="$PWD/$build_dir/postgres-test"
if pg_env=$(bash scripts/start-postgres.sh start "$pg_dir"); then
  export $pg_env
  trap 'bash "'"$PWD"'/scripts/start-postgres.sh" stop "'"$pg_dir"'"' EXIT
else
  echo "test.sh: the PostgreSQL test server did not start; its tests will be skipped" >&2
fi
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)"
