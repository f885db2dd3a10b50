#!/bin/bash
# Removing the add-on under Wine:
# - English, on a base product as a user has it (a TEMP folder with the user's file, an empty
#   Work folder, files the payload replaces: read-only, hidden, one under another letter case):
#   installed, removed with rmvlogex.exe /S; installed again, removed through the command line
#   of the Uninstall shortcut in the Start Menu group (read from the .lnk: target, arguments,
#   working directory, run as the shell runs it), answering its questions. Each time the target
#   is as before the installation, byte for byte, with its attributes, dates and empty folders;
#   the system directory keeps only the core library the installation put there.
# - Russian: the same round trip through the shortcut in UNINST, with the log's Russian texts.
# - A forged log naming the user's files outside the install directory: nothing outside goes,
#   the report lists the refused lines, exit status 1.
#   tests/e2e/uninstall_wine.sh          (runs itself under xvfb-run when there is no display)
source "$(dirname "$0")/lib.sh"

log_path='C:\Program Files\QV4\UNINST\rirovero1_0.log'

# install LANGUAGE: unattended, into the default target; status 0.
install() {
  installer_folder "[Main]" "AutoRun=1" "FinalMessage=0"
  start_installer "$1"
  [[ $1 == ru ]] && answer "Language" "OK"
  installer_ends 0
}

# remove_by_shortcut LANGUAGE SHORTCUT CAPTION QUESTION DONE YES: runs what SHORTCUT (a path
# under the prefix) runs and answers its questions; status 0.
remove_by_shortcut() {
  local language=$1 shortcut=$2 caption=$3 question=$4 done=$5 yes=$6
  same "$language: the shortcut's command line" \
    "$(printf '%s\n' 'C:\windows\system32\rmvlogex.exe' "\"$log_path\"" 'C:\windows\system32')" \
    "$(drive link "$(winpath "$shortcut")")"
  local -a locale=(LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8)
  [[ $language == ru ]] && locale=(LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8)
  env "${locale[@]}" wine "$build/rirovero_driver.exe" run "$(winpath "$shortcut")" &
  local uninstaller=$!
  if window "$caption"; then shot "uninstall_question_$language" "$caption"; fi
  answer "$caption" "$yes" "$question"
  answer "$caption" "OK" "$done"
  ends "$uninstaller" "$language: rmvlogex.exe" 0 30
}

# as_before WHAT: the target as in $target_before, the Start Menu group gone, the system
# directory as in $system_before but for the core library the installation put there.
as_before() {
  same "$1: the target as before" "$target_before" "$(state "$target")"
  expect_none "$1: the Start Menu group is gone" "$group"
  same "$1: the system directory as before but for the core library" \
    "$(grep -v qv4.dll <<<"$system_before")" "$(state "$system" | grep -v qv4.dll)"
  same_file "$1: the core library stays" "$payload_files/SYSTEM/qv4.dll" "$system/qv4.dll"
}

scenario round_trip_en
lived_in "$target"
payload "$app/RIrovERO.dat" "${payload_names[@]}" "${lived_in_names[@]}"
target_before=$(state "$target")
system_before=$(state "$system")
install en
same_file "the payload replaced a hidden read-only file" "$payload_files/readme_en.txt" "$target/readme_en.txt"
same_file "the payload replaced a file of another letter case" "$payload_files/lib/qv4_.txt" "$target/LIB/qv4_.txt"
wine "$system/rmvlogex.exe" /S "$log_path"
same "rmvlogex.exe /S ended with status 0" 0 $?
as_before "/S"
install en
remove_by_shortcut en "$group/RI rov ERO Uninstall.lnk" "Uninstall RI rov ERO" \
  "Do you want to uninstall RI rov ERO?" "RI rov ERO is completely uninstalled." "&Yes"
as_before "the shortcut"

scenario round_trip_ru
base_product "$target"
target_before=$(state "$target")
system_before=$(state "$system")
install ru
remove_by_shortcut ru "$target/UNINST/RIrovEROUninstall.lnk" "Удаление RI rov ERO" \
  "Удалить задачник RI rov ERO и связанные с ним компоненты?" "Задачник RI rov ERO полностью удален." "Да"
as_before "ru"

scenario forged_log
base_product "$target"
documents=${user_programs%%/AppData/*}/Documents
mkdir -p "$documents" "$drive_c/Data" "$target/UNINST"
echo "the thesis" >"$documents/thesis.doc"
echo "keep me" >"$drive_c/Data/keep.txt"
forged=("$(winpath "$documents/thesis.doc")" 'C:\Data\keep.txt' 'c:\windows\win.ini' 'C:\Program Files\QV4\.\QV4Demo.exe')
printf '%s\r\n' "Uninstall|Remove?|Removed.|Left behind:|" "${forged[@]}" >"$target/UNINST/rirovero1_0.log"
wine "$system/rmvlogex.exe" "$log_path" &
uninstaller=$!
answer "Uninstall" "&Yes" "Remove?"
answer "Uninstall" "OK" "Left behind:
$(printf '%s\n' "${forged[@]}" | head -c -1)"
ends "$uninstaller" "rmvlogex.exe with a forged log" 1 30
same "the user's files are there" "the thesis|keep me" "$(cat "$documents/thesis.doc")|$(cat "$drive_c/Data/keep.txt")"
expect_file "win.ini is there" "$drive_c/windows/win.ini"
same_file "the base product is there" <(echo "base QV4Demo.exe") "$target/QV4Demo.exe"

e2e_done
