#!/usr/bin/env bash
# Installs, with apt-get, the packages that building and testing Zentor need,
# when they are missing. Safe to run again: it installs nothing already there.
set -euo pipefail

packages=(cmake g++ ninja-build googletest libgtest-dev libbenchmark-dev clang-format clang libclang-rt-14-dev
          mingw-w64 wine64 xvfb xauth imagemagick x11-utils zstd time parallel
          chromium fonts-wine qrencode zbar-tools pandoc python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
