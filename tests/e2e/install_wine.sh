#!/bin/bash
# Whole installations under Wine from a payload made by Info-ZIP zip:
# - English, interactive: Install pressed, the report (a second, silent installer started
#   while it is shown stops with status 3), the end without an exit question;
#   the files, the system directory, the shortcuts (read back through IShellLinkA), the
#   uninstall log, no association in the registry; then installed again in Russian into the
#   same directory: the log's header switches to Russian, no path is repeated.
# - Russian system: the language window, the Russian main window and report, the log in code
#   page 1251.
# - Unattended: AutoRun=1 FinalMessage=0, [Links] StartMenu=0, [ExcludeDir] 1=LIB and
#   InstallDir=%PROGRAMFILESDIR%\Tasks with the registry's ProgramFilesDir elsewhere: no
#   window needs an answer.
#   tests/e2e/install_wine.sh            (runs itself under xvfb-run when there is no display)
source "$(dirname "$0")/lib.sh"

shortcuts=("RI rov ERO Info" "RI rov ERO Readme" "RI rov ERO Uninstall" "RI rov ERO Readme (en)")

# ---- English, interactive
scenario english
base_product "$target"
installer_folder
classes_before=$(wine reg query 'HKCR' | sort)
start_installer en
if window "$main"; then
  shot main_window_en "$main"
  check "default target" "C:\\Program Files\\QV4" "$texts"
  drive click "$main" "Install"
  if window "Information" 60; then
    shot install_report_en "Information"
    # The first run holds the machine until its report is closed: a second one stops.
    wine "$app/RIrovERO.exe" /S /LANG=en "/LOG=C:\\second.log"
    same "a second installer during the first: status 3" 3 $?
    check "the second one's log says why" "Another installation or removal is running." \
      "$(cat "$drive_c/second.log" 2>/dev/null)"
    answer "Information" "OK" "The RI rov ERO system is installed successfully." \
      "Shortcuts of the RI rov ERO system are placed in the \"RI rov ERO\" program group of the Start Menu."
  fi
fi
installer_ends 0
drive absent "Confirm" 0.2 || fail "exit question after the installation"
installed_files "$target"
for name in "${shortcuts[@]}"; do expect_file "shortcut $name" "$group/$name.lnk"; done
same "four shortcuts in the group" 4 "$(find "$group" -name '*.lnk' | wc -l)"
link_is "$group/RI rov ERO Info.lnk" 'C:\Program Files\QV4\RIrovERO\RIrovERO.chm' "" 'C:\Program Files\QV4'
link_is "$group/RI rov ERO Readme (en).lnk" 'C:\Program Files\QV4\RIrovERO\readme_en.txt' "" 'C:\Program Files\QV4'
uninstall_args='"C:\Program Files\QV4\UNINST\rirovero1_0.log"'
link_is "$group/RI rov ERO Uninstall.lnk" 'C:\windows\system32\rmvlogex.exe' "$uninstall_args" 'C:\windows\system32'
link_is "$target/UNINST/RIrovEROUninstall.lnk" 'C:\windows\system32\rmvlogex.exe' "$uninstall_args" 'C:\windows\system32'
log=$target/UNINST/rirovero1_0.log
english_log=$(expected_log "$english_header" 'C:\Program Files\QV4')
same "uninstall log: header, placed files, shortcuts, CR LF" "$english_log" "$(cat "$log")"
same "no file association in the registry" "$classes_before" "$(wine reg query 'HKCR' | sort)"

# Again in Russian into the same directory, with the report: the log keeps its paths once
# each and takes the Russian header.
start_installer ru
answer "Language" "OK"
if window "$main_ru"; then
  drive click "$main_ru" "Установка"
  answer "Информация" "OK" "Установка задачника RI rov ERO успешно завершена."
fi
installer_ends 0
same "re-installed in Russian: Russian header, no path repeated" \
  "$(printf '%s\r\n' "$russian_header"; sed 1d <<<"$english_log")" "$(cat "$log")"

# ---- Russian system
scenario russian
base_product "$target"
installer_folder
start_installer ru
if window "Language"; then
  shot language_window "Language"
  for t in "Выберите язык:" "English" "Русский" "OK"; do check "language window shows $t" "$t" "$texts"; done
  drive click "Language" "OK"
fi
if window "$main_ru"; then
  shot main_window_ru "$main_ru"
  for t in "Электронный задачник по паттернам проектирования" \
    "Задачник будет установлен в следующем каталоге:" "Обзор..." \
    "Установка" "Выход" "Версия 1.1 от "; do
    check "Russian main window shows $t" "$t" "$texts"
  done
  drive click "$main_ru" "Установка"
  if window "Информация" 60; then
    shot install_report_ru "Информация"
    answer "Информация" "OK" "Установка задачника RI rov ERO успешно завершена." \
      "Ярлыки задачника RI rov ERO помещены в группу \"RI rov ERO\" раздела \"Программы\" меню \"Пуск\"."
  fi
fi
installer_ends 0
installed_files "$target"
same "Russian uninstall log in code page 1251" \
  "$(expected_log "$russian_header" 'C:\Program Files\QV4')" "$(cat "$target/UNINST/rirovero1_0.log")"

# ---- Unattended, with the options that trim the installation
scenario unattended
wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir /d 'C:\Apps' /f >/dev/null 2>&1
tasks=$drive_c/Apps/Tasks
base_product "$tasks"
installer_folder "[Main]" "AutoRun=1" "FinalMessage=0" "InstallDir=%programfilesdir%\\Tasks" \
  "[Links]" "StartMenu=0" "[ExcludeDir]" "1=LIB"
start_installer en
installer_ends 0 60
for name in "${payload_names[@]}"; do
  [[ $name == SYSTEM/* || $name == LIB/* ]] && continue
  same_file "installed $name into C:\\Apps\\Tasks" "$payload_files/$name" "$tasks/$name"
done
expect_none "ExcludeDir LIB: nothing of LIB installed" "$tasks/LIB/sub"
same "ExcludeDir LIB: the base product's LIB untouched" "LIB/QV4_.txt LIB/QV4__.txt LIB/xQV4ZMinmax_ru.dll" \
  "$(cd "$tasks" && find LIB -type f | sort | tr '\n' ' ' | sed 's/ $//')"
expect_none "StartMenu=0: no group" "$group"
expect_file "StartMenu=0: the uninstall shortcut in UNINST still made" "$tasks/UNINST/RIrovEROUninstall.lnk"
same "uninstall log: no LIB file, no Start Menu shortcut" \
  "$(printf '%s\r\n' "$english_header" 'C:\Apps\Tasks\RIrovERO\RIrovERO.chm' 'C:\Apps\Tasks\RIrovERO\readme.txt' \
    'C:\Apps\Tasks\RIrovERO\readme_en.txt' 'C:\Apps\Tasks\rirovero.dat' 'C:\Apps\Tasks\UNINST\RIrovEROUninstall.lnk')" \
  "$(cat "$tasks/UNINST/rirovero1_0.log")"
expect_none "nothing in the default target" "$target"

e2e_done
