#!/bin/bash
# unzipper.exe under Wine against the archives that other tools made (tests/fixtures):
# every stored, shrunk, reduced, imploded and Deflate64 entry, plain and encrypted, extracts to its
# SHA-256; a wrong password leaves no file (also one that passes the header check and feeds
# the decoder garbage); an archive that cannot be read gives exit 2; no stored name writes
# outside -d; a ZIP64 archive made by zip extracts. The command line as the familiar unzip
# tools have it: help, a wrong option named, -d making its folders along "/", -p, the overwrite
# question answered All on standard input, -o over a read-only file.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
fixtures=$root/tests/fixtures
exe=$root/build/win32/unzipper.exe

if [[ ! -f $fixtures/MANIFEST.tsv ]]; then
  echo "unzipper_wine: $fixtures/MANIFEST.tsv is missing" >&2
  exit 1
fi
if [[ ! -f $exe ]]; then
  echo "unzipper_wine: $exe is missing: build the Windows tree first" >&2
  exit 1
fi

work=$(mktemp -d)
prefix=$work/wine  # a fresh Wine prefix per run
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# One Wine server for the whole run: a program started just as an idle server ends cannot
# reach it ("recvmsg: Connection reset by peer").
"$root/cmake/wine-run.sh" "$prefix" "$exe" --version >/dev/null 2>&1 || true
WINEPREFIX=$prefix wineserver -w
WINEPREFIX=$prefix wineserver -p

failures=0
checked=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Wine's drive Z: is the Unix root.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# unzipper ARGS...: sets rc to the exit status; what it writes goes to $work/stdout and
# $work/stderr; standard input is the caller's.
unzipper() {
  rc=0
  "$root/cmake/wine-run.sh" "$prefix" "$exe" "$@" >"$work/stdout" 2>"$work/stderr" || rc=$?
}

# Files under $1 that are not under $2.
outside() { find "$1" -not -type d -not -path "$2/*"; }

# Entries that must extract, grouped by archive and password; an archive whose
# directory names one local header twice cannot be read at all.
declare -A names=()
declare -A sums=()
unreadable=$(awk -F'\t' '$10 == "error:dup-local-offset" {print $1}' "$fixtures/MANIFEST.tsv")
while IFS=$'\t' read -r archive name method _ _ password _ _ sha256 expected _; do
  [[ $method =~ ^([0-69]|12|14|99)$ && $expected == ok && $name != *\\* ]] || continue
  grep -qxF "$archive" <<<"$unreadable" && continue
  key="$archive"$'\t'"$password"
  names[$key]+="$name"$'\n'
  sums["$key"$'\t'"$name"]=$sha256
done < <(tail -n +2 "$fixtures/MANIFEST.tsv")

run=0
for key in "${!names[@]}"; do
  archive=${key%%$'\t'*}
  password=${key#*$'\t'}
  run=$((run + 1))
  dest=$work/run$run/out
  mkdir -p "$dest"
  mapfile -t entries < <(printf '%s' "${names[$key]}")
  patterns=()
  for name in "${entries[@]}"; do patterns+=("${name//\//\\}"); done
  args=(-o -d "$(winpath "$dest")")
  [[ $password == - ]] || args+=(-P "$password")
  unzipper "${args[@]}" "$(winpath "$fixtures/$archive")" "${patterns[@]}"
  ((rc == 0)) || fail "$archive (password $password): exit $rc, expected 0; it said: $(tail -c 300 "$work/stderr")"
  for name in "${entries[@]}"; do
    checked=$((checked + 1))
    if [[ ! -f $dest/$name ]]; then
      fail "$archive: $name was not extracted"
    elif [[ $(sha256sum <"$dest/$name" | cut -d' ' -f1) != "${sums["$key"$'\t'"$name"]}" ]]; then
      fail "$archive: $name has the wrong content"
    fi
  done
  [[ -z $(outside "$work/run$run" "$dest") ]] || fail "$archive: wrote outside the destination"
done

# Wrong passwords: exit 1 and no file.
while IFS=$'\t' read -r archive name method _ _ password _ _ _ expected _; do
  [[ $method =~ ^([0-6]|99)$ && $expected == bad-password ]] || continue
  run=$((run + 1))
  dest=$work/run$run/out
  mkdir -p "$dest"
  unzipper -o -d "$(winpath "$dest")" -P "$password" "$(winpath "$fixtures/$archive")" \
    "${name//\//\\}"
  checked=$((checked + 1))
  ((rc == 1)) || fail "$archive: $name with password $password: exit $rc, expected 1"
  [[ ! -e $dest/$name ]] || fail "$archive: $name with password $password left a file"
done < <(tail -n +2 "$fixtures/MANIFEST.tsv")

# AES through the system's CNG: -t and -p read what they should, and -p writes nothing of an
# entry whose authentication code fails.
unzipper -t -P secret "$(winpath "$fixtures/e99-aes256-7z.zip")"
checked=$((checked + 1))
((rc == 0)) || fail "e99-aes256-7z.zip: -t exit $rc, expected 0"
unzipper -p -P secret "$(winpath "$fixtures/e99-aes192-7z.zip")" mixed.bin
checked=$((checked + 1))
[[ $rc == 0 && $(sha256sum <"$work/stdout" | cut -d' ' -f1) == \
  "$(awk -F'\t' '$1 == "e99-aes192-7z.zip" && $2 == "mixed.bin" {print $9}' "$fixtures/MANIFEST.tsv")" ]] ||
  fail "e99-aes192-7z.zip: -p mixed.bin gave other bytes (exit $rc)"
unzipper -p -P secret "$(winpath "$fixtures/n-aes-flipped-mac.zip")" text.txt
checked=$((checked + 1))
[[ $rc == 1 && ! -s $work/stdout ]] || fail "n-aes-flipped-mac.zip: -p exit $rc, or bytes written"

# Archives that cannot be read: exit 2, nothing written.
while IFS=$'\t' read -r archive _ _ _ _ _ _ _ _ expected _; do
  [[ $expected == error:not-a-zip ]] || continue
  run=$((run + 1))
  dest=$work/run$run/out
  mkdir -p "$dest"
  unzipper -o -d "$(winpath "$dest")" "$(winpath "$fixtures/$archive")"
  checked=$((checked + 1))
  ((rc == 2)) || fail "$archive: exit $rc, expected 2"
  [[ -s $work/stderr ]] || fail "$archive: no message on stderr"
  [[ -z $(find "$dest" -mindepth 1) ]] || fail "$archive: wrote files"
done < <(tail -n +2 "$fixtures/MANIFEST.tsv")

# A download cut short: the whole entries extracted, the cut one named, the damage said, exit 1.
while IFS=$'\t' read -r archive _ _ _ _ _ _ _ _ expected _; do
  [[ $expected == error:truncated-no-end-record ]] || continue
  run=$((run + 1))
  dest=$work/run$run/out
  mkdir -p "$dest"
  unzipper -o -d "$(winpath "$dest")" "$(winpath "$fixtures/$archive")"
  checked=$((checked + 1))
  ((rc == 1)) || fail "$archive: exit $rc, expected 1"
  grep -q "the archive is damaged" "$work/stderr" || fail "$archive: the damage not said"
  grep -q "cut short" "$work/stderr" || fail "$archive: the cut entry not named"
  [[ -n $(find "$dest" -type f) ]] || fail "$archive: no whole entry extracted"
done < <(tail -n +2 "$fixtures/MANIFEST.tsv")

# Names that climb out or name a root or a drive stay inside the destination.
dest=$work/slip/a/b/out
mkdir -p "$dest"
unzipper -o -d "$(winpath "$dest")" "$(winpath "$fixtures/n-zip-slip-names.zip")"
checked=$((checked + 1))
((rc == 1)) || fail "n-zip-slip-names.zip: exit $rc, expected 1"
[[ -z $(outside "$work/slip" "$dest") ]] || fail "n-zip-slip-names.zip: wrote outside -d"
for escaped in "$prefix/drive_c/evil.txt" "$prefix/drive_c/windows/evil.txt" /abs/path.txt; do
  [[ ! -e $escaped ]] || fail "n-zip-slip-names.zip: wrote $escaped"
done

# ZIP64 as Info-ZIP zip writes it when forced: every entry extracts.
if command -v zip >/dev/null; then
  mkdir -p "$work/z64/docs/sub" "$work/z64/out"
  printf 'hello zip64\n' >"$work/z64/docs/a.txt"
  head -c 600 /dev/zero | tr '\0' s >"$work/z64/docs/sub/b.txt"
  (cd "$work/z64" && zip -q -fz -r z.zip docs)
  unzipper -d "$(winpath "$work/z64/out")" "$(winpath "$work/z64/z.zip")"
  checked=$((checked + 1))
  ((rc == 0)) || fail "ZIP64 archive: exit $rc, expected 0"
  for name in docs/a.txt docs/sub/b.txt; do
    cmp -s "$work/z64/$name" "$work/z64/out/$name" || fail "ZIP64 archive: $name differs"
  done
fi

# The command line.
if command -v zip >/dev/null; then
  cli=$work/cli
  mkdir -p "$cli/src/docs"
  printf 'alpha\n' >"$cli/src/a.txt"
  printf 'beta\n' >"$cli/src/docs/b.txt"
  (cd "$cli/src" && zip -q -r ../c.zip a.txt docs)
  zip_arg=$(winpath "$cli/c.zip")

  unzipper </dev/null
  checked=$((checked + 1))
  ((rc == 0)) && grep -q '^usage: unzipper' "$work/stdout" || fail "no arguments: exit $rc"
  unzipper -qz "$zip_arg" </dev/null
  checked=$((checked + 1))
  ((rc == 3)) && grep -q 'unknown option -z' "$work/stderr" || fail "-qz: exit $rc"

  unzipper -d "$(winpath "$cli")/new/deeper" "$zip_arg" </dev/null
  checked=$((checked + 1))
  ((rc == 0)) && cmp -s "$cli/src/docs/b.txt" "$cli/new/deeper/docs/b.txt" ||
    fail "-d with missing folders along /: exit $rc"
  grep -q '^extracted 2 files' "$work/stdout" || fail "no summary: $(cat "$work/stdout")"

  unzipper -p "$zip_arg" 'docs/*' </dev/null
  checked=$((checked + 1))
  ((rc == 0)) && cmp -s "$cli/src/docs/b.txt" "$work/stdout" || fail "-p: exit $rc"

  mkdir -p "$cli/all/docs"
  printf 'old\n' | tee "$cli/all/a.txt" >"$cli/all/docs/b.txt"
  unzipper -d "$(winpath "$cli/all")" "$zip_arg" <<<"A"
  checked=$((checked + 1))
  ((rc == 0)) && cmp -s "$cli/src/a.txt" "$cli/all/a.txt" &&
    cmp -s "$cli/src/docs/b.txt" "$cli/all/docs/b.txt" || fail "answered All: exit $rc"
  [[ $(grep -o 'replace ' "$work/stderr" | wc -l) == 1 ]] || fail "All: asked $(cat "$work/stderr")"

  mkdir -p "$cli/ro"
  printf 'old\n' >"$cli/ro/a.txt"
  chmod 444 "$cli/ro/a.txt"
  unzipper -o -d "$(winpath "$cli/ro")" "$zip_arg" a.txt </dev/null
  checked=$((checked + 1))
  ((rc == 0)) && cmp -s "$cli/src/a.txt" "$cli/ro/a.txt" || fail "-o over a read-only file: exit $rc"
fi

# A logoff or a shutdown in the middle of a large entry that replaces a file: unzipper, in a
# console of its own (a terminal), hears the session's end through a hidden window, removes what
# it was writing and leaves the file as it was. (Wine tells windows of the session's end, with
# wineboot -e, but gives a console program none of the console's events but Ctrl-C.)
if command -v xvfb-run >/dev/null && command -v script >/dev/null; then
  ended=$work/session
  mkdir -p "$ended/out"
  python3 - "$ended/big.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    with z.open("big.bin", "w", force_zip64=True) as f:
        chunk = bytes(1 << 20)
        for _ in range(1024):
            f.write(chunk)
PY
  printf 'earlier\n' >"$ended/out/big.bin"
  cat >"$ended/run.sh" <<EOF
exec "$root/cmake/wine-run.sh" "$prefix" "$exe" -o -d '$(winpath "$ended/out")' '$(winpath "$ended/big.zip")'
EOF
  xvfb-run -a bash -c '
    script -qfc "bash $1/run.sh" /dev/null >"$1/log" 2>&1 &
    for _ in $(seq 600); do [[ -e $1/out/big.bin.~0 ]] && break; sleep 0.05; done
    [[ -e $1/out/big.bin.~0 ]] && touch "$1/writing"
    WINEPREFIX=$2 WINEARCH=win32 HOME=$2.home WINEDEBUG=-all wine wineboot -e
    wait
  ' _ "$ended" "$prefix"
  checked=$((checked + 1))
  [[ -e $ended/writing ]] || fail "session's end: the entry was never being written"
  [[ ! -e $ended/out/big.bin.~0 ]] || fail "session's end: the entry's temporary file was left"
  [[ $(cat "$ended/out/big.bin") == earlier ]] || fail "session's end: the earlier file changed"
fi

echo "unzipper_wine: $checked checks in $run runs, $failures failed"
((failures == 0))
