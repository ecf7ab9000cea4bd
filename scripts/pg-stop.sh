#!/usr/bin/env bash
# Stops the server scripts/pg-start.sh started and removes its folder. The
# folder is $TESSALY_PG_DIR, or the first argument.
set -euo pipefail

who=pg-stop folder_var=TESSALY_PG_DIR prefix=tessaly-pg
. "$(dirname "$0")/server-folder.sh"
[ -d "$dir" ] || exit 0

pgbin=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
runas=()
[ "$(id -u)" -eq 0 ] && runas=(runuser -u postgres --)
if [ -f "$dir/data/postmaster.pid" ]; then
  "${runas[@]}" "$pgbin/pg_ctl" -D "$dir/data" stop -m fast -w >/dev/null
fi
rm -rf "$dir"
