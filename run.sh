#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the program.
# OMRA_ENDPOINTS may name a file of game server settings (see the README).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMRA_TESTS=OFF \
  -DOMRA_BENCH=OFF
cmake --build build/release --target auto-omra -j "$(nproc)"
exec ./build/release/src/auto-omra
