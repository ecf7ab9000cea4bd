#!/usr/bin/env bash
# Runs every test: installs the dependencies, builds, starts a throwaway
# PostgreSQL server and a throwaway MariaDB server for the tests that need
# them, runs CTest, stops both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# Only the servers started here are stopped at the end, never ones the
# calling shell points at.
unset TESSALY_PG_DIR TESSALY_MARIADB_DIR
stop_servers() {
  if [ -n "${TESSALY_PG_DIR:-}" ]; then bash scripts/pg-stop.sh >/dev/null 2>&1 || true; fi
  if [ -n "${TESSALY_MARIADB_DIR:-}" ]; then bash scripts/mariadb-stop.sh >/dev/null 2>&1 || true; fi
}
trap stop_servers EXIT
eval "$(bash scripts/pg-start.sh)"
eval "$(bash scripts/mariadb-start.sh)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
