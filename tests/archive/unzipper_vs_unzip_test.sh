#!/bin/bash
# unzipper against Info-ZIP unzip (as a black box) on an archive that Info-ZIP zip makes of a
# tree with an executable script, a read-only file, an empty folder, a read-only folder and a
# link inside the tree, and files large enough to be decoded on threads: the same files, modes,
# times to the second and link, with one thread and with two.
# Then, against 7z, what zip makes and a download damages: an archive of 20 files cut at 10, 50
# and 90 % (at least as many files recovered byte for byte, exit 1), the same files streamed
# with ZIP64 fields (zip -fz to a pipe) and split into 64 KiB parts (zip -s 64k), both
# extracted whole.
# usage: unzipper_vs_unzip_test.sh UNZIPPER
set -euo pipefail

unzipper=$(realpath "$1")
for tool in zip unzip 7z; do
  if ! command -v $tool >/dev/null; then
    echo "unzipper_vs_unzip: $tool is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

tree=$work/tree
mkdir -p "$tree/docs/empty" "$tree/locked"
printf '#!/bin/sh\necho hi\n' >"$tree/run.sh"
printf 'keep me\n' >"$tree/docs/readonly.txt"
printf 'inside\n' >"$tree/locked/note.txt"
ln -s ../run.sh "$tree/docs/run-link"
# Larger entries, decoded ahead on threads: an executable, a read-only one, one of many blocks.
seq 1 20000 >"$tree/docs/numbers.txt"
head -c 300000 "$unzipper" >"$tree/docs/tool.bin"
cp "$tree/docs/numbers.txt" "$tree/locked/numbers.txt"
chmod 700 "$tree/docs/tool.bin"
chmod 444 "$tree/locked/numbers.txt"
chmod 755 "$tree/run.sh"
chmod 444 "$tree/docs/readonly.txt"
touch -d '2020-01-02 03:04:05' "$tree/run.sh" "$tree/docs/readonly.txt" "$tree/locked/note.txt" \
  "$tree/docs/numbers.txt" "$tree/docs/tool.bin" "$tree/locked/numbers.txt"
touch -d '2019-05-06 07:08:09' "$tree/docs/empty" "$tree/docs" "$tree/locked"
chmod 555 "$tree/locked"
(cd "$work" && zip -q -r -y tree.zip tree)

(cd "$work" && unzip -q -d theirs tree.zip)

# Type, mode, modification time (seconds) and link target of everything extracted.
describe() {
  (cd "$1" && find . -mindepth 1 -printf '%y %m %TY-%Tm-%Td %TH:%TM:%TS %p %l\n' |
    sed -E 's/^l [0-7]+ [^ ]+ [^ ]+ /l /; s/(:[0-9]{2})\.[0-9]+ /\1 /' | sort -k 5)
}
for threads in 1 2; do
  ours=$work/ours-$threads
  "$unzipper" -q --threads "$threads" -d "$ours" "$work/tree.zip"
  if ! diff <(describe "$work/theirs") <(describe "$ours"); then
    echo "unzipper_vs_unzip: unzipper with $threads threads (>) differs from unzip (<)" >&2
    exit 1
  fi
  for file in run.sh docs/readonly.txt locked/note.txt docs/numbers.txt docs/tool.bin \
    locked/numbers.txt; do
    cmp "$work/theirs/tree/$file" "$ours/tree/$file"
  done
done

src=$work/src
mkdir -p "$src/d0" "$src/d1"
for i in $(seq 10 29); do
  head -c $((3000 + i * 700)) /dev/urandom | base64 >"$src/d$((i % 2))/f$i.txt"
done
(cd "$src" && zip -q -r ../whole.zip d0 d1 && zip -q -r -fz - d0 d1 | cat >../streamed.zip &&
  zip -q -r -s 64k ../split.zip d0 d1)
# How many files under $1 are byte for byte those of the source.
exact() {
  (cd "$1" 2>/dev/null && find . -type f -print0 | while IFS= read -r -d '' f; do
    if cmp -s "$f" "$src/$f"; then echo "$f"; fi
  done) | wc -l
}
size=$(stat -c %s "$work/whole.zip")
for percent in 10 50 90; do
  head -c $((size * percent / 100)) "$work/whole.zip" >"$work/cut$percent.zip"
  7z x -y -o"$work/7z$percent" "$work/cut$percent.zip" >/dev/null 2>&1 || true
  status=0
  "$unzipper" -q -d "$work/ours$percent" "$work/cut$percent.zip" 2>/dev/null || status=$?
  ours=$(exact "$work/ours$percent")
  theirs=$(exact "$work/7z$percent")
  echo "unzipper_vs_unzip: cut at $percent %: unzipper $ours files, 7z $theirs"
  if ((status != 1 || ours < theirs)); then
    echo "unzipper_vs_unzip: cut at $percent %: exit $status, $ours files (7z: $theirs)" >&2
    exit 1
  fi
done
for archive in streamed split; do
  "$unzipper" -q -d "$work/$archive" "$work/$archive.zip"
  if ! diff -r "$src" "$work/$archive" >/dev/null; then
    echo "unzipper_vs_unzip: $archive.zip does not extract whole" >&2
    exit 1
  fi
done
echo "unzipper_vs_unzip: the same as unzip, with one thread and with two; as many files as 7z from a cut archive"
