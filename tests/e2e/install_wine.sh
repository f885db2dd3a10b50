#!/bin/bash
# A whole installation under Wine: RIrovERO.exe beside a password-protected payload made with
# Info-ZIP zip, the base product's eleven files in the default target, an options file that
# starts the installation by itself and asks for no final message. Checks the installed files,
# the system directory, the staging directory, the uninstall log, the Start Menu group and its
# shortcuts, and that the program ended by itself. Then the same installation again on a
# Russian system with the final message: the report in Russian, and the log merged with its
# header in the new language.
# Needs build/win32 (RIrovERO.exe, rmvlogex.exe, rirovero_driver.exe); a screenshot of the
# report goes to build/screenshots.
#   tests/e2e/install_wine.sh            (runs itself under xvfb-run when there is no display)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${RIROVERO_WIN32_BUILD:-$repo/build/win32}
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
# The payload's password is a build setting of the product configuration.
password=$(sed -n 's/^RIROVERO_ARCHIVE_PASSWORD:STRING=//p' "$build/CMakeCache.txt")

work=$(mktemp -d /tmp/rirovero-install-e2e.XXXXXX)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
shots=$repo/build/screenshots
mkdir -p "$shots"
failures=0
pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
drive() { wine "$build/rirovero_driver.exe" "$@" 2>/dev/null | tr -d '\r'; }
expect_file() { if [[ -f $2 ]]; then pass "$1"; else fail "$1: no $2"; fi; }

export WINEPREFIX=$work/prefix WINEARCH=win32 HOME=$work/home WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
mkdir -p "$HOME"
wine wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w
drive_c=$WINEPREFIX/drive_c
system=$drive_c/windows/system32
target=$drive_c/Program\ Files/QV4

# The base product and the uninstaller the shortcuts point at.
for name in results.dat QV4Setup.exe QV4Demo.exe QV4Load.exe QV4Res.exe readme_en.txt \
  LIB/QV4_.txt LIB/QV4__.txt demo.dat QV4Ext20.exe LIB/xQV4ZMinmax_ru.dll; do
  mkdir -p "$(dirname "$target/$name")"
  echo "base $name" >"$target/$name"
done
cp "$build/rmvlogex.exe" "$system/rmvlogex.exe"

# The payload: deflated and stored entries, a system library, files for the shortcuts.
payload=$work/payload
mkdir -p "$payload/RIrovERO" "$payload/LIB/sub" "$payload/SYSTEM"
printf 'help file\r\n' >"$payload/RIrovERO/RIrovERO.chm"
seq 1 2000 >"$payload/RIrovERO/readme.txt"
printf 'readme in English\r\n' >"$payload/RIrovERO/readme_en.txt"
printf 'library\r\n' >"$payload/LIB/sub/rirovero.dll"
printf 'results of the package\r\n' >"$payload/results.dat"
printf 'core library\r\n' >"$payload/SYSTEM/qv4.dll"
app=$work/app
mkdir -p "$app"
(cd "$payload" && zip -q -r -P "$password" "$app/RIrovERO.dat" RIrovERO LIB results.dat &&
  zip -q -0 -P "$password" "$app/RIrovERO.dat" SYSTEM/qv4.dll)
cp "$build/RIrovERO.exe" "$app/"
printf '[Main]\r\nAutoRun=1\r\nFinalMessage=0\r\n' >"$app/RIrovERO.ini"

if LANG=en_US.UTF-8 timeout 120 wine "$app/RIrovERO.exe"; then
  pass "installer ended by itself"
else
  fail "installer did not end by itself (status $?)"
fi
if drive absent "RI rov ERO Install" 1 && drive absent "QV4forOOP Install" 1; then
  pass "no window left"
else
  fail "a window is left"
fi
wineserver -k 2>/dev/null || true

for name in RIrovERO/RIrovERO.chm RIrovERO/readme.txt RIrovERO/readme_en.txt LIB/sub/rirovero.dll \
  results.dat; do
  if cmp -s "$payload/$name" "$target/$name"; then pass "installed $name"; else fail "installed $name"; fi
done
if cmp -s "$payload/SYSTEM/qv4.dll" "$system/qv4.dll"; then pass "qv4.dll in the system directory"
else fail "qv4.dll in the system directory"; fi
if [[ -e $target/SYSTEM ]]; then fail "SYSTEM folder in the target"; else pass "no SYSTEM folder in the target"; fi
if [[ -e $target/TEMP ]]; then fail "staging directory left"; else pass "staging directory gone"; fi
if cmp -s <(echo "base QV4Demo.exe") "$target/QV4Demo.exe"; then pass "base product untouched"
else fail "base product untouched"; fi

group=$(find "$drive_c/users" -type d -name "RI rov ERO" -path "*Programs*" | head -n 1)
if [[ -n $group ]]; then pass "Start Menu group"; else fail "no Start Menu group"; group=$work/none; fi
for name in "RI rov ERO Info" "RI rov ERO Readme" "RI rov ERO Uninstall" "RI rov ERO Readme (en)"; do
  expect_file "shortcut $name" "$group/$name.lnk"
done
links=$(find "$group" -name '*.lnk' 2>/dev/null | wc -l)
[[ $links -eq 4 ]] && pass "four shortcuts in the group" || fail "$links shortcuts in the group"
expect_file "uninstall shortcut in UNINST" "$target/UNINST/RIrovEROUninstall.lnk"
# A shell link file begins with its header size 0x4C and the link class identifier.
if [[ $(head -c 4 "$group/RI rov ERO Uninstall.lnk" 2>/dev/null | od -An -tx1 | tr -d ' ') == 4c000000 ]]; then
  pass "shortcuts are shell links"
else
  fail "shortcuts are not shell links"
fi

log=$target/UNINST/rirovero1_0.log
expect_file "uninstall log" "$log"
windows_group="C:${group#"$drive_c"}"
windows_group=${windows_group//\//\\}
expected=$(
  printf '%s\r\n' \
    "Uninstall RI rov ERO|Do you want to uninstall RI rov ERO?|RI rov ERO is completely uninstalled.|RI rov ERO is uninstalled but the following files are not deleted:|"
  (cd "$payload" && zip -sf "$app/RIrovERO.dat" | sed -n 's/^  //p' | grep -v '/$' | grep -v '^SYSTEM/') |
    while read -r name; do printf 'C:\\Program Files\\QV4\\%s\r\n' "${name//\//\\}"; done
  printf '%s\r\n' "$windows_group\\RI rov ERO Info.lnk" "$windows_group\\RI rov ERO Readme.lnk" \
    'C:\Program Files\QV4\UNINST\RIrovEROUninstall.lnk' "$windows_group\\RI rov ERO Uninstall.lnk" \
    "$windows_group\\RI rov ERO Readme (en).lnk"
)
if [[ -f $log && "$(cat "$log")" == "$expected" ]]; then
  pass "uninstall log: header, placed files, shortcuts"
else
  fail "uninstall log differs"
  diff <(echo "$expected") "$log" | cat -A | head -20 || true
fi

# Again, in Russian, with the report: the log keeps its paths and takes the Russian header.
printf '[Main]\r\nAutoRun=1\r\n' >"$app/RIrovERO.ini"
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 timeout 120 wine "$app/RIrovERO.exe" &
installer=$!
if drive wait "Language" 30; then
  drive click "Language" "OK"
  if drive wait "Информация" 60; then
    report=$(drive texts "Информация")
    sleep 1
    xwd -root -display "$DISPLAY" | convert xwd:- "png:$shots/install_report_ru.png"
    for t in "Установка задачника RI rov ERO успешно завершена." \
      "Ярлыки задачника RI rov ERO помещены в группу \"RI rov ERO\" раздела \"Программы\" меню \"Пуск\"."; do
      if grep -qF -- "$t" <<<"$report"; then pass "Russian report: $t"; else fail "Russian report: no $t"; fi
    done
    drive click "Информация" "OK"
  else
    fail "no Russian report"
  fi
else
  fail "no language window"
fi
if wait "$installer"; then pass "second installer ended"; else fail "second installer ended"; fi
wineserver -k 2>/dev/null || true
russian_header="Удаление RI rov ERO|Удалить задачник RI rov ERO и связанные с ним компоненты?|Задачник RI rov ERO полностью удален.|Задачник RI rov ERO удален, за исключением следующих файлов:|"
merged=$(printf '%s\r\n' "$(printf '%s' "$russian_header" | iconv -f UTF-8 -t CP1251)"; sed 1d <<<"$expected")
if [[ -f $log && "$(cat "$log")" == "$merged" ]]; then
  pass "merged log: Russian header in code page 1251, no path repeated"
else
  fail "merged log differs"
  diff <(echo "$merged") "$log" | cat -A | head -20 || true
fi

[[ $failures -eq 0 ]] && echo "install e2e: all passed" || { echo "install e2e: $failures failed"; exit 1; }
