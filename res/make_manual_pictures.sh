#!/usr/bin/env bash
# Takes the manual's picture of the real window: runs the end-to-end driver
# under Wine and Xvfb for the test that shows the window during a run, cuts
# its screenshot down to the window (everything that is not the desktop's
# background) and keeps it as res/pictures/main-window.png.
# Then remake the manual: pandoc -s -f markdown -t rtf --resource-path=res \
#   res/manual.md -o res/manual.rtf
# Usage: res/make_manual_pictures.sh [build-win folder]   (default: build-win)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
work=$(mktemp -d /tmp/zentor-pictures.XXXXXX)
trap 'rm -rf "$work"' EXIT

bash tests/e2e/run_e2e.sh "$build/bin/zentor_e2e.exe" "$build/bin/Zentor.exe" \
  "$build/bin/zentor_e2e_recorder.exe" "$work" \
  --gtest_filter='ZentorWindowTest.SkipAbandonsOnlyTheCurrentFile' \
  > "$work/driver.log" 2>&1 || { cat "$work/driver.log"; exit 1; }

mkdir -p res/pictures
cut_to_windows() {
  # A frame of the background's colour (the bottom-right pixel, which no
  # window covers) lets -trim take away all of the desktop around them.
  local background
  background=$(convert "$1" -format '%[pixel:p{1279,1023}]' info:)
  convert "$1" -bordercolor "$background" -border 1 -trim +repage -strip "$2"
}
cut_to_windows "$work/zentor-e2e-running.png" res/pictures/main-window.png
ls -l res/pictures
