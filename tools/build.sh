#!/usr/bin/env bash
# Configures and builds Vistrel in ./build: every target, or the ones named
# (tools/build.sh vistrel builds the program alone).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j "$(nproc)" "${targets[@]}"
