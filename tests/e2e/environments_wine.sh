#!/bin/bash
# The environment window under Wine, shown by test builds of the installer whose
# configuration offers two environments, "Borland Delphi 7" (folder DELPHI7) and "Borland
# Delphi 2006" (folder DELPHI10); the product itself offers none. Both folders are in the
# payload beside the sample files.
# - English: both listed in [ExcludeDir], so both start unticked and OK is enabled all the
#   same; a tick enables OK, no tick disables it; Esc cancels without installing and the
#   ticks stay as left; Enter installs, the unticked environment's folder left out.
# - Russian, its tick handler detached (locked): OK stays enabled with nothing ticked, and
#   both folders are left out.
#   tests/e2e/environments_wine.sh       (runs itself under xvfb-run when there is no display)
source "$(dirname "$0")/lib.sh"

main="QV4forOOP Install"
main_ru="QV4forOOP Install - Программа установки"
delphi7="Borland Delphi 7"
delphi2006="Borland Delphi 2006"
vk_escape=27
vk_return=13

# environments_installer VARIANT: the test build VARIANT of the installer in $app in place of
# the product's, with the sample payload and the two environments' folders.
environments_installer() {
  local exe=$build/RIrovERO_$1.exe
  if [[ ! -f $exe ]]; then
    fail "$exe is missing: build the Windows tree first"
    return 1
  fi
  make_payload_files
  mkdir -p "$payload_files/DELPHI7" "$payload_files/DELPHI10"
  printf 'Delphi 7 tasks\r\n' >"$payload_files/DELPHI7/tasks.dat"
  printf 'Delphi 2006 tasks\r\n' >"$payload_files/DELPHI10/tasks.dat"
  payload "$app/RIrovERO.dat" "${payload_names[@]}" DELPHI7/tasks.dat DELPHI10/tasks.dat
  installer_folder "${@:2}"
  cp "$exe" "$app/RIrovERO.exe"
}

# ok_button NAME CAPTION STATE: the window's OK button is enabled or disabled.
ok_button() {
  local i state
  for i in {1..20}; do
    state=$(drive enabled "$2" OK)
    [[ $state == "$3" ]] && break
    sleep 0.1
  done
  same "$1" "$3" "$state"
}

# ticks_are NAME CAPTION DELPHI7 DELPHI2006: the ticks of the two items (1 or 0).
ticks_are() {
  local i want ticks
  want=$(printf '%s\t%s\n%s\t%s' "$3" "$delphi7" "$4" "$delphi2006")
  for i in {1..20}; do
    ticks=$(drive ticks "$2")
    [[ $ticks == "$want" ]] && break
    sleep 0.1
  done
  same "$1" "$want" "$ticks"
}

# ---- English
scenario english
base_product "$target"
environments_installer environments '[ExcludeDir]' '1=delphi7' '2=DELPHI10'
window="Environments"
start_installer en
if window "$main"; then
  drive click "$main" "Install"
  if window "$window"; then
    shot environments "$window"
    for t in "Select the programming environments" "in which the system will be used:" \
      $'ListBox item\tBorland Delphi 7' $'ListBox item\tBorland Delphi 2006' $'Button\tOK' \
      $'Button\tCancel'; do
      check "environment window shows $t" "$t" "$texts"
    done
    ticks_are "the excluded folders' environments start unticked" "$window" 0 0
    ok_button "OK enabled at the first showing, nothing ticked" "$window" enabled
    same "the list has the focus" $'ListBox\t' "$(drive focus "$window")"
    drive tick "$window" "$delphi7"
    ticks_are "a click ticks" "$window" 1 0
    ok_button "OK enabled with a tick" "$window" enabled
    drive tick "$window" "$delphi7"
    ticks_are "a second click unticks" "$window" 0 0
    ok_button "OK disabled without a tick" "$window" disabled
    drive tick "$window" "$delphi2006"
    ok_button "OK enabled again with another tick" "$window" enabled
    shot environments_ticked "$window"
    drive key "$window" $vk_escape
    drive gone "$window" 10 && pass "Esc cancels" || fail "Esc leaves the environment window"
    still=$(drive texts "$main")
    check "the main window stays" "Install" "$still"
    expect_none "Cancel installs nothing" "$target/UNINST"
    drive click "$main" "Install"
    if window "$window"; then
      ticks_are "the ticks stay as the user left them" "$window" 0 1
      drive key "$window" $vk_return
      answer "Information" "OK" "The RI rov ERO system is installed successfully."
    fi
  fi
fi
installer_ends 0
same_file "the ticked environment's folder installed" "$payload_files/DELPHI10/tasks.dat" \
  "$target/DELPHI10/tasks.dat"
expect_none "the unticked environment's folder left out" "$target/DELPHI7"
same_file "the other files installed" "$payload_files/rirovero.dat" "$target/rirovero.dat"

# ---- Russian, locked
scenario russian_locked
base_product "$target"
environments_installer environments_locked '[ExcludeDir]' '1=DELPHI7'
window="Выбор программных сред"
start_installer ru
answer "Language" "OK"
if window "$main_ru"; then
  drive click "$main_ru" "Установка"
  if window "$window"; then
    shot environments_ru "$window"
    for t in "Выберите программные среды," "в которых будет использоваться задачник:" \
      $'ListBox item\tBorland Delphi 7' $'ListBox item\tBorland Delphi 2006' $'Button\tOK' \
      $'Button\tОтмена'; do
      check "Russian environment window shows $t" "$t" "$texts"
    done
    ticks_are "the excluded folder's environment starts unticked" "$window" 0 1
    drive tick "$window" "$delphi2006"
    ticks_are "nothing ticked" "$window" 0 0
    ok_button "locked: OK stays enabled with nothing ticked" "$window" enabled
    drive click "$window" OK
    answer "Информация" "OK" "Установка задачника RI rov ERO успешно завершена."
  fi
fi
installer_ends 0
expect_none "locked, nothing ticked: Delphi 7 left out" "$target/DELPHI7"
expect_none "locked, nothing ticked: Delphi 2006 left out" "$target/DELPHI10"
same_file "the other files installed" "$payload_files/rirovero.dat" "$target/rirovero.dat"

e2e_done
