#!/usr/bin/env bash
# A private PostgreSQL server for the tests, in a folder of its own:
#   start-postgres.sh start DIR   prints "PGHOST=... PGPORT=... PGUSER=..." for the tests
#   start-postgres.sh stop DIR
# It listens on a free port of 127.0.0.1 and a socket in DIR, and trusts the user ordexa_test.
# PostgreSQL refuses to run as root; root runs it as the user postgres.
set -euo pipefail
bin=${PG_BIN:-/usr/lib/postgresql/15/bin}
action=${1:?start or stop}
dir=$(realpath -m "${2:?folder}")

as_server_user=()
if [ "$(id -u)" = 0 ]; then
  as_server_user=(runuser -u postgres --)
fi

case "$action" in
start)
  rm -rf "$dir"
  mkdir -p "$dir"
  [ "$(id -u)" = 0 ] && chown postgres "$dir"
  "${as_server_user[@]}" "$bin/initdb" -D "$dir/data" -A trust -U ordexa_test >"$dir/initdb.log" 2>&1
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  "${as_server_user[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-h 127.0.0.1 -p $port -k $dir" start >/dev/null
  echo "PGHOST=127.0.0.1 PGPORT=$port PGUSER=ordexa_test"
  ;;
stop)
  if [ -d "$dir/data" ]; then
    "${as_server_user[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
