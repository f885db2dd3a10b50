#!/bin/bash
# A large removal that is interrupted, under Wine: a base product with 300 more files, and a
# payload of 600 small files, 300 of which replace those (every tenth read-only).
# - One removal, rmvlogex.exe /S killed (as Task Manager or a power cut would end it) when a
#   quarter of its steps are marked done in its journal, run again and killed at half, again
#   and killed at three quarters, then run to its end with the log named with a doubled
#   separator (what a script makes of %TARGET%\UNINST\... when TARGET ends in "\"): the base
#   product is byte for byte as before, with attributes and dates, and the list entry is gone.
# - The log and record brought back from a backup after that and run again delete nothing.
# - Installed again, the removal killed half-way, then the installer started again: it
#   finishes the removal before it installs; removed after that, the base product is as before.
# - Installed a third time and a replaced file rewritten by the base product's updater: the
#   removal leaves that file as the updater wrote it (status 1) and puts the others back.
#   tests/e2e/removal_killed_wine.sh      (runs itself under xvfb-run when there is no display)
source "$(dirname "$0")/lib.sh"

log_path='C:\Program Files\QV4\UNINST\rirovero1_0.log'
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\RIrovERO'

replaced=300
added=300

# big_payload: the payload's files in $work/big and the archive $work/big.dat.
big_payload() {
  local i
  mkdir -p "$work/big/DATA"
  for ((i = 0; i < replaced; i++)); do printf "the add-on's task %d\r\n" "$i" >"$work/big/DATA/t$i.txt"; done
  for ((i = 0; i < added; i++)); do
    mkdir -p "$work/big/TASKS/$((i / 100))"
    printf 'new task %d\r\n' "$i" >"$work/big/TASKS/$((i / 100))/n$i.txt"
  done
  (cd "$work/big" && zip -q -r -P "$password" "$work/big.dat" DATA TASKS)
}

# install: a silent installation of the big payload, status 0.
install() {
  wine "$app/RIrovERO.exe" /S
  same "$1: installed" 0 $?
}

# removed WHAT: the target as before, no list entry.
removed() {
  same "$1: the base product as before" "$target_before" "$(state "$target")"
  wine reg query "$key" >/dev/null 2>&1
  same "$1: no list entry" 1 $?
}

# kill_at PERCENT: rmvlogex.exe /S killed once PERCENT of its journal's steps are done (the
# marks of earlier runs count); steps are left for the next run.
kill_at() {
  wine "$system/rmvlogex.exe" /S "$log_path" &
  local uninstaller=$! steps done=0
  while kill -0 "$uninstaller" 2>/dev/null; do
    if [[ -f $journal ]]; then
      steps=$(grep -c -v '^done|' "$journal")
      done=$(grep -c '^done|' "$journal")
      if ((steps > 2 && done * 100 >= (steps - 2) * $1)); then
        kill -9 "$uninstaller"
        break
      fi
    fi
    sleep 0.05
  done
  wait "$uninstaller" 2>/dev/null
  check "killed at $1%: steps were left" "yes" "$([[ -f $journal ]] && echo yes || echo "no: done $done")"
}

scenario killed_removal
journal=$target/UNINST/rirovero1_0.run
base_product "$target"
mkdir -p "$target/DATA"
for ((i = 0; i < replaced; i++)); do echo "base task $i" >"$target/DATA/t$i.txt"; done
touch -d "2015-03-01 10:00" "$target"/DATA/*.txt
wine cmd /c "attrib +r \"$(winpath "$target")\\DATA\\t*0.txt\"" >/dev/null
target_before=$(state "$target")
big_payload
cp "$build/RIrovERO.exe" "$app/"
cp "$work/big.dat" "$app/RIrovERO.dat"
install "first"
cp "$target/UNINST/rirovero1_0.log" "$target/UNINST/rirovero1_0.rec" "$work/"
for percent in 25 50 75; do kill_at "$percent"; done
wine "$system/rmvlogex.exe" /S 'C:\Program Files\QV4\\UNINST\rirovero1_0.log'
same "the run after the kills, the log named with a doubled separator: status 0" 0 $?
removed "killed three times, then run to its end"

mkdir -p "$target/UNINST"
cp "$work/rirovero1_0.log" "$work/rirovero1_0.rec" "$target/UNINST/"
wine "$system/rmvlogex.exe" /S "$log_path"
same "a stale log and record: status 0" 0 $?
same "a stale log and record: the base product as before" "$target_before" "$(state "$target")"

install "again"
kill_at 50
wine "$app/RIrovERO.exe" /S
same "the installer after a killed removal: status 0" 0 $?
expect_none "the removal's journal is gone" "$journal"
same "the add-on is installed again" "the add-on's task 7" "$(tr -d '\r' <"$target/DATA/t7.txt")"
wine reg query "$key" >/dev/null 2>&1
same "the list entry is there" 0 $?
wine "$system/rmvlogex.exe" /S "$log_path"
same "then removed: status 0" 0 $?
removed "removed after the installer finished a killed removal"

# The base product's updater rewrote a file that the add-on had replaced: removal leaves it.
install "a third time"
printf "the updater's task 5\r\n" >"$target/DATA/t5.txt"
wine "$system/rmvlogex.exe" /S "$log_path"
same "a file changed since the installation: status 1" 1 $?
same "the updater's file stays" "the updater's task 5" "$(tr -d '\r' <"$target/DATA/t5.txt")"
same "an unchanged one has its original back" "base task 6" "$(cat "$target/DATA/t6.txt")"
expect_none "the add-on's own files are gone" "$target/TASKS"

e2e_done
