#!/bin/bash
# The installer at work, in a Wine prefix of its own (build/demo): the base product in
# C:\Program Files\QV4, the uninstaller in the system directory, RIrovERO.exe with a sample
# payload made by Info-ZIP zip, a readme and a licence. With a display the installer's
# windows are yours to click through; without one it runs under Xvfb, started by its options
# file (AutoRun=1, FinalMessage=0). Then it prints what was installed: the files, the
# shortcuts (read back from the .lnk files), the uninstall log and the exit status.
# Needs build/win32 (scripts/run.sh builds it first).
source "$(dirname "$0")/../tests/e2e/lib.sh"

demo=$e2e_repo/build/demo
rm -rf "$demo"
mkdir -p "$demo"
echo "== a Wine prefix of its own: $demo/prefix"
machine "$demo"
base_product "$target"
printf 'RI rov ERO adds tasks on design patterns to Quillvane 4.\r\n' >"$app/readme_en.txt"
printf 'Use it, share it.\r\n' >"$app/license_en.txt"
if [[ -z ${RIROVERO_FBDIR:-} ]]; then  # on your display, not under the Xvfb of lib.sh
  installer_folder
  echo "== RIrovERO.exe: the installer's windows are open, press Install"
else
  installer_folder "[Main]" "AutoRun=1" "FinalMessage=0"
  echo "== RIrovERO.exe, unattended under Xvfb ($app/RIrovERO.ini)"
fi
status=0
(cd "$app" && wine RIrovERO.exe) || status=$?

echo "== exit status $status (0 installed, 1 with problems, 2 aborted, 3 nothing installed)"
echo "== files added to C:\\Program Files\\QV4 (besides the base product's eleven)"
(cd "$target" && find . -type f | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${base_files[@]}") | sort |
  while read -r name; do printf '  %-36s %8d bytes\n' "${name//\//\\}" "$(stat -c %s "$name")"; done)
[[ -f $system/qv4.dll ]] && echo "  and C:\\windows\\system32\\qv4.dll"
echo "== shortcuts"
while IFS= read -r -d '' link; do
  mapfile -t parts < <(drive link "$(winpath "$link")")
  echo "  $(winpath "$link")"
  echo "      starts ${parts[0]:-?} ${parts[1]:-} (in ${parts[2]:-?})"
done < <(find "$group" "$target/UNINST" -name '*.lnk' -print0 2>/dev/null)
log=$target/UNINST/rirovero1_0.log
if [[ -f $log ]]; then
  echo "== the uninstall log, C:\\Program Files\\QV4\\UNINST\\rirovero1_0.log"
  iconv -f CP1251 -t UTF-8 "$log" | tr -d '\r' | sed 's/^/  /'
fi
echo "== to remove it again, silently: WINEPREFIX=$WINEPREFIX wine 'C:\\windows\\system32\\rmvlogex.exe' /S 'C:\\Program Files\\QV4\\UNINST\\rirovero1_0.log'"
wineserver -k 2>/dev/null || true
exit "$status"
