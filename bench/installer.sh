#!/bin/bash
# The installer under Wine against bare extraction of the same payload, at growing sizes.
# For payloads of 1,000, 4,000 and 16,000 small files (a quarter of them replacing files of
# the base product, in folders of 100) and the bench corpus (a few thousand files, about
# 100 MB, made by bench/make_corpus.py), it times on one scratch machine:
#   - a silent installation: RIrovERO.exe /S /D=C:\Program Files\QV4;
#   - its silent removal: rmvlogex.exe /S with the uninstall log;
#   - unzipper.exe -o -d of the same payload into the same folder.
# The target is reset to the base product (and the replaced files' originals) before each
# (not timed); after the removal it must be as before, byte for byte. All run as Wine
# processes of a running Wine server.
#
# Prints the median wall time of RUNS interleaved runs of each, the ratios to the extraction
# (target: an installation takes at most 1.5 times the extraction), and how each time grows
# from the smallest payload to the largest of small files (16 times the files). Asserts
# nothing.
#
# usage: bench/installer.sh   (env: RUNS=1, SIZES="1000 4000 16000", CORPUS=1). Needs
# build/win32 (RIrovERO.exe, unzipper.exe, rmvlogex.exe, rirovero_driver.exe), and runs under
# Xvfb when there is no display.
bench_dir=$(cd "$(dirname "$0")" && pwd)
source "$bench_dir/../tests/e2e/lib.sh"
runs=${RUNS:-1}
sizes=${SIZES:-1000 4000 16000}

[[ -f $build/unzipper.exe ]] || { echo "installer.sh: $build/unzipper.exe is missing" >&2; exit 1; }
corpus=$bench_dir/out/corpus
if [[ ${CORPUS:-1} == 1 && ! -d $corpus ]]; then
  python3 "$bench_dir/make_corpus.py" "$bench_dir/out" >/dev/null
fi

machine "$work/m"
log_win='C:\Program Files\QV4\UNINST\rirovero1_0.log'

# small_payload N DIR: N small files (100 to 4,000 bytes) in folders of 100 under DIR/payload,
# and under DIR/originals the base product's own copies of every fourth of them.
small_payload() {
  python3 - "$1" "$2" <<'EOF'
import os, random, sys
n, out = int(sys.argv[1]), sys.argv[2]
rng = random.Random(n)
words = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9)))
         for _ in range(500)]
for i in range(n):
    name = os.path.join("Data%03d" % (i // 100), "file%05d.txt" % i)
    size = rng.randint(100, 4000)
    text = b" ".join(rng.choice(words) for _ in range(size // 5))[:size]
    for tree, data in (("payload", text), ("originals", b"original " + name.encode())):
        if tree == "originals" and i % 4:
            continue
        path = os.path.join(out, tree, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
EOF
}

fresh_target() {
  rm -rf "$target" "$group"
  base_product "$target"
  [[ -d $originals ]] && cp -r "$originals/." "$target/"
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
tree_sum() { (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha1sum | sha1sum); }

# measure NAME PAYLOAD_DIR ORIGINALS_DIR: one row of the table.
measure() {
  local name=$1 files r before
  originals=$3
  files=$(find "$2" -type f | wc -l)
  rm -f "$app/RIrovERO.dat"
  (cd "$2" && zip -q -r -6 -P "$password" "$app/RIrovERO.dat" .)
  installer_folder
  local -a installs=() removals=() extracts=()
  local round_trip=same
  for ((r = 0; r < runs; r++)); do
    fresh_target
    before=$(tree_sum "$target")
    installs+=("$(seconds wine RIrovERO.exe /S '/D=C:\Program' 'Files\QV4')")
    [[ -f $target/UNINST/rirovero1_0.log ]] || echo "installer.sh: no uninstall log" >&2
    removals+=("$(seconds wine "$system/rmvlogex.exe" /S "$log_win")")
    [[ $(tree_sum "$target") == "$before" ]] || round_trip=differs
    fresh_target
    extracts+=("$(seconds wine "$build/unzipper.exe" -o -P "$password" -d 'C:\Program Files\QV4' RIrovERO.dat)")
  done
  local install remove extract
  install=$(echo "${installs[*]}" | median)
  remove=$(echo "${removals[*]}" | median)
  extract=$(echo "${extracts[*]}" | median)
  rows+=("$name|$files|$install s|$remove s|$extract s|$(ratio "$install" "$extract")|$(ratio "$remove" "$extract")|$round_trip")
  smallest=${smallest:-"$install $remove $extract $files"}
  [[ $name == *small* ]] && largest="$install $remove $extract $files"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

rows=()
smallest=
largest=
for n in $sizes; do
  small_payload "$n" "$work/small$n"
  measure "$n small files" "$work/small$n/payload" "$work/small$n/originals"
  rm -rf "$work/small$n"
done
[[ ${CORPUS:-1} == 1 ]] && measure "corpus, $(du -sm "$corpus" | cut -f1) MB" "$corpus" ""
{
  echo "payload|files|install|removal|unzipper -o -d|install/extract|removal/extract|round trip"
  printf '%s\n' "${rows[@]}"
} | column -t -s '|'
if [[ -n $largest && $largest != "$smallest" ]]; then
  read -r i1 r1 e1 f1 <<<"$smallest"
  read -r i2 r2 e2 f2 <<<"$largest"
  echo "from $f1 to $f2 files ($(ratio "$f2" "$f1") times): install $(ratio "$i2" "$i1") times," \
    "removal $(ratio "$r2" "$r1") times, extraction $(ratio "$e2" "$e1") times"
fi
wineserver -k 2>/dev/null || true
