#!/bin/bash
# The main job, for now: builds unzipper, makes a sample archive with Info-ZIP zip (deflated
# entries, a subdirectory, one encrypted entry), lists it, extracts it and compares the result
# with the originals. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release
cmake --build build/native -j 2 --target unzipper

sample=build/sample
rm -rf "$sample"
mkdir -p "$sample/in/docs"
printf 'A short text file.\n' >"$sample/in/readme.txt"
seq 1 20000 >"$sample/in/docs/numbers.txt"
head -c 3000 /dev/urandom >"$sample/in/random.bin"
printf 'For authorised eyes only.\n' >"$sample/in/secret.txt"
(
  cd "$sample/in"
  zip -q -r ../sample.zip readme.txt docs random.bin
  zip -q -P letmein ../sample.zip secret.txt
)

echo "== unzipper -l $sample/sample.zip"
build/native/unzipper -l "$sample/sample.zip"
echo "== unzipper -o -P letmein -d $sample/out $sample/sample.zip"
status=0
build/native/unzipper -o -P letmein -d "$sample/out" "$sample/sample.zip" || status=$?
echo "== exit status $status"
if diff -r "$sample/in" "$sample/out"; then
  echo "== every file extracted intact into $sample/out"
else
  echo "== the extracted files differ from the originals"
  exit 1
fi
exit "$status"
