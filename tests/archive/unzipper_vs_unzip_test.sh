#!/bin/bash
# unzipper against Info-ZIP unzip (as a black box) on an archive that Info-ZIP zip makes of a
# tree with an executable script, a read-only file, an empty folder, a read-only folder and a
# link inside the tree: the same files, modes, times to the second and link.
# usage: unzipper_vs_unzip_test.sh UNZIPPER
set -euo pipefail

unzipper=$(realpath "$1")
for tool in zip unzip; do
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
chmod 755 "$tree/run.sh"
chmod 444 "$tree/docs/readonly.txt"
touch -d '2020-01-02 03:04:05' "$tree/run.sh" "$tree/docs/readonly.txt" "$tree/locked/note.txt"
touch -d '2019-05-06 07:08:09' "$tree/docs/empty" "$tree/docs" "$tree/locked"
chmod 555 "$tree/locked"
(cd "$work" && zip -q -r -y tree.zip tree)

(cd "$work" && unzip -q -d theirs tree.zip)
"$unzipper" -q -d "$work/ours" "$work/tree.zip"

# Type, mode, modification time (seconds) and link target of everything extracted.
describe() {
  (cd "$1" && find . -mindepth 1 -printf '%y %m %TY-%Tm-%Td %TH:%TM:%TS %p %l\n' |
    sed -E 's/^l [0-7]+ [^ ]+ [^ ]+ /l /; s/(:[0-9]{2})\.[0-9]+ /\1 /' | sort -k 5)
}
if ! diff <(describe "$work/theirs") <(describe "$work/ours"); then
  echo "unzipper_vs_unzip: unzipper (>) differs from unzip (<)" >&2
  exit 1
fi
for file in run.sh docs/readonly.txt locked/note.txt; do
  cmp "$work/theirs/tree/$file" "$work/ours/tree/$file"
done
echo "unzipper_vs_unzip: the same as unzip"
