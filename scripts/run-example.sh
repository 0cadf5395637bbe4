#!/usr/bin/env bash
# Installs what is needed, builds everything, installs the editor page and starts the
# example editor on a sample file. Without a display it renders the window offscreen
# to build-kestro/example.png instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRO_BUILD_DIR:-$root/build-kestro}

"$root/scripts/build.sh"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
"${sudo[@]}" "$root/page/Prerequisites_KestroEditor" --monaco "$build/page/npm/node_modules/monaco-editor" --page "$build/page/site"

sample="$root/examples/sample/sample.cpp"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/examples/kestro-example" "$sample"
else
  QT_QPA_PLATFORM=offscreen "$build/examples/kestro-example" --screenshot "$build/example.png" "$sample"
  echo "No display: the example rendered itself to $build/example.png"
fi
