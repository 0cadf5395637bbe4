#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: unit tests (also under
# AddressSanitizer and UBSan), the script test in Node.js, bounded fuzz runs, the
# real-browser tests (offscreen) and the package-consumer build. Then the plain build: a
# second folder configured with the default generator and compiler, as a new user's
# `cmake -S . -B build && cmake --build build` gives, with warnings as errors so that a
# warning of the default compiler cannot creep in, and its unit and package tests (its
# /usr prefix makes the package test check the system Debian package).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRO_BUILD_DIR:-$root/build-kestro}
plain=${KESTRO_PLAIN_BUILD_DIR:-$root/build-plain}

"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --timeout 1200 -j "$(nproc)"

echo "The plain build in $plain"
cmake -S "$root" -B "$plain" -DCMAKE_INSTALL_PREFIX=/usr -DKESTRO_WERROR=ON
cmake --build "$plain" --parallel "$(nproc)"
ctest --test-dir "$plain" --output-on-failure --timeout 1200 -j "$(nproc)" -L 'unit|package'
