#!/bin/bash
# The main scenarios once more on a 64-bit Windows under Wine, where our 32-bit programs run
# under WoW64: Program Files is Program Files (x86) for them, what they write to the system
# directory lands in SysWOW64, and the shell that opens shortcuts is a 64-bit program that
# sees the native system directory. rmvlogex.exe lies in SysWOW64, where a 32-bit set-up
# puts it.
# - The platform's answers about WoW64 on this machine (the platform tests of it).
# - Unattended: the target found through the registry's 32-bit view, the core library in
#   SysWOW64 and not in the native system directory.
# - English and Russian, interactive: the report, the files, the log; every shortcut's
#   target and working directory exist as the 64-bit shell sees them; the uninstall
#   shortcuts (in the Start Menu group, in UNINST) opened by the 64-bit shell remove the
#   add-on and leave the target as it was.
# - The abort path of a payload cut short: the target and both system directories as before.
#   tests/e2e/wow64_wine.sh             (runs itself under xvfb-run when there is no display)
e2e_arch=win64
source "$(dirname "$0")/lib.sh"

# The 64-bit loader: its programs see the machine as a 64-bit shell does.
wine64=/usr/lib/wine/wine64

# unix_path PATH...: where Windows paths of the machine are as 64-bit programs see them.
unix_path() { "$wine64" winepath.exe -u "$@" 2>/dev/null; }

# shortcuts_found_by_the_shell WHAT: every shortcut made (group and UNINST) names a target
# file and a working directory that the 64-bit shell finds.
shortcuts_found_by_the_shell() {
  local link target_file arguments work_dir
  for link in "$group"/*.lnk "$target"/UNINST/*.lnk; do
    { read -r target_file; read -r arguments; read -r work_dir; } < <(drive link "$(winpath "$link")")
    { read -r target_file; read -r work_dir; } < <(unix_path "$target_file" "$work_dir")
    if [[ -f $target_file && -d $work_dir ]]; then
      pass "$1: $(basename "$link") works for the 64-bit shell"
    else
      fail "$1: $(basename "$link"): target $target_file, working directory $work_dir"
    fi
  done
}

# install_interactively LANGUAGE INSTALL REPORT TEXT...: Install pressed on a LANGUAGE system
# ("en" or "ru") and the report that shows every TEXT confirmed; status 0.
install_interactively() {
  local language=$1 caption=$main
  shift
  start_installer "$language"
  if [[ $language == ru ]]; then
    caption=$main_ru
    answer "Language" "OK"
  fi
  window "$caption" && drive click "$caption" "$1"
  shift
  window "$1" 60 && answer "$@"
  installer_ends 0
}

# remove_with_the_64bit_shell LANGUAGE SHORTCUT CAPTION QUESTION DONE YES: SHORTCUT opened by
# the 64-bit shell as Explorer opens it; rmvlogex.exe asks QUESTION, YES is pressed, DONE is
# confirmed; status 0. Afterwards the target is as in $target_before, the group is gone, and
# the system directories keep only the core library the installation put there.
remove_with_the_64bit_shell() {
  local language=$1 shortcut=$2 caption=$3 question=$4 done=$5 yes=$6
  local -a locale=(LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8)
  [[ $language == ru ]] && locale=(LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8)
  env "${locale[@]}" "$wine64" start /wait /unix "$shortcut" &
  local shell=$!
  answer "$caption" "$yes" "$question"
  answer "$caption" "OK" "$done"
  ends "$shell" "$language: the shortcut opened by the 64-bit shell" 0 30
  same "$language: the target as before" "$target_before" "$(snapshot "$target")"
  expect_none "$language: the Start Menu group is gone" "$group"
  same "$language: SysWOW64 keeps the core library the installation put there" \
    "$( (echo "$system_before" && cd "$payload_files/SYSTEM" && snapshot .) | LC_ALL=C sort)" \
    "$(snapshot "$system")"
  same "$language: the native system directory as before" "$native_before" \
    "$(snapshot "$native_system")"
}

# a_machine_with_the_base_product: the base product in the target; what the target and the
# system directories hold before the installation.
a_machine_with_the_base_product() {
  base_product "$target"
  installer_folder
  target_before=$(snapshot "$target")
  system_before=$(snapshot "$system")
  native_before=$(snapshot "$native_system")
}

# ---- The platform's own answers on this machine
scenario platform
if [[ -f $build/platform_tests.exe ]]; then
  if wine "$build/platform_tests.exe" --gtest_filter='Wow64*' >"$work/platform.txt" 2>&1; then
    pass "the WoW64 platform tests pass under WoW64"
  else
    fail "the WoW64 platform tests: $(tail -20 "$work/platform.txt")"
  fi
else
  fail "$build/platform_tests.exe is missing"
fi

# ---- Unattended
scenario unattended
base_product "$target"
installer_folder "[Main]" "AutoRun=1" "FinalMessage=0"
start_installer en
installer_ends 0
installed_files "$target"
expect_none "the core library not in the native system directory" "$native_system/qv4.dll"
expect_none "nothing in the 64-bit Program Files" "$drive_c/Program Files/QV4"
same "uninstall log" "$(expected_log "$english_header" "$(winpath "$target")")" \
  "$(cat "$target/UNINST/rirovero1_0.log")"

# ---- English, interactive, and the Start Menu's Uninstall opened by the 64-bit shell
scenario english
a_machine_with_the_base_product
install_interactively en "Install" "Information" "OK" \
  "The RI rov ERO system is installed successfully."
installed_files "$target"
same "uninstall log" "$(expected_log "$english_header" "$(winpath "$target")")" \
  "$(cat "$target/UNINST/rirovero1_0.log")"
shortcuts_found_by_the_shell en
remove_with_the_64bit_shell en "$group/RI rov ERO Uninstall.lnk" "Uninstall RI rov ERO" \
  "Do you want to uninstall RI rov ERO?" "RI rov ERO is completely uninstalled." "&Yes"

# ---- Russian, interactive, and UNINST's shortcut opened by the 64-bit shell
scenario russian
a_machine_with_the_base_product
install_interactively ru "Установка" "Информация" "OK" \
  "Установка задачника RI rov ERO успешно завершена."
installed_files "$target"
same "Russian uninstall log" "$(expected_log "$russian_header" "$(winpath "$target")")" \
  "$(cat "$target/UNINST/rirovero1_0.log")"
shortcuts_found_by_the_shell ru
remove_with_the_64bit_shell ru "$target/UNINST/RIrovEROUninstall.lnk" "Удаление RI rov ERO" \
  "Удалить задачник RI rov ERO и связанные с ним компоненты?" \
  "Задачник RI rov ERO полностью удален." "Да"

# ---- The abort path
abort_path truncated cut_short

e2e_done
