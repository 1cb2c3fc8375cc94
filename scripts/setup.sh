#!/usr/bin/env bash
# Installs, with apt-get, the packages that building and testing Zentor need,
# when they are missing. Safe to run again: it installs nothing already there.
#   bash scripts/setup.sh          everything the tests use (scripts/test.sh)
#   bash scripts/setup.sh --cli    only what building the command line needs
#                                  (scripts/demo.sh)
set -euo pipefail

cli_packages=(cmake g++ ninja-build)
packages=("${cli_packages[@]}" googletest libgtest-dev libbenchmark-dev clang-format clang libclang-rt-14-dev
          mingw-w64 wine64 xvfb xauth imagemagick x11-utils zstd time parallel openssh-server
          chromium fonts-wine qrencode zbar-tools pandoc python3 dpkg-dev
          pybind11-dev python3-dev python3-pytest python3-setuptools python3-pip)
# The command line alone also leaves out what its packages merely recommend.
apt_options=()
case "${1:-}" in
  --cli) packages=("${cli_packages[@]}"); apt_options=(--no-install-recommends) ;;
  "") ;;
  *) echo "usage: bash scripts/setup.sh [--cli]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${apt_options[@]}" "${missing[@]}" >/dev/null
fi
