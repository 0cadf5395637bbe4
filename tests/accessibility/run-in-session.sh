#!/usr/bin/env bash
# Runs a command as it would run on a desktop with a screen reader: its own virtual X
# server (Xvfb), its own D-Bus session, and the accessibility bus with the screen-reader
# flag set (what Orca sets when it starts). Everything it starts goes when the command
# ends. Exits 77 (a skip for ctest) with a message when a program it needs is missing.
#
#   run-in-session.sh COMMAND [ARGUMENTS...]
set -euo pipefail

skip() {
  echo "SKIPPED: $1 (scripts/install-prerequisites.sh installs xvfb, dbus-x11, at-spi2-core and python3-pyatspi)"
  exit 77
}
command -v Xvfb >/dev/null 2>&1 || skip "no Xvfb"
command -v dbus-run-session >/dev/null 2>&1 || skip "no dbus-run-session"
command -v dbus-send >/dev/null 2>&1 || skip "no dbus-send"
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  if [ -x "$candidate" ]; then launcher=$candidate; break; fi
done
[ -n "$launcher" ] || skip "no at-spi-bus-launcher"
/usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1 || skip "no pyatspi for /usr/bin/python3"

# A display number nobody uses: Xvfb picks it and writes it to the pipe.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.05
done
[ -s "$display_file" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"

export KESTRO_AT_SPI_LAUNCHER=$launcher
# The session's daemons end with it; its noise stays out of the test's output.
exec dbus-run-session -- bash -c '
  set -e
  "$KESTRO_AT_SPI_LAUNCHER" --launch-immediately >/dev/null 2>&1 &
  launcher=$!
  trap "kill $launcher 2>/dev/null || true" EXIT
  for _ in $(seq 100); do
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.05
  done
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
  "$@"
' bash "$@" 2> >(grep -v "^dbus-daemon\|^dbus-run-session: ignoring" >&2)
