#!/usr/bin/env bash
# Makes the demo installation in $ORVANTA_HOME (default ~/.local/share/orvanta)
# with the build's orvanta-admin, building it first when needed.
#
#   scripts/demo.sh            asks for the administrator's password (Enter: generate one)
#   scripts/demo.sh --force    replaces an installation that is there
#   echo secret | scripts/demo.sh
#
# The build folder is $TESSALY_BUILD_DIR, default build/ in the repository.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALY_BUILD_DIR:-$repo/build}

if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  cmake -S "$repo" -B "$build" "${generator[@]}" >/dev/null
fi
cmake --build "$build" --target orvanta-admin >/dev/null

exec "$build/bin/orvanta-admin" demo "$@"
