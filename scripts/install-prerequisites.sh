#!/usr/bin/env bash
# Installs what building, testing and running KestroEditor needs on Debian 12:
# compilers and build tools, Qt 6 WebEngine, the test and benchmark libraries, the
# MinGW-w64 cross compiler and Wine for the Windows build of the core and its tests, and
# Node.js with npm for the editor page's Monaco library; Xvfb, D-Bus and AT-SPI for the
# accessibility test. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config dpkg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev qt6-tools-dev qt6-tools-dev-tools
  libqscintilla2-qt6-dev libgl-dev
  libxkbcommon-dev  # Qt 6 Gui's CMake package looks for XKB; without it every configure says it is missing
  fonts-dejavu-core
  # The accessibility test: a virtual X server, a D-Bus session, the accessibility bus and
  # the AT-SPI client that reads the editor as a screen reader does
  xvfb dbus-x11 at-spi2-core python3-pyatspi
  g++-mingw-w64-x86-64-posix wine64 googletest
  clangd python3-pylsp python3-pyflakes  # the language servers the language client is tested against (pyflakes: pylsp's diagnostics)
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# Node.js and npm may come from elsewhere than Debian (a Node.js build that bundles npm):
# any working pair will do.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
