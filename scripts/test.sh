#!/usr/bin/env bash
# Runs every test: installs the dependencies, builds, starts a throwaway
# PostgreSQL server for the tests that need one, runs CTest, stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
eval "$(bash scripts/pg-start.sh)"
trap 'bash scripts/pg-stop.sh >/dev/null 2>&1 || true' EXIT
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
