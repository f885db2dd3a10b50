#!/bin/bash
# Installing from a deployment script under Wine: RIrovERO.exe /S /D=... /LANG=... /LOG=...
# - silent: no window of the installer is ever shown, nor one of its own classes made, while
#   it runs (the driver starts it and looks at the top-level windows every few milliseconds;
#   the system's hidden COM helper window does not count), status 0, the UTF-8 log lists
#   what happened; the entry in the list of installed programs (`wine reg query`, Wine's own
#   `uninstaller --list`); the group in the common Start Menu (the installer runs elevated);
#   the entry's QuietUninstallString, run as it stands, removes the add-on without a window,
#   takes the entry and the group away, and leaves the target as before; the entry's
#   DisplayIcon names the uninstaller, which carries its icon (wrestool).
# - a file held open by another program: the run ends by itself with status 1, the log
#   names the file; no payload, or a switch that is not known: status 3, no window, nothing
#   changed; /CURRENTUSER: the group in the user's own Start Menu.
# - /D= and /LOG= as people type them and tools quote them: the whole argument quoted, the
#   path quoted, no quotes with more switches after the path; each installs into the target.
# - the three programs carry a version resource and an icon group (wrestool); signed by
#   scripts/sign.sh with a throw-away certificate, osslsigncode verify accepts each, and the
#   signed installer installs.
#   tests/e2e/deploy_wine.sh          (runs itself under xvfb-run when there is no display)
source "$(dirname "$0")/lib.sh"

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\RIrovERO'
target_win='C:\Program Files\QV4'
inst_log=C:\\inst.log

# silent NAME STATUS SWITCHES...: RIrovERO.exe from $app with the switches, watched by the
# driver, on an English system (a Russian one when $system_language is ru); no window of it
# may appear, and it ends with STATUS. Its log is in $log.
silent() {
  local name=$1 status=$2 seen code=0 locale=en_US.UTF-8
  shift 2
  [[ ${system_language:-en} == ru ]] && locale=ru_RU.UTF-8
  rm -f "$drive_c/inst.log"
  seen=$(LANG=$locale LC_ALL=$locale timeout 120 wine "$build/rirovero_driver.exe" watch \
    "\"Z:${app//\//\\}\\RIrovERO.exe\" $*" 2>/dev/null | tr -d '\r') || code=$?
  same "$name: no window of the installer" "" "$seen"
  same "$name: exit status" "$status" "$code"
  log=$(cat "$drive_c/inst.log" 2>/dev/null)
}

scenario silent
base_product "$target"
installer_folder
target_before=$(state "$target")
system_before=$(state "$system")
system_language=ru silent silent 0 /S /LANG=ru /LOG=$inst_log "/D=$target_win"
installed_files "$target"
for line in "start: RIrovERO.exe /S /LANG=ru /LOG=C:\\inst.log /D=C:\\Program Files\\QV4" \
  "language: ru" "placed: C:\\Program Files\\QV4\\RIrovERO\\readme.txt" \
  "shortcut: C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\RI rov ERO\\RI rov ERO Readme.lnk" \
  "listed in the installed programs: $key" "report: Установка задачника RI rov ERO успешно завершена." \
  "exit status 0"; do
  check "silent: the log says: $line" "$line" "$log"
done
expect_file "silent: the group in the common Start Menu" "$group/RI rov ERO Readme.lnk"
expect_none "silent: no group in the user's Start Menu" "$user_programs/RI rov ERO"
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r')
for value in "DisplayName    REG_SZ    RI rov ERO" "DisplayVersion    REG_SZ    1.1" \
  "InstallLocation    REG_SZ    $target_win" \
  "UninstallString    REG_SZ    \"C:\\windows\\system32\\rmvlogex.exe\" \"$target_win\\UNINST\\rirovero1_0.log\"" \
  "QuietUninstallString    REG_SZ    \"C:\\windows\\system32\\rmvlogex.exe\" /S \"$target_win\\UNINST\\rirovero1_0.log\"" \
  "NoModify    REG_DWORD    0x1" "NoRepair    REG_DWORD    0x1" "EstimatedSize    REG_DWORD    0x"; do
  check "silent: reg query shows $value" "$value" "$entry"
done
icon=$(sed -n 's/^ *DisplayIcon *REG_SZ *//p' <<<"$entry")
same "silent: DisplayIcon names the uninstaller's first icon" 'C:\windows\system32\rmvlogex.exe,0' "$icon"
check "silent: the uninstaller named there carries an icon group" "--type=14 --name=1" \
  "$(wrestool -l "$system/rmvlogex.exe")"
check "silent: Wine's uninstaller lists it" "RIrovERO|||RI rov ERO" \
  "$(wine uninstaller --list 2>/dev/null | tr -d '\r')"
quiet=$(sed -n 's/^ *QuietUninstallString *REG_SZ *//p' <<<"$entry")
code=0
seen=$(wine "$build/rirovero_driver.exe" watch "$quiet" 2>/dev/null | tr -d '\r') || code=$?
same "silent: QuietUninstallString ends with status 0" 0 "$code"
same "silent: QuietUninstallString shows no window" "" "$seen"
same "silent: the target as before" "$target_before" "$(state "$target")"
same "silent: the system directory as before but for the core library" \
  "$(grep -v qv4.dll <<<"$system_before")" "$(state "$system" | grep -v qv4.dll)"
expect_none "silent: the group is gone from the common Start Menu" "$group"
check_not "silent: the entry is gone" "RIrovERO" "$(wine uninstaller --list 2>/dev/null)"

scenario locked_file
base_product "$target"
installer_folder
mkdir -p "$target/RIrovERO"
printf 'earlier readme\r\n' >"$(readme)"
wine "$build/rirovero_driver.exe" hold "$(winpath "$(readme)")" 'C:\release' >"$work/held" 2>/dev/null &
holder=$!
for _ in $(seq 100); do [[ -s $work/held ]] && break; sleep 0.1; done
silent locked_file 1 /S /LOG=$inst_log "/D=$target_win"
touch "$drive_c/release"
wait "$holder" 2>/dev/null
check "locked_file: the log names the file" "not updated: $target_win\\RIrovERO\\readme.txt" "$log"
check "locked_file: the report names it" "Could not update the following files:" "$log"
same "locked_file: the held file is as it was" "earlier readme" "$(tr -d '\r' <"$(readme)")"

scenario no_payload
base_product "$target"
installer_folder
rm "$app/RIrovERO.dat"
target_before=$(snapshot "$target")
silent no_payload 3 /S /LOG=$inst_log "/D=$target_win"
check "no_payload: the log says why" "The RIrovERO.dat file is not found." "$log"
same "no_payload: the target as before" "$target_before" "$(snapshot "$target")"

scenario unknown_switch
base_product "$target"
installer_folder
target_before=$(snapshot "$target")
silent unknown_switch 3 /S /QUIET /LOG=$inst_log "/D=$target_win"
check "unknown_switch: the log says why" "Unknown command line switch: /QUIET. Nothing was installed." "$log"
same "unknown_switch: the target as before" "$target_before" "$(snapshot "$target")"
check_not "unknown_switch: no entry" "RIrovERO" "$(wine uninstaller --list 2>/dev/null)"

scenario current_user
base_product "$target"
installer_folder
silent current_user 0 /S /CURRENTUSER "/D=$target_win"
expect_file "current_user: the group in the user's Start Menu" "$user_programs/RI rov ERO/RI rov ERO Readme.lnk"
expect_none "current_user: none in the common Start Menu" "$group"

scenario quoting
base_product "$target"
installer_folder
# The log of the last form goes to a folder with a blank in its name.
mkdir -p "$drive_c/my logs"
forms=("\"/D=$target_win\" /LOG=$inst_log" "/LOG=$inst_log /D=\"$target_win\""
  "/D=$target_win /LANG=en /LOG=$inst_log" "\"/LOG=C:\\my logs\\inst.log\" /D=$target_win /CURRENTUSER")
for form in "${forms[@]}"; do
  rm -f "$drive_c/inst.log" "$drive_c/my logs/inst.log"
  code=0
  seen=$(wine "$build/rirovero_driver.exe" watch "\"Z:${app//\//\\}\\RIrovERO.exe\" /S $form" \
    2>/dev/null | tr -d '\r') || code=$?
  same "quoting $form: no window, exit status 0" "0" "$code$seen"
  log=$(cat "$drive_c/inst.log" "$drive_c/my logs/inst.log" 2>/dev/null)
  check "quoting $form: placed into the target" "placed: $target_win\\RIrovERO\\readme.txt" "$log"
  [[ $form == *LANG=en* ]] && check "quoting $form: the path ends before /LANG=" "language: en" "$log"
done
installed_files "$target"

scenario signed
base_product "$target"
installer_folder
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=RI rov ERO test publisher" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.p12" \
  -passout pass:throw-away 2>/dev/null
for program in RIrovERO rmvlogex unzipper; do
  resources=$(wrestool -l "$build/$program.exe")
  check "$program.exe has a version resource" "--type=16 --name=1" "$resources"
  check "$program.exe has an icon group" "--type=14 --name=1" "$resources"
done
cp "$build/rmvlogex.exe" "$build/unzipper.exe" "$work/"
RIROVERO_SIGN_PKCS12=$work/cert.p12 RIROVERO_SIGN_PASSWORD=throw-away \
  "$e2e_repo/scripts/sign.sh" "$app/RIrovERO.exe" "$work/rmvlogex.exe" "$work/unzipper.exe" >/dev/null
for program in "$app/RIrovERO.exe" "$work/rmvlogex.exe" "$work/unzipper.exe"; do
  check "signed: osslsigncode verify accepts $(basename "$program")" "Signature verification: ok" \
    "$(osslsigncode verify -CAfile "$work/cert.pem" -in "$program" 2>&1)"
done
check "signed: the signature names the product" "RI rov ERO" \
  "$(osslsigncode verify -CAfile "$work/cert.pem" -in "$app/RIrovERO.exe" 2>&1)"
silent signed 0 /S /LOG=$inst_log "/D=$target_win"
installed_files "$target"

e2e_done
