#!/usr/bin/env bash
# Stops the server scripts/pg-start.sh started and removes its folder. The
# folder is $TESSALY_PG_DIR, or the first argument.
set -euo pipefail

dir=${1:-${TESSALY_PG_DIR:-}}
if [ -z "$dir" ]; then
  echo "pg-stop: which server? Give its folder, or set TESSALY_PG_DIR as pg-start.sh printed it" >&2
  exit 1
fi
case "$(basename "$dir")" in
  tessaly-pg.*) ;;
  *) echo "pg-stop: $dir is not a folder pg-start.sh made" >&2; exit 1 ;;
esac
[ -d "$dir" ] || exit 0

pgbin=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
runas=()
[ "$(id -u)" -eq 0 ] && runas=(runuser -u postgres --)
if [ -f "$dir/data/postmaster.pid" ]; then
  "${runas[@]}" "$pgbin/pg_ctl" -D "$dir/data" stop -m fast -w >/dev/null
fi
rm -rf "$dir"
