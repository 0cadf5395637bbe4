#!/usr/bin/env bash
# Builds the Debian package of KestroEditor for the /usr prefix (the page then lives in
# /usr/share/Monaco, where the packaged library looks for it) and prints its path.
#   scripts/package-deb.sh [build folder]     (default: build-deb/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-deb}

"$root/scripts/install-prerequisites.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKESTRO_BUILD_TESTS=OFF -DKESTRO_BUILD_BENCHMARKS=OFF -DKESTRO_BUILD_FUZZERS=OFF
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/packages/*.deb
