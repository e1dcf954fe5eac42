#!/usr/bin/env bash
# Builds the benchmarks and runs them against a private throwaway cluster:
#   bench/run.sh [rows …]      (default 10000 100000 300000 items)
# Each figure is printed beside its baseline, timed in the same run, and as their ratio; the
# memory per extra row is the growth of memory between two sizes against the growth of the text.
# Then the start-up: the login window painted and answering, against a bare dialog with two
# line edits, each a fresh process, medians of 5. Last the user actions at their default sizes:
# a raw-material acceptance and a reserve against 100 000 stock rows, a work record save against
# 100 000 work records, and the production overviews with 20 000 order lines. Then the export of a
# list of 100 000 rows (XLSX and CSV) and the reports of a month with 100 000 work records.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${ZORVEK_BENCH_PGPORT:-55461}
dir="$PWD/build-bench/bench-pg"
sizes=("${@:-10000 100000 300000}")
read -r -a sizes <<<"${sizes[*]}"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEK_BENCHMARKS=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target bench_lists bench_startup bench_acceptance bench_reserve bench_worksave bench_orders bench_reports >/dev/null
tests/support/pg_test_cluster.sh start "$dir" "$port" >/dev/null
trap 'tests/support/pg_test_cluster.sh stop "$dir" "$port" >/dev/null' EXIT
export QT_QPA_PLATFORM=offscreen ZORVEK_TEST_PGHOST=127.0.0.1 ZORVEK_TEST_PGPORT=$port
out=$(mktemp -d)
for n in "${sizes[@]}"; do
  echo "== $n items"
  build-bench/bench/bench_lists "$n" | tee "$out/$n.txt" | grep -v '^key '
done
echo "== memory per extra row (growth of memory / growth of text)"
prev=
for n in "${sizes[@]}"; do
  if [[ -n $prev ]]; then
    awk -v a="$prev" -v b="$n" '
      FNR == 1 { f++ }
      $1 == "key" && $2 == "peak_mib" { peak[f] = $3 }
      $1 == "key" && $2 == "text_mib" { text[f] = $3 }
      END {
        dm = (peak[2] - peak[1]) * 1048576 / (b - a); dt = (text[2] - text[1]) * 1048576 / (b - a)
        printf "%s -> %s rows: %.0f B per row against %.0f B of text, ratio %.2f\n", a, b, dm, dt, dm / dt
      }' "$out/$prev.txt" "$out/$n.txt"
  fi
  prev=$n
done
echo "== start-up"
build-bench/bench/bench_startup
for b in bench_acceptance bench_reserve bench_worksave bench_orders bench_reports; do
  echo "== $b"
  build-bench/bench/$b
done
rm -rf "$out"
