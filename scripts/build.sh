#!/usr/bin/env bash
# Configures and builds ZORVEK.ERP into build/.
#
#   scripts/build.sh            everything: the program, the tests, the package's icons
#                               (scripts/test.sh), with the compiler's output as it comes
#   scripts/build.sh --program  only the program build/zorvek-erp (scripts/run.sh); the
#                               compiler's output goes to build/build.log and is shown only
#                               when the build fails
set -euo pipefail
cd "$(dirname "$0")/.."

configure=(cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo)

if [[ ${1:-} != --program ]]; then
  "${configure[@]}"
  exec cmake --build build -j"$(nproc)"
fi

if [[ -x build/zorvek-erp ]]; then
  echo "build: bringing the program up to date"
else
  echo "build: building the program; the first build takes a few minutes"
fi
mkdir -p build
log=build/build.log
start=$SECONDS
if ! { "${configure[@]}" && cmake --build build -j"$(nproc)" --target zorvek-erp; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "build: the build failed (its output is above and in $log)" >&2
  exit 1
fi
echo "build: the program is ready ($((SECONDS - start)) s; compiler output in $log)"
