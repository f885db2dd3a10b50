#!/bin/bash
# The windows on screens of more pixels per inch, as Windows' display scaling of 150 and
# 200 % gives them (Wine's LogPixels; 96 is every other script's; tests/ui checks 120 too):
# - at 144 and 192 DPI the language window and the main window in English and in Russian;
#   at 144 the exit question, at 192 an installation's report (its icon the system makes
#   64 pixels wide there), in both languages; each with its layout checked (the driver's
#   layout: every control inside its window and off the icon) and shot.
# The screen is 2048 x 1536, as a screen set to 200 % has at least. Screenshots:
# build/screenshots/dpiN_*.png. The texts inside their controls at each DPI are checked by
# the Windows tests of the form layer (tests/ui).
#   tests/e2e/dpi_wine.sh            (runs itself under xvfb-run when there is no display)
e2e_screen=2048x1536
source "$(dirname "$0")/lib.sh"

# laid_out NAME CAPTION: the window's layout is sound at this DPI; shot as dpiN_NAME.
laid_out() {
  local out
  out=$(drive layout "$2")
  if [[ $out == "layout ok"* ]]; then pass "$dpi DPI $1: $out"; else fail "$dpi DPI $1: $out"; fi
  shot "dpi${dpi}_$1" "$2"
}

# ending LANGUAGE MAIN INSTALL REPORT QUESTION YES: at 192 DPI an installation and its
# report; below, the exit question, answered YES.
ending() {
  if ((dpi == 192)); then
    drive click "$2" "$3"
    window "$4" 60 && laid_out "install_report_$1" "$4"
    answer "$4" OK
    installer_ends 0
  else
    drive close "$2"
    window "$5" && laid_out "exit_question_$1" "$5"
    answer "$5" "$6"
    installer_ends 3
  fi
}

for dpi in 144 192; do
  scenario "dpi$dpi"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  base_product "$target"
  installer_folder

  start_installer en
  window "$main" && laid_out main_window_en "$main" && ending en "$main" Install Information \
    Confirm "&Yes"
  start_installer ru
  if window "Language"; then
    laid_out language_window "Language"
    drive click "Language" "OK"
  fi
  window "$main_ru" && laid_out main_window_ru "$main_ru" && ending ru "$main_ru" Установка \
    Информация Подтверждение Да
done

e2e_done
