#!/usr/bin/env bash
# bzip2, LZMA and AES: `unzipper -t` on zips that 7-Zip makes of one ~40 MB input (C headers
# and programs of this machine, in a tar), against `bzip2 -d` and `xz -d` on the same data in
# their own formats and `7z t -mmt=1` on the same zips. Times are the best processor time
# (user + sys) of RUNS runs. Prints, asserts nothing.
#
# usage: bench/methods.sh   (env: RUNS=3, MB=40)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build/bench"
runs=${RUNS:-3}
mb=${MB:-40}
unzipper=$build/unzipper

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DRIROVERO_TESTS=OFF -DRIROVERO_BENCH=ON >/dev/null &&
  cmake --build "$build" -j 2 --target unzipper >/dev/null || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/cpu_time.sh"

# The input: text and programs, in a stable order, cut to $mb MB.
(cd / && find usr/include usr/bin -type f -size -8M 2>/dev/null | sort | head -n 20000 |
  tar -cf - -T - 2>/dev/null) | head -c $((mb * 1000000)) >"$work/data.tar"
bzip2 -9 -k -c "$work/data.tar" >"$work/data.tar.bz2"
xz --format=lzma -6 -k -c "$work/data.tar" >"$work/data.tar.lzma"
(cd "$work" && 7z a -bd -tzip -mm=BZip2 -mx=9 -mmt=1 bzip2.zip data.tar >/dev/null &&
  7z a -bd -tzip -mm=LZMA -mx=6 lzma.zip data.tar >/dev/null &&
  7z a -bd -tzip -mx=0 -mem=AES256 -psecret aes-stored.zip data.tar >/dev/null &&
  7z a -bd -tzip -mm=LZMA -mem=AES256 -psecret aes-lzma.zip data.tar >/dev/null)

echo "bzip2, LZMA, AES: processor seconds to decode $mb MB (best of $runs); ratio = unzipper / peer (below 1: faster)"
printf "%-26s %10s %12s %10s %12s %9s\n" archive unzipper "native tool" "7z t" "vs native" "vs 7z"
row() {  # name, native tool command (or "-"), password
  local zip=$work/$1.zip ours native sevenz pw=()
  [ -n "${3:-}" ] && pw=(-P "$3")
  ours=$(cpu_seconds 1 "$unzipper" -t "${pw[@]}" "$zip")
  if [ "$2" = "-" ]; then native="-"; else native=$(cpu_seconds 1 bash -c "$2"); fi
  sevenz=$(cpu_seconds 1 7z t -mmt=1 ${3:+-p$3} "$zip")
  printf "%-26s %10s %12s %10s %12s %9s\n" "$1.zip" "$ours" "$native" "$sevenz" \
    "$(ratio "$ours" "$native")" "$(ratio "$ours" "$sevenz")"
}
row bzip2 "bzip2 -d -c '$work/data.tar.bz2' >/dev/null"
row lzma "xz -d -c --format=lzma '$work/data.tar.lzma' >/dev/null"
row aes-stored - secret
row aes-lzma - secret
echo "(native tool: bzip2 -d on the .bz2, xz -d on the .lzma of the same data; AES has none)"
