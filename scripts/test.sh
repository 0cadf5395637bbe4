#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: unit tests (also under
# AddressSanitizer and UBSan), the script test in Node.js, bounded fuzz runs, the
# real-browser tests (offscreen) and the package-consumer build. Then the plain build: a
# second folder configured with the default generator and compiler, as a new user's
# `cmake -S . -B build && cmake --build build` gives, with warnings as errors so that a
# warning of the default compiler cannot creep in, and its unit and package tests (its
# /usr prefix makes the package test check the system Debian package). Last the Windows
# build: the core and its unit, recording-engine and file tests cross-built with MinGW-w64
# and run under Wine (when the prerequisites script could install both).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRO_BUILD_DIR:-$root/build-kestro}
plain=${KESTRO_PLAIN_BUILD_DIR:-$root/build-plain}
windows=${KESTRO_WINDOWS_BUILD_DIR:-$root/build-windows}

# Each suite's ctest tally adds up to the last line of the run, and a failed suite fails
# the run after the others have had their turn.
passed=0
failed=0
status=0
suites=()
run_suite() {
  local name=$1
  shift
  local log
  log=$(mktemp)
  if ! ctest "$@" 2>&1 | tee "$log"; then status=1; fi
  local tally
  tally=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  rm -f "$log"
  if [ -z "$tally" ]; then
    status=1
    suites+=("$name: no tally")
    return
  fi
  local suite_failed suite_total
  suite_failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$tally")
  suite_total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$tally")
  passed=$((passed + suite_total - suite_failed))
  failed=$((failed + suite_failed))
  suites+=("$name: $((suite_total - suite_failed)) of $suite_total")
}

"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
run_suite "everything" --test-dir "$build" --output-on-failure --timeout 1200 -j "$(nproc)"

echo "The plain build in $plain"
cmake -S "$root" -B "$plain" -DCMAKE_INSTALL_PREFIX=/usr -DKESTRO_WERROR=ON
cmake --build "$plain" --parallel "$(nproc)"
run_suite "plain build" --test-dir "$plain" --output-on-failure --timeout 1200 -j "$(nproc)" -L 'unit|package'

if command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 && [ -x /usr/lib/wine/wine64 ]; then
  echo "The Windows build in $windows (MinGW-w64; its tests under Wine)"
  started=$SECONDS
  cmake -S "$root" -B "$windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MinGW-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRO_BUILD_QT=OFF -DKESTRO_BUILD_BENCHMARKS=OFF \
    -DKESTRO_BUILD_PAGE=OFF -DKESTRO_WERROR=ON
  cmake --build "$windows"
  run_suite "Windows build" --test-dir "$windows" --output-on-failure --timeout 600 -j "$(nproc)"
  echo "The Windows build and its tests took $((SECONDS - started)) s"
else
  echo "No Windows build: it needs g++-mingw-w64-x86-64-posix and wine64 (scripts/install-prerequisites.sh)"
fi

echo "Suites: $(IFS=';'; echo "${suites[*]}" | sed 's/;/; /g')"
echo "Tests: $passed passed, $failed failed"
exit "$status"
