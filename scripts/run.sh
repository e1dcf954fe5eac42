#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), prepares the local database with demo data
# and starts the program. Arguments go to the program: [server [database]].
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/build.sh --program
./scripts/dev-db.sh

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  args=""
  (($# > 0)) && args=$(printf ' %q' "$@")
  echo "run: everything is ready, but there is no display (DISPLAY and WAYLAND_DISPLAY are empty)."
  echo "run: to start the program on a virtual display:"
  echo "  xvfb-run -a -s \"-screen 0 1600x1000x24\" $(printf '%q' "$PWD/build/zorvek-erp")$args"
  exit 0
fi

exec build/zorvek-erp "$@"
