#!/bin/bash
# Names and texts whole whatever the system's code pages, under Wine:
# - English system (code page 1252): a readme in code page 1252 shows é and ü; the base
#   product in C:\Café, typed into the directory box, installs there; the uninstall log is
#   in code page 1252, a placed file whose Cyrillic name it cannot hold is named in the
#   record beside it, and rmvlogex.exe removes the whole installation by them.
# - unzipper.exe: Cyrillic names on a Russian console arrive readable; redirected output is
#   UTF-8; arguments with letters of any language.
# - Archives with names in UTF-8 (Info-ZIP zip 3.0), in code page 866 without the flag
#   (Python) and with a Unicode Path field extract to their names on a Russian and on an
#   English system; so does an entry whose path has 300 characters.
#   tests/e2e/unicode_wine.sh            (runs itself under xvfb-run when there is no display)
source "$(dirname "$0")/lib.sh"

# ---- English system, the base product in C:\Café
scenario cafe
cafe=$drive_c/Café
base_product "$cafe"
cafe_before=$(state "$cafe")
system_before=$(state "$system")
make_payload_files
printf 'tasks\r\n' >"$payload_files/RIrovERO/Задачи.txt"
payload "$app/RIrovERO.dat" "${payload_names[@]}" RIrovERO/Задачи.txt
installer_folder "[Main]" "FinalMessage=0"
printf 'Caf\xe9 M\xfcnster\r\nreads well.\r\n' >"$app/readme_en.txt"
readme_title="About RI rov ERO [readme_en.txt]"
start_installer en
if window "$main"; then
  drive click "$main" "About RI rov ERO"
  if window "$readme_title"; then
    shot viewer_1252 "$readme_title"
    check "a readme in code page 1252" "Café Münster reads well." "$texts"
    drive click "$readme_title" "OK"
    drive gone "$readme_title" 10 || fail "viewer still open after OK"
  fi
  drive settext "$main" 'C:\Café'
  drive click "$main" "Install"
fi
installer_ends 0
installed_files "$cafe"
same_file "installed the file with a Cyrillic name" "$payload_files/RIrovERO/Задачи.txt" "$cafe/RIrovERO/Задачи.txt"
check "the record beside the log names it" 'file|C:\Café\RIrovERO\Задачи.txt' "$(tr -d '\r' <"$cafe/UNINST/rirovero1_0.rec")"
log=$cafe/UNINST/rirovero1_0.log
same "the uninstall log in code page 1252" \
  "$(expected_log "$english_header" 'C:\Café' | iconv -f UTF-8 -t CP1252)" "$(cat "$log")"
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 wine "$system/rmvlogex.exe" 'C:\Café\UNINST\rirovero1_0.log' &
uninstaller=$!
answer "Uninstall RI rov ERO" "&Yes" "Do you want to uninstall RI rov ERO?"
answer "Uninstall RI rov ERO" "OK" "RI rov ERO is completely uninstalled."
ends "$uninstaller" "rmvlogex.exe" 0 30
same "C:\\Café as before" "$cafe_before" "$(state "$cafe")"
expect_none "the Start Menu group is gone" "$group"

# ---- unzipper.exe and the console
scenario console
unzipper=$build/unzipper.exe
# Wine's drive Z: is the Unix root.
zpath() { printf 'Z:%s' "${1//\//\\}"; }
# Names stored the old Windows way: code page 866, no flag.
cp866=$e2e_repo/tests/fixtures/f-names-cp866.zip
names=('Документы\Прочти меня.txt' 'Ёлка-ёж №1.txt' 'Задачи\Алгебра\задача_01.txt')
# A terminal is a console to Wine: what it shows must be the names themselves.
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 script -qec "stty cols 200; wine '$unzipper' -l '$(zpath "$cp866")'" /dev/null \
  >"$work/screen" 2>&1 || true
for name in "${names[@]}"; do
  check "a Russian console shows $name" "$name" "$(tr -d '\r' <"$work/screen")"
done
for language in ru_RU en_US; do
  LANG=$language.UTF-8 LC_ALL=$language.UTF-8 wine "$unzipper" -l "$(zpath "$cp866")" \
    >"$work/listing" 2>/dev/null || true
  for name in "${names[@]}"; do
    check "$language: redirected output in UTF-8 names $name" "$name" "$(tr -d '\r' <"$work/listing")"
  done
done

# extracted LANGUAGE ARCHIVE NAME...: the archive extracts on that system into a folder whose
# name has an accent, to exactly the files NAMEd.
extracted() {
  local language=$1 archive=$2 out=$work/out-é-$1-$(basename "$2" .zip)
  shift 2
  LANG=$language.UTF-8 LC_ALL=$language.UTF-8 wine "$unzipper" -o -d "$(zpath "$out")" "$(zpath "$archive")" \
    >/dev/null 2>&1 || true
  same "$language: $(basename "$archive") extracts to its names" \
    "$(printf '%s\n' "$@" | LC_ALL=C sort)" "$(cd "$out" 2>/dev/null && find . -type f | cut -c3- | LC_ALL=C sort)"
}
fixtures=$e2e_repo/tests/fixtures
long_name=$(printf 'folder-%02d/' $(seq 1 29))file-x.txt
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "w").writestr(sys.argv[2], "deep\n")' \
  "$work/long.zip" "$long_name"
for language in ru_RU en_US; do
  extracted $language "$cp866" "${names[@]//\\//}"
  extracted $language "$fixtures/f-names-utf8-zip.zip" 'Документы/Прочти меня.txt' 'café/naïve.txt'
  extracted $language "$fixtures/f-names-unicode-path.zip" 'Документы/Прочти.txt' 'Zadachi/stale.txt'
  extracted $language "$work/long.zip" "$long_name"
done
same "the long path has 300 characters" 300 "${#long_name}"

e2e_done
