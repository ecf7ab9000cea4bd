#!/usr/bin/env bash
# Stops the server scripts/mariadb-start.sh started and removes its folder.
# The folder is $TESSALY_MARIADB_DIR, or the first argument.
set -euo pipefail

who=mariadb-stop folder_var=TESSALY_MARIADB_DIR prefix=tessaly-mariadb
. "$(dirname "$0")/server-folder.sh"
[ -d "$dir" ] || exit 0

if [ -f "$dir/mariadbd.pid" ]; then
  pid=$(cat "$dir/mariadbd.pid")
  kill -TERM "$pid" 2>/dev/null || true
  # A clean shutdown takes a moment; one that does not come is forced.
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
fi
rm -rf "$dir"
