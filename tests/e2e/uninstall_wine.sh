#!/bin/bash
# The round trip under Wine, in English and in Russian: the sample payload installed, then
# the command line of an uninstall shortcut, read from the created .lnk (target, arguments,
# working directory), run as the shell runs it. rmvlogex.exe asks with the log's own texts;
# afterwards the target directory is exactly as before the installation, the Start Menu
# group is gone, and the system directory keeps what the installation put there (the log
# never lists it).
#   tests/e2e/uninstall_wine.sh          (runs itself under xvfb-run when there is no display)
source "$(dirname "$0")/lib.sh"

# round_trip LANGUAGE SHORTCUT CAPTION QUESTION DONE YES: installs, then runs SHORTCUT (a path
# under the prefix) and answers its questions.
round_trip() {
  local language=$1 shortcut=$2 caption=$3 question=$4 done=$5 yes=$6
  base_product "$target"
  local target_before system_before
  target_before=$(snapshot "$target")
  system_before=$(snapshot "$system")
  installer_folder "[Main]" "AutoRun=1" "FinalMessage=0"
  start_installer "$language"
  [[ $language == ru ]] && answer "Language" "OK"
  installer_ends 0
  expect_file "$language: the group is made" "$group/RI rov ERO Uninstall.lnk"

  same "$language: the shortcut's command line" \
    "$(printf '%s\n' 'C:\windows\system32\rmvlogex.exe' '"C:\Program Files\QV4\UNINST\rirovero1_0.log"' 'C:\windows\system32')" \
    "$(drive link "$(winpath "$shortcut")")"
  local -a locale=(LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8)
  [[ $language == ru ]] && locale=(LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8)
  env "${locale[@]}" wine "$build/rirovero_driver.exe" run "$(winpath "$shortcut")" &
  local uninstaller=$!
  if window "$caption"; then shot "uninstall_question_$language" "$caption"; fi
  answer "$caption" "$yes" "$question"
  answer "$caption" "OK" "$done"
  ends "$uninstaller" "$language: rmvlogex.exe" 0 30

  same "$language: the target exactly as before" "$target_before" "$(snapshot "$target")"
  expect_none "$language: the Start Menu group is gone" "$group"
  same "$language: the system directory keeps the core library the installation put there" \
    "$( (echo "$system_before" && cd "$payload_files/SYSTEM" && snapshot .) | LC_ALL=C sort)" \
    "$(snapshot "$system")"
}

scenario round_trip_en
round_trip en "$group/RI rov ERO Uninstall.lnk" "Uninstall RI rov ERO" \
  "Do you want to uninstall RI rov ERO?" "RI rov ERO is completely uninstalled." "&Yes"

scenario round_trip_ru
round_trip ru "$target/UNINST/RIrovEROUninstall.lnk" "Удаление RI rov ERO" \
  "Удалить задачник RI rov ERO и связанные с ним компоненты?" "Задачник RI rov ERO полностью удален." "Да"

e2e_done
