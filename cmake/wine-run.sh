#!/bin/bash
# Runs a Windows program under Wine in a private 32-bit prefix, as ctest's emulator and for
# the scripts:  wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# The prefix is created on first use (concurrent first uses wait for one another); Wine's
# own files stay out of the user's home.
set -euo pipefail

prefix=$1
shift
export WINEPREFIX="$prefix"
export WINEARCH=win32
export HOME="$prefix.home"
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
export WINEDEBUG=-all

if [[ ! -f "$prefix/.ready" ]]; then
  mkdir -p "$HOME"
  (
    flock 9
    if [[ ! -f "$prefix/.ready" ]]; then
      wine wineboot -i >/dev/null 2>&1
      # Without a window manager, windows close in milliseconds instead of seconds.
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      wineserver -w
      touch "$prefix/.ready"
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@"
