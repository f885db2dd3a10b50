# Shared by the end-to-end scripts under Wine. A script sources it first thing:
#   source "$(dirname "$0")/lib.sh"
# and then, per scenario, `scenario NAME` gives it a scratch Windows machine: a fresh Wine
# prefix (a copy of one pristine prefix made once per run), the uninstaller in the system
# directory, an installer folder $app, the default target $target. The machine is a 32-bit
# Windows; a script that sets e2e_arch=win64 before sourcing lib.sh gets a 64-bit one, where
# our 32-bit programs run under WoW64; one that sets e2e_screen (such as 2048x1536) gets a
# screen of that size. Helpers lay out the base product, the payload and the
# options file, start RIrovERO.exe, drive its windows through the driver program
# (tests/e2e/driver), take screenshots and check the results.
# The script ends with `e2e_done`, which prints "N passed, M failed" and sets the status.
# Runs itself under xvfb-run when there is no display. Needs build/win32 (RIrovERO.exe,
# rmvlogex.exe, rirovero_driver.exe); screenshots go to build/screenshots (a 64-bit machine's
# to build/screenshots/win64).
set -uo pipefail  # a failing step shows in the checks; the script goes on

e2e_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${RIROVERO_WIN32_BUILD:-$e2e_repo/build/win32}
e2e_arch=${e2e_arch:-win32}
shots=$e2e_repo/build/screenshots
[[ $e2e_arch == win64 ]] && shots+=/win64
if [[ -z "${DISPLAY:-}" ]]; then
  # The server keeps its frame buffer in a file there, for the screenshots (see shot).
  export RIROVERO_FBDIR
  RIROVERO_FBDIR=$(mktemp -d /tmp/rirovero-fb.XXXXXX)
  xvfb-run -a -s "-screen 0 ${e2e_screen:-1024x768}x24 -nocursor -fbdir $RIROVERO_FBDIR" bash "$0" "$@"
  status=$?
  rm -rf "$RIROVERO_FBDIR"
  exit $status
fi
for program in RIrovERO.exe rmvlogex.exe rirovero_driver.exe; do
  if [[ ! -f $build/$program ]]; then
    echo "$(basename "$0"): $build/$program is missing: build the Windows tree first" >&2
    exit 1
  fi
done
# The payload's password is a build setting of the product configuration.
password=$(sed -n 's/^RIROVERO_ARCHIVE_PASSWORD:STRING=//p' "$build/CMakeCache.txt")

export WINEARCH=$e2e_arch WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
work=$(mktemp -d "/tmp/rirovero-$(basename "$0" .sh).XXXXXX")
mkdir -p "$shots"
passed=0
failures=0
script_start=$SECONDS
scenario_name=

e2e_cleanup() {
  end_scenario >/dev/null 2>&1 || true
  # A read-only target of a scenario must become removable again.
  chattr -R -i "$work" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap e2e_cleanup EXIT

# ---- results

pass() { echo "ok   $1"; passed=$((passed + 1)); }
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
# check NAME EXPECTED TEXT: TEXT contains EXPECTED (line breaks included).
check() {
  if [[ $3 == *"$2"* ]]; then pass "$1"; else fail "$1: no \"$2\" in: $3"; fi
}
# check_not NAME UNEXPECTED TEXT: TEXT does not contain UNEXPECTED.
check_not() {
  if [[ $3 == *"$2"* ]]; then fail "$1: \"$2\" in: $3"; else pass "$1"; fi
}
# same NAME EXPECTED ACTUAL: two texts are equal (a diff of them otherwise).
same() {
  if [[ $2 == "$3" ]]; then
    pass "$1"
  else
    fail "$1"
    diff <(echo "$2") <(echo "$3") | cat -A | head -20 || true
  fi
}
expect_file() { if [[ -f $2 ]]; then pass "$1"; else fail "$1: no $2"; fi; }
expect_none() { if [[ -e $2 ]]; then fail "$1: $2 exists"; else pass "$1"; fi; }
same_file() { if cmp -s "$2" "$3"; then pass "$1"; else fail "$1: $3 differs from $2"; fi; }

e2e_done() {
  end_scenario
  echo "$(basename "$0" .sh): $passed passed, $failures failed ($((SECONDS - script_start))s)"
  [[ $failures -eq 0 ]]
}

# ---- machines

# One prefix of each kind made with wineboot per run (scripts/test.sh removes them first); the
# scenarios copy it, sharing Wine's own programs through hard links.
pristine=$build/e2e-prefix
[[ $e2e_arch == win64 ]] && pristine=$build/e2e-prefix64
make_pristine() {
  local tag
  tag="$(wine --version) $(fc-list | md5sum)"  # Wine keeps the fonts it found
  (
    flock 9
    if [[ $(cat "$pristine/.tag" 2>/dev/null) != "$tag" ]]; then
      rm -rf "$pristine" "$pristine.home"
      mkdir -p "$pristine.home"
      export WINEPREFIX=$pristine HOME=$pristine.home
      wine wineboot -i >/dev/null 2>&1
      # Without a window manager, windows close in milliseconds instead of seconds.
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      wineserver -w
      echo "$tag" >"$pristine/.tag"
    fi
  ) 9>"$pristine.lock"
}

# copy_prefix TO: the pristine prefix, its programs hard-linked, every other file copied
# (Wine rewrites some in place) and the user's folders made real folders of the copy.
copy_prefix() {
  local to=$1 file link
  cp -al "$pristine" "$to"
  while IFS= read -r -d '' file; do
    cp -a --remove-destination "$pristine/${file#"$to"/}" "$file"
  done < <(find "$to" -type f ! -iname '*.dll' ! -iname '*.exe' ! -iname '*.drv' ! -iname '*.sys' \
    ! -iname '*.acm' ! -iname '*.ocx' ! -iname '*.cpl' ! -iname '*.tlb' ! -iname '*.nls' -print0)
  while IFS= read -r -d '' link; do
    rm "$link"
    mkdir "$link"
  done < <(find "$to/drive_c/users" -maxdepth 2 -type l -print0)
}

# machine DIR: a fresh machine in DIR; sets WINEPREFIX, HOME, $drive_c, $system (the system
# directory of a 32-bit program: SysWOW64 on a 64-bit machine), $native_system (the one
# 64-bit programs see), $programs (the Start Menu's Programs folder of every account, where
# the installer, elevated under Wine, puts its group), $user_programs (the user's own), $group (our group in
# it), $app (the installer's folder), $target (the default target: C:\Program Files\QV4,
# on a 64-bit machine C:\Program Files (x86)\QV4).
machine() {
  [[ -n ${pristine_checked:-} ]] || make_pristine
  pristine_checked=1
  mkdir -p "$1/home" "$1/app"
  copy_prefix "$1/prefix"
  export WINEPREFIX=$1/prefix HOME=$1/home
  wineserver -p
  drive_c=$WINEPREFIX/drive_c
  native_system=$drive_c/windows/system32
  system=$native_system
  target=$drive_c/Program\ Files/QV4
  if [[ $e2e_arch == win64 ]]; then
    system=$drive_c/windows/syswow64
    target=$drive_c/Program\ Files\ \(x86\)/QV4
  fi
  programs=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
  user_programs=$(echo "$drive_c"/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs)
  group=$programs/RI\ rov\ ERO
  app=$1/app
  # Where a 32-bit set-up puts the uninstaller.
  cp "$build/rmvlogex.exe" "$system/rmvlogex.exe"
}

# scenario NAME: a fresh machine for the scenario NAME.
scenario() {
  end_scenario
  scenario_name=$1
  scenario_start=$SECONDS
  echo "---- $1"
  machine "$work/$1"
}

end_scenario() {
  [[ -n $scenario_name ]] || return 0
  wineserver -k 2>/dev/null || true
  echo "---- $scenario_name: $((SECONDS - scenario_start))s"
  scenario_name=
}

# winpath PATH: the Windows path of a path under the prefix's drive C.
winpath() {
  local rest=${1#"$drive_c"}
  rest=${rest//\//\\}
  printf 'C:%s' "$rest"
}

# ---- the scratch machine's contents

base_files=(results.dat QV4Setup.exe QV4Demo.exe QV4Load.exe QV4Res.exe readme_en.txt
  LIB/QV4_.txt LIB/QV4__.txt demo.dat QV4Ext20.exe LIB/xQV4ZMinmax_ru.dll)

# base_product DIR: the base product's eleven files.
base_product() {
  local name
  for name in "${base_files[@]}"; do
    mkdir -p "$(dirname "$1/$name")"
    echo "base $name" >"$1/$name"
  done
}

# lived_in DIR: the base product as a user has it: a TEMP folder holding a file of the user's,
# an empty Work folder, and files that the payload's lived_in_names replace, with dates of long
# ago: readme_en.txt read-only and hidden, demo.dat read-only, LIB\QV4_.txt and QV4Demo.exe.
lived_in() {
  base_product "$1"
  mkdir -p "$1/TEMP" "$1/Work"
  echo "the user's notes" >"$1/TEMP/notes.txt"
  touch -d "2015-03-01 10:00" "$1/readme_en.txt" "$1/demo.dat" "$1/LIB/QV4_.txt" "$1/QV4Demo.exe"
  local readme demo
  readme=$(winpath "$1/readme_en.txt")
  demo=$(winpath "$1/demo.dat")
  # Hidden before read-only: Wine keeps no new hidden bit on a read-only file.
  wine cmd /c "attrib +h \"$readme\" & attrib +r \"$readme\" & attrib +r \"$demo\"" >/dev/null
}
# The entries that replace the lived-in files (in another letter case where the entry's name
# differs from the file's) and one that goes into the empty Work folder.
lived_in_names=(readme_en.txt lib/qv4_.txt demo.dat qv4demo.exe Work/sample.txt)

# state DIR: what "as before" means for DIR: its snapshot, and every entry's attributes and
# file dates as Windows sees them.
state() {
  snapshot "$1"
  drive files "$(winpath "$1")" | LC_ALL=C sort
}

# qv4_dll DATE: a shared component in the system directory, last modified at DATE.
qv4_dll() {
  echo "old shared component" >"$system/qv4.dll"
  touch -d "$1" "$system/qv4.dll"
}

# read_only DIR: DIR takes no new file, not even from root (made immutable then); false
# when this machine allows neither.
read_only() {
  chmod a-w "$1"
  if [[ $(id -u) == 0 ]]; then chattr +i "$1" 2>/dev/null || true; fi
  if touch "$1/.probe" 2>/dev/null; then
    rm -f "$1/.probe"
    chmod u+w "$1"
    return 1
  fi
}

# The sample payload's files (a help file, readmes, a library in a subfolder of LIB, a data
# file at the root, a core library for the system directory) and their stored names; the
# files of lived_in_names beside them.
payload_files=$work/payload
payload_names=(RIrovERO/RIrovERO.chm RIrovERO/readme.txt RIrovERO/readme_en.txt
  LIB/sub/rirovero.dll rirovero.dat SYSTEM/qv4.dll)
make_payload_files() {
  [[ -d $payload_files ]] && return 0
  mkdir -p "$payload_files/RIrovERO" "$payload_files/LIB/sub" "$payload_files/SYSTEM"
  printf 'help file\r\n' >"$payload_files/RIrovERO/RIrovERO.chm"
  seq 1 60000 >"$payload_files/RIrovERO/readme.txt"
  printf 'readme in English\r\n' >"$payload_files/RIrovERO/readme_en.txt"
  head -c 200000 /dev/urandom >"$payload_files/LIB/sub/rirovero.dll"
  printf 'tasks of the package\r\n' >"$payload_files/rirovero.dat"
  printf 'core library\r\n' >"$payload_files/SYSTEM/qv4.dll"
  mkdir -p "$payload_files/lib" "$payload_files/Work"
  local name
  for name in "${lived_in_names[@]}"; do printf "the add-on's %s\r\n" "$name" >"$payload_files/$name"; done
}

# payload ZIP [NAME...]: the sample payload as Info-ZIP zip makes it with the password, its
# entries deflated and the core library stored, in the order of payload_names or of the
# NAMEs given. RIROVERO_ZIP_METHOD=-0 stores every entry.
payload() {
  local zip=$1 name
  shift
  local -a names=("$@")
  ((${#names[@]})) || names=("${payload_names[@]}")
  make_payload_files
  rm -f "$zip"
  for name in "${names[@]}"; do
    if [[ $name == SYSTEM/* ]]; then
      (cd "$payload_files" && zip -q -0 -P "$password" "$zip" "$name")
    else
      (cd "$payload_files" && zip -q ${RIROVERO_ZIP_METHOD:-} -P "$password" "$zip" "$name")
    fi
  done
}

# central_record ZIP NAME: the offset of NAME's record in the archive's central directory
# (APPNOTE 4.3.12; the end record of 4.3.16 without a comment).
u16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
central_record() {
  local end=$(($(stat -c %s "$1") - 22)) i n
  local count at
  count=$(u16 "$1" $((end + 10)))
  at=$(u32 "$1" $((end + 16)))
  for ((i = 0; i < count; i++)); do
    n=$(u16 "$1" $((at + 28)))
    if [[ $(dd if="$1" bs=1 skip=$((at + 46)) count="$n" 2>/dev/null) == "$2" ]]; then
      echo "$at"
      return 0
    fi
    at=$((at + 46 + n + $(u16 "$1" $((at + 30))) + $(u16 "$1" $((at + 32)))))
  done
  return 1
}

# patch FILE OFFSET HEX-BYTES: bytes written over the file at OFFSET.
patch() { printf "$(sed 's/../\\x&/g' <<<"$3")" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }

# installer_folder [INI-LINES...]: RIrovERO.exe and the sample payload in $app, and an
# options file with the given lines when there are any.
installer_folder() {
  cp "$build/RIrovERO.exe" "$app/"
  [[ -f $app/RIrovERO.dat ]] || payload "$app/RIrovERO.dat"
  rm -f "$app/RIrovERO.ini"
  if (($#)); then printf '%s\r\n' "$@" >"$app/RIrovERO.ini"; fi
}

# snapshot DIR: every entry under DIR with its type, and each file's size and content (Wine's
# own programs, hard links to the pristine prefix, by their inode).
snapshot() {
  (
    cd "$1"
    find . -mindepth 1 \( -type d -printf 'd %p\n' \) -o \( -type f -links +1 -printf 'f %p %s inode %i\n' \) \
      -o \( -type f -printf 'h %p\n' \) |
      while IFS= read -r line; do
        if [[ $line == "h "* ]]; then
          echo "f ${line#h } $(stat -c %s "${line#h }") $(sha256sum <"${line#h }" | cut -c1-16)"
        else
          echo "$line"
        fi
      done | LC_ALL=C sort
  )
}

# ---- the programs

drive() { wine "$build/rirovero_driver.exe" "$@" 2>/dev/null | tr -d '\r'; }

# start_installer LANGUAGE: RIrovERO.exe from $app in the background, on an English ("en")
# or Russian ("ru") system.
start_installer() {
  local -a locale
  case $1 in
    en) locale=(LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8) ;;
    ru) locale=(LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8) ;;
  esac
  env "${locale[@]}" wine "$app/RIrovERO.exe" &
  installer=$!
}

# ends PID NAME STATUS [SECONDS]: the program PID ends by itself, with exit status STATUS;
# one that does not is ended with the whole machine.
ends() {
  local pid=$1 name=$2 limit=$((${4:-60} * 10)) tick=0 status=0
  while kill -0 "$pid" 2>/dev/null && ((tick < limit)); do
    sleep 0.1
    tick=$((tick + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$name still running; windows: $(drive windows | tr '\n' '|')"
    wineserver -k 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 0
  fi
  wait "$pid" || status=$?
  if [[ $status == "$3" ]]; then pass "$name ended with status $3"; else fail "$name ended with status $status, not $3"; fi
}
installer_ends() { ends "$installer" installer "$@"; }

# window CAPTION [SECONDS]: the window appears; its texts are in $texts.
window() {
  if drive wait "$1" "${2:-30}"; then
    texts=$(drive texts "$1")
    return 0
  fi
  texts=
  fail "no window \"$1\"; windows: $(drive windows | tr '\n' '|')"
  return 1
}

# answer CAPTION BUTTON [TEXT...]: a box CAPTION appears, shows every TEXT and the button,
# and BUTTON is pressed; the box is gone afterwards. Its texts stay in $texts. An empty
# CAPTION names the install window.
answer() {
  local caption=$1 button=$2 text
  shift 2
  window "$caption" || return 1
  for text in "$@"; do check "\"$caption\" shows: $text" "$text" "$texts"; done
  check "\"$caption\" has the button $button" "Button	$button" "$texts"
  local handle
  handle=$(drive handle "$caption")
  drive click "$caption" "$button"
  # Gone, or another box of the same caption in its place.
  drive gone "$caption" 10 "$handle" || fail "\"$caption\" still open after $button"
}

# screen_image FILE: the screen as an image. Xvfb's image of the root window shows a popup
# that lies wholly over another window of the program as a black box, and a question over a
# dialog stays black even in its own window's image, though the screen holds them: so the
# frame buffer file of the Xvfb started above is read. On another display each visible window
# is taken on its own and laid on the root's image, lowest first.
screen_image() {
  local frame=${RIROVERO_FBDIR:-/nonexistent}/Xvfb_screen0 id w h x y
  if [[ -f $frame ]]; then
    convert "xwd:$frame" "$1"
    return
  fi
  local -a layers=()
  while read -r id w h x y; do
    ((w > 2 && h > 2)) || continue
    xwininfo -id "$id" -display "$DISPLAY" | grep -q IsViewable || continue
    xwd -silent -id "$id" -display "$DISPLAY" >"$work/$id.xwd" 2>/dev/null || continue
    layers=("xwd:$work/$id.xwd" -geometry "+$x+$y" -composite "${layers[@]}")
  done < <(xwininfo -root -children -display "$DISPLAY" |
    sed -nE 's/^ +(0x[0-9a-f]+) .* ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2 \3 \4 \5/p')
  xwd -silent -root -display "$DISPLAY" | convert xwd:- "${layers[@]}" "$1"
  rm -f "$work"/0x*.xwd
}

# shot NAME [CAPTION...]: a screenshot into build/screenshots/NAME.png, cut to the windows
# named (all of them together), or the whole screen.
shot() {
  local name=$1 caption left top width height x0=99999 y0=99999 x1=0 y1=0
  shift
  sleep 0.3  # let the windows paint
  local -a crop=()
  for caption in "$@"; do
    read -r left top width height < <(drive rect "$caption") || continue
    ((left < x0)) && x0=$left
    ((top < y0)) && y0=$top
    ((left + width > x1)) && x1=$((left + width))
    ((top + height > y1)) && y1=$((top + height))
  done
  ((x0 < 0)) && x0=0
  ((y0 < 0)) && y0=0
  if ((x1 > x0 && y1 > y0)); then crop=(-crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage); fi
  screen_image "png:$work/screen.png"
  convert "$work/screen.png" "${crop[@]}" "png:$shots/$name.png"
}

# ---- installations and their checks

main="QV4forOOP Install"
main_ru="QV4forOOP Install - Программа установки"
english_header="Uninstall RI rov ERO|Do you want to uninstall RI rov ERO?|RI rov ERO is completely uninstalled.|RI rov ERO is uninstalled but the following files are not deleted:|"
russian_header=$(printf '%s' "Удаление RI rov ERO|Удалить задачник RI rov ERO и связанные с ним компоненты?|Задачник RI rov ERO полностью удален.|Задачник RI rov ERO удален, за исключением следующих файлов:|" | iconv -f UTF-8 -t CP1251)
data_copy_error="Data-copy error. It seems likely that the install application is not in the administrator mode or the RIrovERO.dat file is corrupted. Installation will be terminated."

# expected_log HEADER DIR [EXCLUDED-FOLDER]: the uninstall log of the sample payload installed
# into DIR (a Windows path) with the Start Menu group, CR LF lines.
expected_log() {
  local name group_dir
  group_dir=$(winpath "$group")
  printf '%s\r\n' "$1"
  for name in "${payload_names[@]}"; do
    [[ $name == SYSTEM/* || ( -n ${3:-} && $name == "$3"/* ) ]] && continue
    printf '%s\\%s\r\n' "$2" "${name//\//\\}"
  done
  printf '%s\r\n' "$group_dir\\RI rov ERO Info.lnk" "$group_dir\\RI rov ERO Readme.lnk" \
    "$2\\UNINST\\RIrovEROUninstall.lnk" "$group_dir\\RI rov ERO Uninstall.lnk" \
    "$group_dir\\RI rov ERO Readme (en).lnk"
}

# installed_files DIR: the payload's files in DIR and the core library in the system directory.
installed_files() {
  local name
  for name in "${payload_names[@]}"; do
    [[ $name == SYSTEM/* ]] && continue
    same_file "installed $name" "$payload_files/$name" "$1/$name"
  done
  same_file "qv4.dll in the system directory" "$payload_files/SYSTEM/qv4.dll" "$system/qv4.dll"
  expect_none "no SYSTEM folder in the target" "$1/SYSTEM"
  expect_none "staging directory gone" "$1/TEMP"
  same "base product untouched" "base QV4Demo.exe" "$(cat "$1/QV4Demo.exe")"
}

# link_is FILE TARGET ARGUMENTS WORKDIR: a shell link read back through IShellLinkA.
link_is() {
  same "shortcut $(basename "$1")" "$(printf '%s\n' "$2" "$3" "$4")" "$(drive link "$(winpath "$1")")"
}

readme() { echo "$target/RIrovERO/readme.txt"; }

# An earlier version of the package in the target, an older core library in the system
# directory: what the run replaces.
earlier_version() {
  mkdir -p "$target/RIrovERO"
  printf 'earlier readme\r\n' >"$(readme)"
  printf 'earlier help\r\n' >"$target/RIrovERO/RIrovERO.chm"
  qv4_dll "2010-05-01 12:00"
}

# abort_path NAME DAMAGE: on a machine with an earlier version, the stored payload, core
# library first, damaged by DAMAGE; the data-copy error, status 2, and every file as before
# (a base product as a user has it, see lived_in; in both system directories of a 64-bit
# machine), with attributes and dates, including the files the run had replaced.
abort_path() {
  scenario "$1"
  lived_in "$target"
  earlier_version
  installer_folder
  RIROVERO_ZIP_METHOD=-0 payload "$app/RIrovERO.dat" SYSTEM/qv4.dll "${lived_in_names[@]}" "${payload_names[@]:0:5}"
  "$2" "$app/RIrovERO.dat"
  local target_before system_before native_before
  target_before=$(state "$target")
  system_before=$(state "$system")
  [[ $native_system == "$system" ]] || native_before=$(state "$native_system")
  start_installer en
  window "$main" && drive click "$main" "Install"
  if window "Error" 60; then [[ $1 == truncated ]] && shot data_copy_error "$main" "Error"; fi
  answer "Error" "OK" "$data_copy_error"
  installer_ends 2
  same "$1: the target byte for byte as before" "$target_before" "$(state "$target")"
  same "$1: the system directory byte for byte as before" "$system_before" "$(state "$system")"
  [[ $native_system == "$system" ]] || same "$1: the native system directory as before" \
    "$native_before" "$(state "$native_system")"
  expect_none "$1: no Start Menu group" "$group"
}
# The library's record claims more data than the archive holds: the files before it,
# qv4.dll in the system directory, the lived-in files and the earlier readme among them, are
# placed first.
claims_too_much() { patch "$1" $(($(central_record "$1" LIB/sub/rirovero.dll) + 20)) ffffff0f; }
cut_short() { truncate -s $(($(stat -c %s "$1") * 2 / 3)) "$1"; }
