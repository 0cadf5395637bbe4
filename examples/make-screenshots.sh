#!/usr/bin/env bash
# Renders the example editor offscreen on the sample, opened and compared, into
# docs/screenshot-editor.png and docs/screenshot-compare.png.
# Usage: examples/make-screenshots.sh [BUILD_DIR]   (default: build-kestro)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${KESTRO_BUILD_DIR:-$root/build-kestro}}
example=("$build/examples/kestro-example" --page-folder "$build/appdata")
sample="$root/examples/sample"

mkdir -p "$root/docs"
QT_QPA_PLATFORM=offscreen "${example[@]}" --screenshot "$root/docs/screenshot-editor.png" "$sample/sample.cpp"
QT_QPA_PLATFORM=offscreen "${example[@]}" --screenshot "$root/docs/screenshot-compare.png" \
  --compare "$sample/sample-original.cpp" "$sample/sample.cpp"
echo "Wrote docs/screenshot-editor.png and docs/screenshot-compare.png"
