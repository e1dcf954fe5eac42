#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The tests start their
# own PostgreSQL cluster (tests/support/pg_test_cluster.sh); the development
# database is not touched. Extra arguments go to ctest (e.g. -R login).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/build.sh
exec ctest --test-dir build --output-on-failure "$@"
