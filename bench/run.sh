#!/bin/bash
# One command: builds what it needs, makes the corpus and its archives once (bench/out), then
# prints one table of our decode speed, CRC-32 speed, unzipper -t and extraction to disk
# (unzipper -o -d) against their peers, and unzipper with its default threads against
# --threads 1. Numbers are printed, never asserted.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
out="$here/out"
build="$repo/build/bench"
runs=${RUNS:-3}

# The peers and the libraries the benchmark links, installed when missing (Debian packages).
declare -A needs=([zip]=zip [unzip]=unzip [7z]=p7zip-full [bsdtar]=libarchive-tools
                  [/usr/bin/time]=time [python3]=python3
                  [/usr/include/zlib.h]=zlib1g-dev [/usr/include/libdeflate.h]=libdeflate-dev)
missing=()
for need in "${!needs[@]}"; do
  if [[ $need == /* ]]; then [ -e "$need" ]; else command -v "$need" >/dev/null; fi || missing+=("${needs[$need]}")
done
if ((${#missing[@]})); then
  echo "bench: installing ${missing[*]}"
  sudo=()
  [[ $(id -u) == 0 ]] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DRIROVERO_TESTS=OFF -DRIROVERO_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target inflate_bench unzipper >/dev/null

mkdir -p "$out"
if [ ! -f "$out/zip-9.zip" ] || [ ! -f "$out/7z-9.zip" ] || [ ! -f "$out/large-6.zip" ]; then
  python3 "$here/make_corpus.py" "$out"
  rm -f "$out"/*.zip
  (cd "$out/corpus" && for level in 1 6 9; do zip -q -r -$level "../zip-$level.zip" .; done)
  (cd "$out/corpus" && 7z a -bd -tzip -mm=Deflate -mx=9 -mmt=2 "../7z-9.zip" . >/dev/null)
  (cd "$out/corpus/text" && zip -q -r -6 "../../small.zip" usr/include/linux)
  # A few large entries: the eight largest files of the corpus.
  (cd "$out/corpus" && find . -type f -printf '%s %p\n' | sort -rn | head -8 | cut -d' ' -f2- |
    zip -q -6 "../large-6.zip" -@)
fi
archives=("$out/zip-1.zip" "$out/zip-6.zip" "$out/zip-9.zip" "$out/7z-9.zip" "$out/large-6.zip")

rows=()
while IFS= read -r line; do rows+=("$line"); done < <("$build/inflate_bench" "${archives[@]}")

# Median wall time of `runs` interleaved runs of each command on an archive, and the median
# processor time (user + system) beside it: the machine may be shared.
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
timed() { /usr/bin/time -f '%e %U %S' "$@" >/dev/null 2>"$out/time.txt" || true; tail -1 "$out/time.txt"; }
declare -A wall cpu
for a in "${archives[@]}"; do
  for ((r = 0; r < runs; r++)); do
    for tool in ours ours1 unzip 7z; do
      case $tool in
        ours) t=$(timed "$build/unzipper" -t "$a") ;;
        ours1) t=$(timed "$build/unzipper" -t --threads 1 "$a") ;;
        unzip) t=$(timed unzip -tqq "$a") ;;
        7z) t=$(timed 7z t -mmt=1 "$a") ;;
      esac
      read -r e u s <<<"$t"
      wall[$a,$tool]+="$e "
      cpu[$a,$tool]+="$(awk "BEGIN {print $u + $s}") "
    done
  done
done
# Extraction to disk, the files written and closed, into a folder emptied before each run
# (the emptying is not timed); the archive stays in the page cache between runs.
dest="$out/extracted"
for a in "${archives[@]}"; do
  for ((r = 0; r < runs; r++)); do
    for tool in ours ours1 unzip 7z bsdtar; do
      rm -rf "$dest"
      mkdir -p "$dest"
      case $tool in
        ours) t=$(timed "$build/unzipper" -o -d "$dest" "$a") ;;
        ours1) t=$(timed "$build/unzipper" -o -d "$dest" --threads 1 "$a") ;;
        unzip) t=$(timed unzip -o -qq "$a" -d "$dest") ;;
        7z) t=$(timed 7z x -mmt=1 -y -o"$dest" "$a") ;;
        bsdtar) t=$(timed bsdtar -xf "$a" -C "$dest") ;;
      esac
      read -r e u s <<<"$t"
      wall[$a,x$tool]+="$e "
      cpu[$a,x$tool]+="$(awk "BEGIN {print $u + $s}") "
    done
  done
done
rm -rf "$dest"
med() { echo $1 | tr ' ' '\n' | median; }
rss() { /usr/bin/time -v "$build/unzipper" -t "$1" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {print $2}'; }

{
  echo "measure|ours|peer|peer value|ours/peer|target"
  ratio() { awk "BEGIN {printf \"%.2fx\", $1/$2}"; }
  for row in "${rows[@]}"; do
    IFS='|' read -r kind a b c d e f g <<<"$row"
    case $kind in
      inflate)
        # c ours, d zlib, e zlib+crc32, f libdeflate, g libdeflate+crc32 (MB/s).
        name="inflate $(basename "$a") ($b MB; ours with CRC-32)"
        echo "$name|$c MB/s|zlib inflate|$d MB/s|$(ratio "$c" "$d")|>= 1.5x"
        echo "$name|$c MB/s|zlib inflate + crc32|$e MB/s|$(ratio "$c" "$e")|"
        echo "$name|$c MB/s|libdeflate|$f MB/s|$(ratio "$c" "$f")|"
        echo "$name|$c MB/s|libdeflate + crc32|$g MB/s|$(ratio "$c" "$g")|>= 0.9x" ;;
      crc32)
        echo "crc32 ($a MB in 16000-byte blocks)|$b MB/s|zlib crc32|$c MB/s|$(ratio "$b" "$c")|>= 3x" ;;
      \#*) echo "$row|||||" ;;
    esac
  done
  # The default threads (one per processor) against one.
  for a in "${archives[@]}"; do
    for kind in "" x; do
      many=$(med "${wall[$a,${kind}ours]}")
      one=$(med "${wall[$a,${kind}ours1]}")
      if [[ -z $kind ]]; then what="-t"; target="<= 0.6"; else what="-o -d"; target="<= 0.75"; fi
      echo "unzipper $what $(basename "$a") (wall, cpu)|$many s (cpu $(med "${cpu[$a,${kind}ours]}"))|--threads 1|$one s (cpu $(med "${cpu[$a,${kind}ours1]}"))|$(awk "BEGIN {printf \"%.2f\", $many/$one}")|$target"
    done
  done
  for a in "${archives[@]}"; do
    ours=$(med "${wall[$a,ours]}")
    for tool in unzip 7z; do
      theirs=$(med "${wall[$a,$tool]}")
      case $tool in unzip) peer="unzip -t"; target="<= 0.5" ;; 7z) peer="7z t -mmt=1"; target="<= 0.8" ;; esac
      echo "unzipper -t $(basename "$a") (wall, cpu)|$ours s (cpu $(med "${cpu[$a,ours]}"))|$peer|$theirs s (cpu $(med "${cpu[$a,$tool]}"))|$(awk "BEGIN {printf \"%.2f\", $ours/$theirs}")|$target"
    done
  done
  for a in "${archives[@]}"; do
    ours=$(med "${wall[$a,xours]}")
    for tool in unzip 7z bsdtar; do
      theirs=$(med "${wall[$a,x$tool]}")
      case $tool in
        unzip) peer="unzip -o -qq"; target="<= 0.5" ;;
        7z) peer="7z x -mmt=1"; target="<= 0.8" ;;
        bsdtar) peer="bsdtar -xf"; target="<= 0.8" ;;
      esac
      echo "unzipper -o -d $(basename "$a") (wall, cpu)|$ours s (cpu $(med "${cpu[$a,xours]}"))|$peer|$theirs s (cpu $(med "${cpu[$a,x$tool]}"))|$(awk "BEGIN {printf \"%.2f\", $ours/$theirs}")|$target"
    done
  done
  largest=$(ls -S "${archives[@]}" | head -1)
  echo "peak RSS unzipper -t $(basename "$largest") ($(du -m "$largest" | cut -f1) MB)|$(rss "$largest") KB||||flat"
  echo "peak RSS unzipper -t small.zip ($(du -k "$out/small.zip" | cut -f1) KB)|$(rss "$out/small.zip") KB||||flat"
} | column -t -s '|'
rm -f "$out/time.txt"
