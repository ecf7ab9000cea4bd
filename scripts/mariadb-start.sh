#!/usr/bin/env bash
# Starts a throwaway MariaDB server for the tests: a new data folder in a
# temporary folder, its own port and socket, listening on loopback only, with
# a user `tessaly` that needs no password and may do everything. Prints the
# export lines that point the tests at it:
#
#   eval "$(scripts/mariadb-start.sh)"   ... run the tests ...   scripts/mariadb-stop.sh
#
# The same lines are kept in $TESSALY_MARIADB_DIR/env. Run as root, the server
# runs as the `mysql` system user, as mariadbd will not run as root unasked.
# The machine's own option files (/etc/mysql) are never read.
set -euo pipefail

sbin=${MARIADB_BIN:-/usr/sbin}
if [ ! -x "$sbin/mariadbd" ] || ! command -v mariadb-install-db >/dev/null || ! command -v mariadb >/dev/null; then
  echo "mariadb-start: no MariaDB server (mariadbd, mariadb-install-db, mariadb) found; install the mariadb-server package or set MARIADB_BIN" >&2
  exit 1
fi

# A port nobody listens on, from 53306 up (free-port.sh).
port=${TESSALY_MARIADB_PORT_WANTED:-53306}
last_port=$((port + 100))
. "$(dirname "$0")/free-port.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-mariadb.XXXXXX")
chmod 755 "$dir"
runas=()
if [ "$(id -u)" -eq 0 ]; then
  chown mysql: "$dir"
  runas=(runuser -u mysql --)
fi
socket=$dir/mariadb.sock
stop_server() {
  if [ -f "$dir/mariadbd.pid" ]; then
    kill -9 "$(cat "$dir/mariadbd.pid")" 2>/dev/null || true
    rm -f "$dir/mariadbd.pid"
  fi
}
fail() {
  echo "mariadb-start: $1" >&2
  [ -f "$dir/server.log" ] && tail -n 20 "$dir/server.log" >&2
  [ -s "$dir/mariadbd.out" ] && tail -n 20 "$dir/mariadbd.out" >&2
  stop_server
  rm -rf "$dir"
  exit 1
}

"${runas[@]}" mariadb-install-db --no-defaults --datadir="$dir/data" --auth-root-authentication-method=normal \
  --skip-test-db >"$dir/install.log" 2>&1 || fail "mariadb-install-db failed (see below)"$'\n'"$(tail -n 20 "$dir/install.log")"

next_free_port
for attempt in $(seq 1 20); do
  rm -f "$dir/server.log"
  # The server runs on in the background after this script ends; its
  # output goes to its log.
  "${runas[@]}" "$sbin/mariadbd" --no-defaults --datadir="$dir/data" --socket="$socket" --port="$port" \
    --bind-address=127.0.0.1 --pid-file="$dir/mariadbd.pid" --log-error="$dir/server.log" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_bin --skip-name-resolve \
    --innodb-flush-log-at-trx-commit=0 --innodb-buffer-pool-size=32M --skip-log-bin \
    </dev/null >"$dir/mariadbd.out" 2>&1 &
  server=$!
  started=0
  for _ in $(seq 1 300); do
    if mariadb-admin --no-defaults --socket="$socket" -u root ping >/dev/null 2>&1; then started=1; break; fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  [ "$started" -eq 1 ] && break
  # A server that could not bind its port is started on the next free one.
  grep -qi "bind on tcp/ip port\|address already in use" "$dir/server.log" || fail "the server did not start"
  kill -9 "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$dir/mariadbd.pid"
  port=$((port + 1))
  next_free_port
done
[ "$started" -eq 1 ] || fail "the server did not start on any port"

user=tessaly
mariadb --no-defaults --socket="$socket" -u root -e "
  CREATE USER '$user'@'localhost'; GRANT ALL ON *.* TO '$user'@'localhost' WITH GRANT OPTION;
  CREATE USER '$user'@'127.0.0.1'; GRANT ALL ON *.* TO '$user'@'127.0.0.1' WITH GRANT OPTION;" \
  >"$dir/users.log" 2>&1 || fail "the test user could not be made"$'\n'"$(cat "$dir/users.log")"

cat >"$dir/env" <<ENV
export TESSALY_MARIADB_HOST=127.0.0.1
export TESSALY_MARIADB_PORT=$port
export TESSALY_MARIADB_USER=$user
export TESSALY_MARIADB_SOCKET=$socket
export TESSALY_MARIADB_DIR=$dir
ENV
cat "$dir/env"
