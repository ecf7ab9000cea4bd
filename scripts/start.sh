#!/usr/bin/env bash
# Sets everything up and opens the wizard on the demo installation: installs
# the dependencies, builds, creates the demo platform installation in
# $ORVANTA_HOME (default ~/.local/share/orvanta) when there is none, and
# starts Tessaly. Arguments go to Tessaly (e.g. /I DEFAULT).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
home=${ORVANTA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/orvanta}
if [ ! -f "$home/catalog.db" ]; then
  bash scripts/demo.sh
fi
exec ./build/bin/tessaly "$@"
