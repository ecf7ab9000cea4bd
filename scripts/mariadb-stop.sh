#!/usr/bin/env bash
# Stops the server scripts/mariadb-start.sh started and removes its folder.
# The folder is $TESSALY_MARIADB_DIR, or the first argument.
set -euo pipefail

dir=${1:-${TESSALY_MARIADB_DIR:-}}
if [ -z "$dir" ]; then
  echo "mariadb-stop: which server? Give its folder, or set TESSALY_MARIADB_DIR as mariadb-start.sh printed it" >&2
  exit 1
fi
case "$(basename "$dir")" in
  tessaly-mariadb.*) ;;
  *) echo "mariadb-stop: $dir is not a folder mariadb-start.sh made" >&2; exit 1 ;;
esac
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
