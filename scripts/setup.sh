#!/bin/bash
# Installs what building and testing need on Debian 12, and only what is missing: compilers,
# CMake, GoogleTest, clang tools and clang's libFuzzer and sanitizer runtimes (a package clang
# only recommends), the MinGW cross compiler, Wine with its 32-bit part, Xvfb,
# the zip tools, the signing tool and the tools that make the icons, OpenSSL's libcrypto (AES,
# HMAC-SHA1 and PBKDF2 on Linux), the ru_RU and en_US locales, the libraries and tools the tests
# and benchmarks compare with, and
# fonts of the metrics of the ones the windows ask for (their pictures as on Windows).
# Quick when everything is present. Installing needs root (or sudo).
set -euo pipefail

packages=(
  cmake g++ googletest libgtest-dev clang libclang-rt-14-dev clang-tidy clang-format
  wine wine32:i386 wine64 g++-mingw-w64-i686 xvfb xauth x11-utils x11-apps imagemagick
  zip unzip p7zip-full locales zlib1g-dev libdeflate-dev fonts-liberation
  osslsigncode icoutils librsvg2-bin
  libssl-dev libbz2-dev liblzma-dev bzip2 xz-utils
)
locales=(ru_RU.UTF-8 en_US.UTF-8)

as_root() {
  if [[ $(id -u) == 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "setup: '$*' needs root; run this script as root" >&2
    exit 1
  fi
}

installed() {
  [[ $(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) == installed ]]
}

# "ru_RU.UTF-8" is listed by `locale -a` as "ru_RU.utf8".
locale_present() {
  local name=${1%.UTF-8}.utf8
  locale -a 2>/dev/null | grep -qx "$name"
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi

missing_locales=()
for l in "${locales[@]}"; do
  locale_present "$l" || missing_locales+=("$l")
done
if ((${#missing_locales[@]})); then
  echo "setup: generating locales ${missing_locales[*]}"
  for l in "${missing_locales[@]}"; do
    as_root sed -i -E "s/^# *(${l//./\\.} UTF-8)/\\1/" /etc/locale.gen
    grep -q "^${l//./\\.} UTF-8" /etc/locale.gen || echo "$l UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen
fi

echo "setup: all tools present"
