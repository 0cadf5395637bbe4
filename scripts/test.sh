#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: unit tests (also under
# AddressSanitizer and UBSan), the script test in Node.js, bounded fuzz runs, the
# real-browser tests (offscreen) and the package-consumer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRO_BUILD_DIR:-$root/build-kestro}

"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --timeout 1200 -j "$(nproc)"
