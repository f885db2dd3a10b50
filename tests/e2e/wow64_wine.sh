#!/bin/bash
# The main scenarios once more on a 64-bit Windows under Wine, where our 32-bit programs run
# under WoW64: Program Files is Program Files (x86) for them, what they write to the system
# directory lands in SysWOW64, and the shell that opens shortcuts is a 64-bit program that
# sees the native system directory. rmvlogex.exe lies in SysWOW64, where a 32-bit set-up
# puts it.
# - The platform's answers about WoW64 on this machine (the platform tests of it).
# - Unattended: the target found through the registry's 32-bit view, the core library in
#   SysWOW64 and not in the native system directory.
# - English and Russian, interactive: the report, the files, the log.
# - The abort path of a payload cut short: the target and both system directories as before.
#   tests/e2e/wow64_wine.sh             (runs itself under xvfb-run when there is no display)
e2e_arch=win64
source "$(dirname "$0")/lib.sh"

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

# ---- English, interactive
scenario english
base_product "$target"
installer_folder
install_interactively en "Install" "Information" "OK" \
  "The RI rov ERO system is installed successfully."
installed_files "$target"
same "uninstall log" "$(expected_log "$english_header" "$(winpath "$target")")" \
  "$(cat "$target/UNINST/rirovero1_0.log")"

# ---- Russian, interactive
scenario russian
base_product "$target"
installer_folder
install_interactively ru "Установка" "Информация" "OK" \
  "Установка задачника RI rov ERO успешно завершена."
installed_files "$target"
same "Russian uninstall log" "$(expected_log "$russian_header" "$(winpath "$target")")" \
  "$(cat "$target/UNINST/rirovero1_0.log")"

# ---- The abort path
abort_path truncated cut_short

e2e_done
