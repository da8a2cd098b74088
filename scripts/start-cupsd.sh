#!/usr/bin/env bash
# Starts a private cupsd for the printing tests: its own folders, its own socket, nothing of the
# machine's CUPS touched. Three queues: "Capture" (the default) takes documents as they are,
# "Closed" refuses every job, "Trays" has the test driver with trays, duplex and colour. Every submitted document stays in the spool, so tests can
# read back what was printed.
#
#   source scripts/start-cupsd.sh           exports CUPS_SERVER and ORDEXA_CUPS_SPOOL into the
#                                           calling shell; the daemon stops when that shell ends
#   scripts/start-cupsd.sh COMMAND [ARG...] runs COMMAND with them and then stops the daemon
#
# cupsd needs root; as another user nothing starts and the printing tests skip.

start_private_cupsd() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "start-cupsd: not root, no private cupsd; the printing tests will skip" >&2
    return 0
  fi
  local repo dir owner
  repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  dir="$(mktemp -d /tmp/ordexa-cupsd.XXXXXX)"
  chmod 755 "$dir"
  mkdir -p "$dir"/{etc,spool/tmp,cache,log,state,run}
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/run/cups.sock
LogLevel info
Browsing No
PreserveJobHistory Yes
PreserveJobFiles Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
  cat >"$dir/etc/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
CONF
  # The daemon and its folders go when the shell that started them ends, however it ends. A
  # watcher that owns the daemon does this rather than an EXIT trap, which the calling script may
  # need for itself.
  owner=$$
  (
    /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" &
    cupsd_pid=$!
    tail --pid="$owner" -f /dev/null
    kill "$cupsd_pid"
    wait "$cupsd_pid"
    rm -rf "$dir"
  ) </dev/null >/dev/null 2>&1 &

  export CUPS_SERVER="$dir/run/cups.sock"
  export ORDEXA_CUPS_SPOOL="$dir/spool"
  local tries=0
  until [ -S "$CUPS_SERVER" ] && LC_ALL=C lpstat -r 2>/dev/null | grep -q "scheduler is running"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ]; then
      echo "start-cupsd: cupsd did not start, see $dir/log/error_log" >&2
      unset CUPS_SERVER ORDEXA_CUPS_SPOOL
      return 1
    fi
    sleep 0.1
  done
  lpadmin -p Capture -v file:///dev/null -E
  lpadmin -p Closed -v file:///dev/null
  lpadmin -p Trays -v file:///dev/null -P "$repo/tests/printing/fixtures/trays.ppd" -E
  lpadmin -d Capture
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  start_private_cupsd
  [ $# -gt 0 ] && exec "$@"
else
  start_private_cupsd
fi
