#!/bin/bash
# The installer's shell under Wine, up to the start of an installation:
# - the main window and its texts, under the application window's title; the exit question
#   from Exit, Esc and the close box, No keeping the window, Yes ending the program with status 3;
# - without the payload: the error, the end with status 3, no main window;
# - the language window on a Russian system: Russian preselected, no owner; Tab reaches OK and
#   then the checked choice; Down and Enter, or Alt+E and Esc, give English;
# - the readme and licence buttons and F1, with both files, only the licence, or neither; the
#   readme, a 40 KB licence twice and a 1 MB licence each shown within a bound that guards
#   against a hang (a second, two for the megabyte);
# - the checks of the target: no base product (Russian, the directory named), an empty box, a
#   read-only directory, qv4.dll dated 31.12.2005 (the question; No stops) and 01.01.2006 (no
#   question), a trailing backslash;
# - the directory dialog from Browse, in English and Russian: its texts, the tree opened down to
#   a directory that lands in the box, a typed directory that does not exist (No returns to the
#   dialog, Yes takes it and makes nothing), another drive, Cancel, Network.
#   tests/e2e/shell_wine.sh            (runs itself under xvfb-run when there is no display)
source "$(dirname "$0")/lib.sh"

main="QV4forOOP Install"
main_ru="QV4forOOP Install - Программа установки"
confirm_text="If you exit now, RI rov ERO will not be installed. Are you sure you want to exit and cancel installation?"
vk_tab=9
vk_return=13
vk_escape=27
vk_down=40
vk_e=69
vk_f1=112

# still_open CAPTION WHAT: the window is still there after WHAT.
still_open() {
  if drive wait "$1" 2; then pass "$2 keeps the window"; else fail "$2 closed the window"; fi
}

# shows NAME CAPTION TEXT: the window comes to show TEXT within a few seconds (what a posted
# click does is not done yet when the next question reaches the window).
shows() {
  local i
  for i in {1..20}; do
    texts=$(drive texts "$2")
    grep -qF -- "$3" <<<"$texts" && break
    sleep 0.25
  done
  check "$1" "$3" "$texts"
}

# focus_is NAME CAPTION CLASS TEXT: the control CLASS with TEXT comes to have the focus.
focus_is() {
  local i focus
  for i in {1..20}; do
    focus=$(drive focus "$2")
    [[ $focus == "$3	$4" ]] && break
    sleep 0.1
  done
  same "$1" "$3	$4" "$focus"
}

# licence PARAGRAPHS LINES: a licence text of hard-wrapped paragraphs of LINES lines each.
licence() {
  awk -v n="$1" -v k="$2" 'BEGIN {
    for (i = 1; i <= n; i++) {
      for (j = 1; j <= k; j++) printf "Clause %d.%d: the user may read it.\r\n", i, j
      printf "\r\n"
    }
  }'
}

# shown_within NAME BUTTON CAPTION MS: the main window's BUTTON shows the viewer CAPTION
# within MS milliseconds, and OK closes it. A guard against a viewer that hangs (a slow
# one took seconds, then minutes), not a benchmark: MS is many times what it takes.
shown_within() {
  local ms
  if ms=$(drive timeclick "$main" "$2" "$3" 60) && [[ -n $ms ]]; then
    if ((ms < $4)); then pass "$1 ($ms ms)"; else fail "$1 took $ms ms, more than $4"; fi
  else
    fail "$1: no viewer"
  fi
  drive click "$3" OK
  drive gone "$3" 10 || fail "viewer still open after OK"
}

# ---- The main window, and the ways out of it
scenario main_window
installer_folder
printf 'About\r\n' >"$app/readme_en.txt"
printf 'License\r\n' >"$app/license_en.txt"
start_installer en
if window "$main"; then
  for t in "Quillvane for OOP" "Electronic book of training tasks on object-oriented design patterns" \
    "Select the directory where you would like RI rov ERO to be installed:" \
    "C:\\Program Files\\QV4" "Browse..." "About RI rov ERO" "License agreement" \
    "Install" "Exit" "Version 1.1 (Build $(date +%d.%m.%Y))"; do
    check "main window shows $t" "$t" "$texts"
  done
  same "the application window, under the application's title, owns the main window" \
    "RIrovERO Install" "$(drive owner "$main")"
  drive click "$main" "Exit"
  if window "Confirm"; then shot exit_question "$main"; fi
  answer "Confirm" "&No" "$confirm_text" && still_open "$main" "Exit, then No"
  drive key "$main" $vk_escape
  answer "Confirm" "&No" "$confirm_text" && still_open "$main" "Esc, then No"
  drive close "$main"
  answer "Confirm" "&No" "$confirm_text" && still_open "$main" "the close box, then No"
  drive close "$main"
  answer "Confirm" "&Yes" "$confirm_text"
fi
installer_ends 3
expect_none "nothing installed" "$target/UNINST"

# ---- Without the payload
scenario missing_payload
installer_folder
rm "$app/RIrovERO.dat"
start_installer en
if window "Error"; then
  shot missing_payload "Error"
  answer "Error" "OK" "The RIrovERO.dat file is not found. Installation will be terminated."
fi
installer_ends 3
if drive absent "$main" 0.5; then pass "no main window"; else fail "main window shown"; fi

# ---- The language window
scenario language
installer_folder
start_installer ru
if window "Language"; then
  shot language_ru "Language"
  for t in "Выберите язык:" $'Button\t&English' $'Button\t&Русский' $'Button\tOK'; do
    check "Russian language window shows $t" "$t" "$texts"
  done
  same "Russian preselected" "&Русский" "$(drive checked Language)"
  same "the language window has no owner" "" "$(drive owner Language)"
  focus_is "the preselected choice has the focus" "Language" Button "&Русский"
  drive key "Language" $vk_tab
  focus_is "Tab leaves the choice for OK" "Language" Button OK
  drive key "Language" $vk_tab
  focus_is "Tab enters the choice at the checked button" "Language" Button "&Русский"
  drive click "Language" "OK"
fi
window "$main_ru" && check "Russian main window" "Обзор..." "$texts"
wineserver -k
# Down moves the choice to English; Enter answers.
start_installer ru
if window "Language"; then
  drive key "Language" $vk_down
  focus_is "Down moves the focus to English" "Language" Button "&English"
  same "Down checks English" "&English" "$(drive checked Language)"
  drive key "Language" $vk_return
fi
window "$main" && check "English main window after Down and Enter" "Browse..." "$texts"
wineserver -k
# Alt with the underlined letter picks English; Esc answers with the choice in force.
start_installer ru
if window "Language"; then
  drive alt "Language" $vk_e
  focus_is "Alt+E moves the focus to English" "Language" Button "&English"
  drive key "Language" $vk_escape
fi
window "$main" && check "English main window after Alt+E and Esc" "Browse..." "$texts"
drive close "$main"
answer "Confirm" "&Yes"
installer_ends 3

# ---- Readme and licence
scenario viewer
installer_folder
printf 'RI rov ERO adds tasks\r\nto Quillvane.\r\n\r\n- a list item\r\n' >"$app/readme_en.txt"
printf 'License text\r\n' >"$app/license_en.txt"
readme_title="About RI rov ERO [readme_en.txt]"
license_title="License agreement [license_en.txt]"
start_installer en
if window "$main"; then
  drive click "$main" "About RI rov ERO"
  if window "$readme_title"; then
    shot viewer "$readme_title"
    check "the readme, its paragraph joined" "RI rov ERO adds tasks to Quillvane." "$texts"
    check "the readme's list item on its own line" "- a list item" "$texts"
    drive click "$readme_title" "OK"
    drive gone "$readme_title" 10 || fail "viewer still open after OK"
  fi
  drive click "$main" "License agreement"
  if window "$license_title"; then
    check "the licence" "License text" "$texts"
    drive key "$license_title" $vk_escape
    drive gone "$license_title" 10 && pass "Esc closes the viewer" || fail "Esc leaves the viewer open"
  fi
  drive key "$main" $vk_f1
  window "$readme_title" 10 && drive click "$readme_title" "OK" && pass "F1 shows the readme"
  drive gone "$readme_title" 10 || true
  licence 600 2 >"$app/license_en.txt"
  shown_within "the readme shown" "About RI rov ERO" "$readme_title" 1000
  shown_within "a 40 KB licence shown" "License agreement" "$license_title" 1000
  shown_within "the licence shown again" "License agreement" "$license_title" 1000
  licence 3400 8 >"$app/license_en.txt"
  shown_within "a 1 MB licence shown" "License agreement" "$license_title" 2000
  drive close "$main"
  answer "Confirm" "&Yes"
fi
installer_ends 3
wineserver -k
# Only the licence: one button, in the About button's place; F1 shows the licence.
rm "$app/readme_en.txt"
start_installer en
if window "$main"; then
  check "licence button alone" "License agreement" "$texts"
  check_not "no readme button" "About RI rov ERO" "$texts"
  shot main_window_licence_only "$main"
  drive key "$main" $vk_f1
  window "$license_title" 10 && drive click "$license_title" "OK" && pass "F1 shows the licence"
  drive gone "$license_title" 10 || true
  drive close "$main"
  answer "Confirm" "&Yes"
fi
installer_ends 3
wineserver -k
# Neither: no button, F1 does nothing.
rm "$app/license_en.txt"
start_installer en
if window "$main"; then
  check_not "no licence button" "License agreement" "$texts"
  check_not "no readme button" "About RI rov ERO" "$texts"
  drive key "$main" $vk_f1
  if drive absent "$readme_title" 1 && drive absent "$license_title" 0.1; then
    pass "F1 without the files shows nothing"
  else
    fail "F1 without the files opened a viewer"
  fi
  drive close "$main"
  answer "Confirm" "&Yes"
fi
installer_ends 3

# ---- The checks of the target, in Russian
scenario validation
installer_folder
base_product "$target"
base_product "$drive_c/Locked"
read_only "$drive_c/Locked" || echo "note: this machine cannot make a directory read-only for $(id -un)"
qv4_dll "2005-12-31 12:00"
start_installer ru
answer "Language" "OK"
if window "$main_ru"; then
  drive settext "$main_ru" 'C:\Nowhere'
  drive click "$main_ru" "Установка"
  if window "Ошибка"; then shot base_required "Ошибка"; fi
  answer "Ошибка" "OK" "Для успешной установки задачника RI rov ERO необходимо" \
    "В каталоге \"C:\\Nowhere\" базовый вариант задачника требуемой версии не найден."
  expect_none "no directory made for a missing base product" "$drive_c/Nowhere"

  drive settext "$main_ru" ''
  drive click "$main_ru" "Установка"
  answer "Ошибка" "OK" "Невозможно создать каталог"

  if [[ ! -w $drive_c/Locked ]]; then
    drive settext "$main_ru" 'C:\Locked'
    drive click "$main_ru" "Установка"
    answer "Ошибка" "OK" "Каталог \"C:\\Locked\" закрыт на запись."
    expect_none "no test file left" "$drive_c/Locked/\$\$tfile\$.tmp"
  fi

  drive settext "$main_ru" 'C:\Program Files\QV4\'
  drive click "$main_ru" "Установка"
  if window "Предупреждение"; then shot old_components "Предупреждение"; fi
  answer "Предупреждение" "Нет" "На вашем компьютере обнаружены старые версии" "Да"
  still_open "$main_ru" "No to the old components"
  expect_none "No to the old components installs nothing" "$target/UNINST"

  touch -d "2006-01-01 12:00" "$system/qv4.dll"
  drive click "$main_ru" "Установка"
  if drive absent "Предупреждение" 1; then pass "qv4.dll of 01.01.2006: no question"; else fail "question for qv4.dll of 01.01.2006"; fi
  answer "Информация" "OK" "Установка задачника RI rov ERO успешно завершена."
fi
installer_ends 0
same "trailing backslash: the log's paths without it" 'C:\Program Files\QV4\RIrovERO\RIrovERO.chm' \
  "$(sed -n 2p "$target/UNINST/rirovero1_0.log" | tr -d '\r')"

# ---- The directory dialog
scenario directory_dialog
installer_folder
mkdir -p "$drive_c/QV4Base/Sub"
dialog="Select Directory"
start_installer en
if window "$main"; then
  drive click "$main" "Browse..."
  if window "$dialog"; then
    shot dir_dialog "$main" "$dialog"
    # The box's directory does not exist: the dialog opens at Program Files.
    for t in $'Static\tDirectory &Name:' $'Static\t&Directories:' $'Static\t&Files: (*.*)' \
      $'Static\tD&rives:' $'Button\tOK' $'Button\tCancel' $'Button\tNe&twork...' \
      $'Edit\tC:\\Program Files' $'ListBox item\tC:\\' $'ListBox item\tProgram Files' \
      $'ComboBox\tc:'; do
      check "directory dialog shows $t" "$t" "$texts"
    done
    drive open "$dialog" 'C:\'
    shows "the root opens" "$dialog" $'ListBox item\tQV4Base'
    drive open "$dialog" QV4Base
    shows "a directory opens" "$dialog" $'Edit\tC:\\QV4Base'
    check "its subdirectory is listed" $'ListBox item\tSub' "$texts"
    shot dir_dialog_tree "$dialog"
    drive click "$dialog" OK
    drive gone "$dialog" 10 || fail "directory dialog open after OK"
    shows "the chosen directory lands in the box" "$main" $'Edit\tC:\\QV4Base'
  fi

  drive click "$main" "Browse..."
  if window "$dialog"; then
    check "the dialog opens at the box's directory" $'Edit\tC:\\QV4Base' "$texts"
    drive settext "$dialog" 'C:\New Folder'
    drive click "$dialog" OK
    if window "Confirm"; then shot dir_question "$dialog"; fi
    answer "Confirm" "&No" "The specified directory does not exist. Create it?" "&Yes"
    still_open "$dialog" "No to a missing directory"
    drive click "$dialog" OK
    answer "Confirm" "&Yes" "The specified directory does not exist. Create it?"
    drive gone "$dialog" 10 || fail "directory dialog open after Yes"
    shows "a missing directory taken on Yes" "$main" $'Edit\tC:\\New Folder'
    expect_none "the dialog makes no directory" "$drive_c/New Folder"
  fi

  drive click "$main" "Browse..."
  if window "$dialog"; then
    drive pick "$dialog" z:
    shows "another drive opens at its root" "$dialog" $'Edit\tZ:\\'
    drive click "$dialog" Cancel
    drive gone "$dialog" 10 || fail "directory dialog open after Cancel"
    shows "Cancel keeps the box" "$main" $'Edit\tC:\\New Folder'
  fi
  drive close "$main"
  answer "Confirm" "&Yes"
fi
installer_ends 3
wineserver -k
# In Russian; a Cyrillic name reaches the box whole.
dialog="Выбор каталога"
start_installer ru
answer "Language" "OK"
if window "$main_ru"; then
  drive click "$main_ru" "Обзор..."
  if window "$dialog"; then
    shot dir_dialog_ru "$main_ru" "$dialog"
    for t in $'Static\tИмя каталога:' $'Static\tКаталоги:' $'Static\tФайлы: (*.*)' \
      $'Static\tДиски:' $'Button\tOK' $'Button\tОтмена' $'Button\tСеть...'; do
      check "Russian directory dialog shows $t" "$t" "$texts"
    done
    drive click "$dialog" "Сеть..."
    still_open "$dialog" "Network"
    drive settext "$dialog" 'C:\Новый каталог'
    drive click "$dialog" OK
    if window "Подтверждение"; then shot dir_question_ru "$dialog"; fi
    answer "Подтверждение" "Да" "Указанный каталог не существует. Создать его?" "Нет"
    drive gone "$dialog" 10 || fail "Russian directory dialog open after Да"
    shows "a Cyrillic directory lands in the box" "$main_ru" $'Edit\tC:\\Новый каталог'
  fi
  drive close "$main_ru"
  answer "Подтверждение" "Да"
fi
installer_ends 3

e2e_done
