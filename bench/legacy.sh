#!/usr/bin/env bash
# The legacy methods (shrunk, reduced, imploded): `unzipper -t` against `unzip -t` and
# `7z t -mmt=1` on the legacy fixture archives and on larger archives replicated from them
# (no installed tool writes these methods), then the in-process decode rate. Times are the
# best processor time (user + sys) of RUNS runs, per test of the archive: the machines are
# shared, so wall time measures the neighbours. Small archives are tested several times in a
# row per run, to lift them above the timer's 10 ms grain. A peer that cannot decode a method
# shows "-". Prints, asserts nothing. bench/run.sh may call it; it builds into the same tree.
#
# usage: bench/legacy.sh   (env: FIXTURES, COPIES=40, RUNS=5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build/bench"
fixtures=${FIXTURES:-$root/tests/fixtures}
copies=${COPIES:-40}
runs=${RUNS:-5}
unzipper=$build/unzipper

if [ ! -d "$fixtures" ]; then
  echo "no fixture folder at $fixtures: nothing to measure"
  exit 0
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DRIROVERO_TESTS=OFF -DRIROVERO_BENCH=ON >/dev/null &&
  cmake --build "$build" -j 2 --target unzipper legacy_throughput >/dev/null || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$here/cpu_time.sh"

megabytes() {
  python3 -c 'import sys, zipfile; print("%.1f" % (sum(i.file_size for i in zipfile.ZipFile(sys.argv[1]).infolist()) / 1e6))' "$1"
}

have() { command -v "$1" >/dev/null 2>&1; }

row() {  # archive path
  local zip=$1 mb reps ours unzip_t sevenz_t
  mb=$(megabytes "$zip")
  reps=$(awk -v mb="$mb" 'BEGIN { r = int(20 / (mb + 0.01)); print r < 1 ? 1 : r }')
  ours=$(cpu_seconds "$reps" "$unzipper" -t "$zip")
  unzip_t=$(if have unzip; then cpu_seconds "$reps" unzip -tq "$zip"; else echo "-"; fi)
  sevenz_t=$(if have 7z; then cpu_seconds "$reps" 7z t -mmt=1 "$zip"; else echo "-"; fi)
  printf "%-40s %8s %10s %10s %10s %9s %9s\n" "$(basename "$zip")" "$mb" \
    "$ours" "$unzip_t" "$sevenz_t" "$(ratio "$ours" "$unzip_t")" "$(ratio "$ours" "$sevenz_t")"
}

legacy=(m01-shrink m02-reduce1 m03-reduce2 m04-reduce3 m05-reduce4 m06-implode4k-lit
        m06-implode4k-nolit m06-implode8k-lit m06-implode8k-nolit)
for name in "${legacy[@]}"; do
  # The 1 MB run of one byte would make most of the output, and every decoder fast.
  python3 "$root/bench/replicate_zip.py" "$fixtures/$name-hwzip.zip" "$work/$name-x$copies.zip" \
    "$copies" data/repeat-a-1m.bin
done

echo "Legacy methods: processor seconds per test (best of $runs), ratio = unzipper / peer (below 1: faster)"
printf "%-40s %8s %10s %10s %10s %9s %9s\n" archive "MB out" unzipper "unzip -t" "7z t" "vs unzip" "vs 7z"
for name in "${legacy[@]}"; do row "$fixtures/$name-hwzip.zip"; done
row "$fixtures/m06-implode8k-lit-csize200000.zip"
row "$fixtures/m06-implode8k-lit-csize200001.zip"
for name in "${legacy[@]}"; do row "$work/$name-x$copies.zip"; done

echo
echo "In-process decode rate (UnZip in test mode: decode, CRC-32, verdict)"
"$build/legacy_throughput" -r "$runs" "$work"/*.zip
