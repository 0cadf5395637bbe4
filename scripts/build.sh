#!/usr/bin/env bash
# Configures and builds everything (core, Qt engine and widget, designer plugin, example,
# tests, benchmarks, fuzz targets) in one build folder, shared by the test and run commands.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRO_BUILD_DIR:-$root/build-kestro}

"$root/scripts/install-prerequisites.sh"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTRO_BUILD_FUZZERS=ON \
  -DKESTRO_WERROR=ON
cmake --build "$build"
