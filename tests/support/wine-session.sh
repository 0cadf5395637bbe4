#!/usr/bin/env bash
# The Wine of one test run of a Windows cross build:
#   wine-session.sh start <wine64> <wineserver> <prefix>   a new prefix and a wineserver that stays up
#   wine-session.sh stop  <wine64> <wineserver> <prefix>   ends that wineserver and what runs under it
# Everything Wine starts writes to <prefix>.log, never to the test's output: ctest waits
# for every process that holds that output open, and Wine's services live on.
set -euo pipefail
action=$1 wine=$2 server=$3
export WINEPREFIX=$4 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
log=$WINEPREFIX.log

case $action in
start)
  "$server" -k >/dev/null 2>&1 || true  # a server left over from an earlier run
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$server" -p </dev/null >"$log" 2>&1
  "$wine" wineboot --init </dev/null >>"$log" 2>&1
  # Windows without a screen: message boxes and windows exist and can be answered by the
  # tests, but none shows on a display that the environment may name.
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >>"$log" 2>&1
  # What the boot started keeps the driver it began with: a new server, and Wine's
  # services started again here, writing to the log (the first test program would
  # otherwise start them, and they would hold that test's output open).
  "$server" -k >/dev/null 2>&1 || true
  "$server" -w >/dev/null 2>&1 || true
  "$server" -p </dev/null >>"$log" 2>&1
  "$wine" wineboot </dev/null >>"$log" 2>&1
  echo "Wine prefix $WINEPREFIX ready"
  ;;
stop)
  "$server" -k >/dev/null 2>&1 || true
  ;;
*)
  echo "usage: $0 start|stop <wine64> <wineserver> <prefix>" >&2
  exit 2
  ;;
esac
