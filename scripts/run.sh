#!/bin/bash
# The installer demo: installs what is missing, builds RIrovERO.exe (and the uninstaller and
# the window driver), then runs scripts/demo.sh: a sample installation in a Wine prefix of
# its own under build/demo, visible when $DISPLAY is set, unattended under Xvfb otherwise,
# and a listing of what was installed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j 2 --target RIrovERO rmvlogex rirovero_driver
exec scripts/demo.sh
