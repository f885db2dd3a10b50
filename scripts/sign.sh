#!/bin/bash
# Signs the Windows programs with the publisher's code-signing certificate (Authenticode,
# SHA-256), so that Windows names the publisher instead of warning about an unknown one:
#
#   RIROVERO_SIGN_PKCS12=publisher.p12 RIROVERO_SIGN_PASSWORD=... \
#   [RIROVERO_SIGN_TIMESTAMP=http://timestamp.example] scripts/sign.sh [PROGRAM...]
#
# RIROVERO_SIGN_PKCS12 is the certificate with its private key (a PKCS#12 file),
# RIROVERO_SIGN_PASSWORD its password; RIROVERO_SIGN_TIMESTAMP, an RFC 3161 time-stamp
# server, keeps the signature valid after the certificate expires. Without PROGRAMs it signs
# RIrovERO.exe, rmvlogex.exe and unzipper.exe of build/win32. Each program is signed into a
# file beside it that then takes its place: a failure leaves it as it was. The password goes
# to osslsigncode through a file only this user can read, never on a command line.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
: "${RIROVERO_SIGN_PKCS12:?a PKCS#12 file with the publisher certificate}"
: "${RIROVERO_SIGN_PASSWORD?the password of the PKCS#12 file}"
if ! command -v osslsigncode >/dev/null; then
  echo "sign: osslsigncode is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
programs=("$@")
((${#programs[@]})) || programs=("$repo"/build/win32/{RIrovERO,rmvlogex,unzipper}.exe)

secrets=$(mktemp -d)
trap 'rm -rf "$secrets"' EXIT
chmod 700 "$secrets"
printf '%s' "$RIROVERO_SIGN_PASSWORD" >"$secrets/password"

timestamp=()
[[ -n ${RIROVERO_SIGN_TIMESTAMP:-} ]] && timestamp=(-ts "$RIROVERO_SIGN_TIMESTAMP")
for program in "${programs[@]}"; do
  signed=$program.signing
  rm -f "$signed"
  if ! osslsigncode sign -pkcs12 "$RIROVERO_SIGN_PKCS12" -readpass "$secrets/password" \
    -h sha256 -n "RI rov ERO" "${timestamp[@]}" -in "$program" -out "$signed" >/dev/null; then
    rm -f "$signed"
    echo "sign: $program could not be signed" >&2
    exit 1
  fi
  mv "$signed" "$program"
  echo "sign: $program"
done
