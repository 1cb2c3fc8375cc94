#!/usr/bin/env bash
# Runs the end-to-end test of Zentor.exe: a fresh Wine prefix of its own (so
# the settings file and the ".xls" registration start from nothing), a virtual
# X screen when there is no display, and Wine's desktop window, which draws the
# frames a window manager would. Screenshots that the driver asks for are
# kept in the artifacts folder; the QR codes on them are read with zbarimg.
# Usage: run_e2e.sh zentor_e2e.exe Zentor.exe zentor_e2e_recorder.exe artifacts [gtest flags]
# ZENTOR_E2E_WINEPREFIX names a prefix to use and keep instead of a fresh one.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/wine-common.sh
source "$root/scripts/wine-common.sh"
zentor_need_display "$0" "$@"
driver=$1
program=$2
recorder=$3
artifacts=$4
shift 4

work=$(mktemp -d /tmp/zentor-e2e.XXXXXX)
prefix=${ZENTOR_E2E_WINEPREFIX:-$work/prefix}
handshake=$work/handshake
mkdir -p "$handshake" "$artifacts"

cleanup() {
  WINEPREFIX=$prefix "$ZENTOR_WINESERVER" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The shared preparation of a prefix (wineboot once, quiet Wine), for ours.
export ZENTOR_WINEPREFIX=$prefix
# shellcheck source=/dev/null
source "$root/scripts/wine-env.sh"

# A Linux path as Wine's drive Z: shows it.
windows_path() {
  local path
  path=$(realpath "$1")
  echo "Z:${path//\//\\}"
}

started=$SECONDS
"$ZENTOR_WINE" explorer /desktop=zentor-e2e,1280x1024 "$(windows_path "$driver")" \
  "--program=$(windows_path "$program")" "--recorder=$(windows_path "$recorder")" \
  "--handshake=$(windows_path "$handshake")" "$@" > "$work/driver.log" 2>&1 &
driver_pid=$!

# Serve screenshot requests until the driver has left its result.
deadline=$((SECONDS + 840))
while [ ! -f "$handshake/exit-code" ] && kill -0 "$driver_pid" 2>/dev/null &&
  [ $SECONDS -lt $deadline ]; do
  for want in "$handshake"/*.want; do
    [ -e "$want" ] || continue
    name=$(basename "$want" .want)
    import -window root "$artifacts/$name.png" || echo "screenshot $name failed"
    # The QR codes on the screen, for the driver to compare.
    zbarimg -q --raw "$artifacts/$name.png" > "$handshake/$name.qr" 2>/dev/null || true
    rm -f "$want"
    touch "$handshake/$name.done"
  done
  sleep 0.2
done
# Wine's desktop stays until its last program has gone.
for _ in $(seq 50); do
  kill -0 "$driver_pid" 2>/dev/null || break
  sleep 0.2
done
kill "$driver_pid" 2>/dev/null || true
wait "$driver_pid" 2>/dev/null || true

cat "$work/driver.log"
code=$(cat "$handshake/exit-code" 2>/dev/null || echo "none")
echo "end-to-end driver result: $code after $((SECONDS - started)) s"
[ "$code" = 0 ]
