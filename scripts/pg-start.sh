#!/usr/bin/env bash
# Starts a throwaway PostgreSQL server for the tests: a new cluster in a
# temporary folder, its own port and socket folder, trust authentication on
# the socket and on loopback only. Prints the export lines that point the
# tests at it:
#
#   eval "$(scripts/pg-start.sh)"     ... run the tests ...     scripts/pg-stop.sh
#
# The same lines are kept in $TESSALY_PG_DIR/env. Run as root, the server runs
# as the `postgres` system user, since initdb refuses root.
set -euo pipefail

pgbin=${PG_BIN:-}
if [ -z "$pgbin" ]; then
  pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
fi
if [ -z "$pgbin" ] || [ ! -x "$pgbin/initdb" ]; then
  echo "pg-start: no PostgreSQL server binaries (initdb) found; install the postgresql package or set PG_BIN" >&2
  exit 1
fi

# A port nobody listens on, from 55432 up (free-port.sh).
port=${TESSALY_PG_PORT_WANTED:-55432}
last_port=$((port + 100))
. "$(dirname "$0")/free-port.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-pg.XXXXXX")
runas=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$dir"
  runas=(runuser -u postgres --)
fi
fail() {
  echo "pg-start: $1" >&2
  [ -f "$dir/server.log" ] && tail -n 20 "$dir/server.log" >&2
  "${runas[@]}" "$pgbin/pg_ctl" -D "$dir/data" stop -m immediate >/dev/null 2>&1 || true
  rm -rf "$dir"
  exit 1
}

superuser=tessaly
mkdir -p "$dir/socket"
[ "${#runas[@]}" -gt 0 ] && chown postgres: "$dir/socket"
"${runas[@]}" "$pgbin/initdb" -D "$dir/data" -U "$superuser" -A trust -E UTF8 --locale=C.UTF-8 \
  >"$dir/initdb.log" 2>&1 || fail "initdb failed (see below)"$'\n'"$(tail -n 20 "$dir/initdb.log")"
next_free_port
until "${runas[@]}" "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
  -o "-p $port -k $dir/socket -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null 2>"$dir/pg_ctl.err"; do
  grep -qi "could not bind\|could not create any TCP/IP sockets\|address already in use" "$dir/server.log" 2>/dev/null \
    || fail "the server did not start"
  "${runas[@]}" "$pgbin/pg_ctl" -D "$dir/data" stop -m immediate >/dev/null 2>&1 || true
  : >"$dir/server.log"
  port=$((port + 1))
  next_free_port
done

cat >"$dir/env" <<ENV
export TESSALY_PG_HOST=127.0.0.1
export TESSALY_PG_PORT=$port
export TESSALY_PG_USER=$superuser
export TESSALY_PG_DIR=$dir
ENV
cat "$dir/env"
