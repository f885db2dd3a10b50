#!/bin/bash
# The installer under Wine against bare extraction of the same payload. RIrovERO.exe installs
# the bench corpus (about 100 MB in a few thousand files, made by bench/make_corpus.py) from
# a password-protected payload, unattended (AutoRun=1, FinalMessage=0), into a scratch
# machine's C:\Program Files\QV4; unzipper.exe -o -d extracts the same payload into the same
# folder. Both start as Wine processes of a running Wine server, and the target is reset to
# the bare base product before each run (not timed).
#
# Prints the median wall time of RUNS interleaved runs of each, their ratio (target: the
# installation takes at most 1.5 times the extraction), and the same for a payload of one
# small file: that pair is the fixed cost of each program (Wine start, windows, the
# finishing step), so what remains of the difference grows with the payload. Asserts nothing.
#
# usage: bench/installer.sh   (env: RUNS=3). Needs build/win32 (RIrovERO.exe, unzipper.exe,
# rmvlogex.exe, rirovero_driver.exe), and runs under Xvfb when there is no display.
bench_dir=$(cd "$(dirname "$0")" && pwd)
source "$bench_dir/../tests/e2e/lib.sh"
runs=${RUNS:-3}

for program in unzipper.exe; do
  [[ -f $build/$program ]] || { echo "installer.sh: $build/$program is missing" >&2; exit 1; }
done
corpus=$bench_dir/out/corpus
[[ -d $corpus ]] || python3 "$bench_dir/make_corpus.py" "$bench_dir/out" >/dev/null

machine "$work/m"
big=$work/big.dat
small=$work/small.dat
(cd "$corpus" && zip -q -r -6 -P "$password" "$big" .)
echo "a small file" >"$work/small.txt"
(cd "$work" && zip -q -P "$password" "$small" small.txt)
files=$(find "$corpus" -type f | wc -l)
megabytes=$(du -sm "$corpus" | cut -f1)

fresh_target() {
  rm -rf "$target" "$group"
  base_product "$target"
}

# seconds COMMAND...: runs it in $app and prints its wall time in seconds; the exit status
# must be 0.
seconds() {
  local start=$EPOCHREALTIME status=0
  (cd "$app" && "$@" >/dev/null 2>&1) || status=$?
  local end=$EPOCHREALTIME
  ((status == 0)) || echo "installer.sh: $* ended with status $status" >&2
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# measure PAYLOAD: sets $install and $extract, the median seconds of each.
measure() {
  local payload=$1 i e r
  local -a installs=() extracts=()
  cp "$payload" "$app/RIrovERO.dat"
  installer_folder "[Main]" "AutoRun=1" "FinalMessage=0"
  for ((r = 0; r < runs; r++)); do
    fresh_target
    i=$(seconds wine RIrovERO.exe)
    [[ -d $target/UNINST ]] || echo "installer.sh: the installation left no uninstall log" >&2
    fresh_target
    e=$(seconds wine "$build/unzipper.exe" -o -P "$password" -d 'C:\Program Files\QV4' RIrovERO.dat)
    installs+=("$i")
    extracts+=("$e")
  done
  install=$(echo "${installs[*]}" | median)
  extract=$(echo "${extracts[*]}" | median)
}

measure "$small"
fixed_install=$install
fixed_extract=$extract
measure "$big"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
{
  echo "payload|RIrovERO.exe (install)|unzipper.exe -o -d|install/extract|target"
  echo "$files files, $megabytes MB|$install s|$extract s|$(ratio "$install" "$extract")|<= 1.5"
  echo "one small file (fixed cost)|$fixed_install s|$fixed_extract s|$(ratio "$fixed_install" "$fixed_extract")|"
  echo "the difference growing with the payload|$(awk -v a="$install" -v b="$fixed_install" 'BEGIN { printf "%.2f", a - b }') s|$(awk -v a="$extract" -v b="$fixed_extract" 'BEGIN { printf "%.2f", a - b }') s|$(ratio "$(awk -v a="$install" -v b="$fixed_install" 'BEGIN { print a - b }')" "$(awk -v a="$extract" -v b="$fixed_extract" 'BEGIN { print a - b }')")|"
} | column -t -s '|'
wineserver -k 2>/dev/null || true
