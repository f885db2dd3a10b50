#!/bin/bash
# Installations that meet trouble, under Wine:
# - a target file held open without sharing by another program: the "Repeat"/"Next"
#   question; Repeat while it is held asks again, Repeat after it is let go replaces it
#   (status 0); Next keeps the old file and the report lists it with the advice (status 1);
# - the installer killed while that question is up, then started again: it first puts back
#   what the killed run replaced, and after it has installed and the add-on is removed again,
#   the target is as it was before the first run;
# - a damaged payload: an entry whose data is damaged in the middle of the archive is left
#   out and reported (status 1); an entry whose directory record claims more data than the
#   archive holds, and an archive cut short, end in the data-copy error and the abort path,
#   which leaves the target (a base product as a user has it, see lived_in) and the system
#   directory byte for byte as they were, with attributes and dates, including the files the
#   run had replaced (status 2).
#   tests/e2e/trouble_wine.sh            (runs itself under xvfb-run when there is no display)
source "$(dirname "$0")/lib.sh"

readme_path='C:\Program Files\QV4\RIrovERO\readme.txt'
retry_text="Could not update the \"$readme_path\" file. It seems likely that the file is used by one of the executing applications."

# hold FILE: another program opens FILE without sharing until `let_go`.
hold() {
  rm -f "$work/let_go"
  : >"$work/held"
  drive hold "$(winpath "$1")" "Z:${work//\//\\}\\let_go" >"$work/held" &
  holder=$!
  local tick=0
  until grep -q held "$work/held" || ((tick++ > 100)); do sleep 0.1; done
}
let_go() {
  touch "$work/let_go"
  wait "$holder"
}

# install_until_box CAPTION: Install pressed in English; the box CAPTION comes up.
install_until_box() {
  start_installer en
  window "$main" && drive click "$main" "Install"
  window "$1" 60
}

# ---- A locked file: Repeat
scenario locked_repeat
base_product "$target"
earlier_version
installer_folder
hold "$(readme)"
if install_until_box "Warning"; then
  shot install_window "$main" "" "Warning"
  status=$(drive texts "")
  check "the install window's status line" "RI rov ERO Install: copying files..." "$status"
  position=$(sed -n 's|^msctls_progress32\t\([0-9]*\)/125$|\1|p' <<<"$status")
  if ((${position:-0} > 0 && ${position:-0} < 100)); then pass "progress under way: $position of 125"; else fail "progress: $status"; fi
  answer "Warning" "Repeat" "$retry_text" "Next"
  answer "Warning" "Repeat" "$retry_text"
  let_go
  same "the held file is still the old one" "earlier readme" "$(tr -d '\r' <"$(readme)")"
  drive click "Warning" "Repeat"
  answer "Information" "OK" "The RI rov ERO system is installed successfully."
fi
let_go 2>/dev/null
installer_ends 0
same_file "Repeat after the file was let go replaced it" "$payload_files/RIrovERO/readme.txt" "$(readme)"

# ---- A locked file: Next
scenario locked_next
base_product "$target"
earlier_version
installer_folder
hold "$(readme)"
if install_until_box "Warning"; then
  answer "Warning" "Next" "$retry_text"
  if window "Information" 60; then shot install_report_problems "Information"; fi
  answer "Information" "OK" "The RI rov ERO system is installed." \
    "Shortcuts of the RI rov ERO system are placed in the \"RI rov ERO\" program group of the Start Menu." \
    "Could not update the following files: 
\"$readme_path\"." \
    "These problems may lead to an unproper work of RI rov ERO." \
    "We recommend to you to reload your computer and repeat the installation of the RI rov ERO system."
fi
installer_ends 1
let_go
same "Next kept the old file" "earlier readme" "$(tr -d '\r' <"$(readme)")"
check_not "the file not placed is not in the uninstall log" "$readme_path" "$(cat "$target/UNINST/rirovero1_0.log")"
same_file "the other files are placed" "$payload_files/RIrovERO/readme_en.txt" "$target/RIrovERO/readme_en.txt"

# ---- Killed while the question is up, then started again
scenario killed
lived_in "$target"
installer_folder
payload "$app/RIrovERO.dat" "${lived_in_names[@]}" "${payload_names[@]}"
target_before=$(state "$target")
hold "$target/QV4Demo.exe"
if install_until_box "Warning"; then
  check "the question is about QV4Demo.exe" 'QV4\qv4demo.exe' "$texts"
  wine taskkill /f /im RIrovERO.exe >/dev/null 2>&1
  wait "$installer"
  same_file "the killed run had replaced demo.dat" "$payload_files/demo.dat" "$target/demo.dat"
fi
let_go
start_installer en
window "$main" && drive click "$main" "Install"
answer "Information" "OK" "The RI rov ERO system is installed successfully."
installer_ends 0
wine "$system/rmvlogex.exe" /S 'C:\Program Files\QV4\UNINST\rirovero1_0.log'
same "after the second run and the removal, the target as before the first" "$target_before" "$(state "$target")"

# ---- Damaged data in the middle of the archive: that entry is left out and reported
scenario damaged_entry
base_product "$target"
installer_folder
dat=$app/RIrovERO.dat
record=$(central_record "$dat" RIrovERO/readme.txt)
local_header=$(u32 "$dat" $((record + 42)))
data=$((local_header + 30 + $(u16 "$dat" $((local_header + 26))) + $(u16 "$dat" $((local_header + 28)))))
patch "$dat" $((data + 12 + $(u32 "$dat" $((record + 20))) / 2)) 5a5a5a5a5a5a5a5a
start_installer en
window "$main" && drive click "$main" "Install"
answer "Information" "OK" "The RI rov ERO system is installed." "Could not create the following files: 
\"$readme_path\"."
installer_ends 1
expect_none "the damaged entry is not installed" "$(readme)"
same_file "the entries after it are" "$payload_files/rirovero.dat" "$target/rirovero.dat"

abort_path damaged_record claims_too_much
abort_path truncated cut_short

e2e_done
