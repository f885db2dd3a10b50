#!/bin/bash
# The installer's shell under Wine: the main window with a payload beside the installer,
# the error and the end without one, and the language question on a Russian system.
# Needs build/win32 (RIrovERO.exe, rirovero_driver.exe); screenshots go to build/screenshots.
#   tests/e2e/shell_wine.sh            (runs itself under xvfb-run when there is no display)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${RIROVERO_WIN32_BUILD:-$repo/build/win32}
shots=$repo/build/screenshots
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

work=$(mktemp -d /tmp/rirovero-shell-e2e.XXXXXX)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$shots"
failures=0

# A fresh 32-bit prefix and an installer folder for one scenario.
scenario() {
  export WINEPREFIX=$work/$1 WINEARCH=win32 HOME=$work/$1.home WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d"
  mkdir -p "$HOME" "$work/$1.app"
  wine wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wineserver -w
  cp "$build/RIrovERO.exe" "$work/$1.app/"
  app=$work/$1.app
}

drive() { wine "$build/rirovero_driver.exe" "$@" 2>/dev/null | tr -d '\r'; }
shot() { sleep 1; xwd -root -display "$DISPLAY" | convert xwd:- "png:$shots/$1.png"; }
check() {  # check NAME TEXT-EXPECTED-IN LISTING
  if grep -qF -- "$2" <<<"$3"; then echo "ok   $1"; else echo "FAIL $1: no \"$2\""; failures=$((failures + 1)); fi
}

# 1. With the payload: the main window, its controls and texts; Exit asks, Yes ends.
scenario english
echo payload >"$app/RIrovERO.dat"
printf 'About\r\n' >"$app/readme_en.txt"
printf 'License\r\n' >"$app/license_en.txt"
LANG=en_US.UTF-8 wine "$app/RIrovERO.exe" &
installer=$!
if drive wait "QV4forOOP Install" 30; then
  texts=$(drive texts "QV4forOOP Install")
  shot main_window
  for t in "Quillvane for OOP" "Electronic book of training tasks on object-oriented design patterns" \
    "Select the directory where you would like RI rov ERO to be installed:" \
    "C:\\Program Files\\QV4" "Browse..." "About RI rov ERO" "License agreement" \
    "Install" "Exit" "Version 1.1 (Build "; do
    check "main window shows $t" "$t" "$texts"
  done
  drive click "QV4forOOP Install" "Exit"
  drive wait "Confirm" 10 && shot exit_question
  check "exit question" "Are you sure you want to exit" "$(drive texts Confirm)"
  drive click "Confirm" "&Yes"
  wait "$installer" && echo "ok   program ended after Yes" || { echo "FAIL exit code"; failures=$((failures + 1)); }
else
  echo "FAIL no main window"; failures=$((failures + 1)); kill "$installer" || true
fi
wineserver -k || true

# 2. Without the payload: the error, then the end without a main window.
scenario missing
LANG=en_US.UTF-8 wine "$app/RIrovERO.exe" &
installer=$!
if drive wait "Error" 30; then
  shot missing_payload
  check "missing payload message" \
    "The RIrovERO.dat file is not found. Installation will be terminated." "$(drive texts Error)"
  drive click "Error" "OK"
  wait "$installer" && echo "ok   program ended" || { echo "FAIL exit code"; failures=$((failures + 1)); }
  if drive absent "QV4forOOP Install" 1; then echo "ok   no main window"; else
    echo "FAIL main window shown"; failures=$((failures + 1)); fi
else
  echo "FAIL no error box"; failures=$((failures + 1)); kill "$installer" || true
fi
wineserver -k || true

# 3. A Russian system asks for the language first, then speaks Russian.
scenario russian
echo payload >"$app/RIrovERO.dat"
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 wine "$app/RIrovERO.exe" &
installer=$!
if drive wait "Language" 30; then
  shot language_window
  texts=$(drive texts Language)
  for t in "Выберите язык:" "English" "Русский" "OK"; do check "language window shows $t" "$t" "$texts"; done
  drive click "Language" "OK"
  caption="QV4forOOP Install - Программа установки"
  if drive wait "$caption" 30; then
    shot main_window_ru
    texts=$(drive texts "$caption")
    for t in "Электронный задачник по паттернам проектирования" "Обзор..." "Установка" "Выход"; do
      check "Russian main window shows $t" "$t" "$texts"
    done
  else
    echo "FAIL no Russian main window"; failures=$((failures + 1))
  fi
else
  echo "FAIL no language window"; failures=$((failures + 1))
fi
kill "$installer" 2>/dev/null || true
wineserver -k || true

echo "screenshots in $shots"
[[ $failures -eq 0 ]] && echo "shell e2e: all passed" || { echo "shell e2e: $failures failed"; exit 1; }
