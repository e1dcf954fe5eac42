#!/usr/bin/env bash
# Builds the benchmarks and runs them against a private throwaway cluster.
#   bench/run.sh [rows]      (default 100000 items, and 100000 work records)
set -euo pipefail
cd "$(dirname "$0")/.."
port=55460
dir="$PWD/build-bench/bench-pg"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEK_BENCHMARKS=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target bench_lists bench_worksave >/dev/null
tests/support/pg_test_cluster.sh start "$dir" "$port" >/dev/null
trap 'tests/support/pg_test_cluster.sh stop "$dir" "$port" >/dev/null' EXIT
QT_QPA_PLATFORM=offscreen ZORVEK_TEST_PGHOST=127.0.0.1 ZORVEK_TEST_PGPORT=$port build-bench/bench/bench_lists "${1:-100000}"
QT_QPA_PLATFORM=offscreen ZORVEK_TEST_PGHOST=127.0.0.1 ZORVEK_TEST_PGPORT=$port build-bench/bench/bench_worksave "${1:-100000}"
