#!/usr/bin/env bash
# Configures and builds ZORVEK.ERP into build/ (the program is build/zorvek-erp).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
