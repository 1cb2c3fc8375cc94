#!/usr/bin/env bash
# Runs the window probe against Zentor.exe under Wine, on a virtual X screen
# when there is no display, and keeps a screenshot of the main window in the
# artifacts folder.
# Usage: run_window_probe.sh zentor_window_probe.exe Zentor.exe artifacts-folder
set -euo pipefail
# shellcheck source=scripts/wine-common.sh
source "$(dirname "$0")/../../scripts/wine-common.sh"
zentor_need_display "$0" "$@"
probe=$1
program=$2
artifacts=$3

mkdir -p "$artifacts"
handshake=$(mktemp -d)
trap 'rm -rf "$handshake"' EXIT
ready=$handshake/ready
go=$handshake/go

# Wine's own desktop window draws the frames and captions that a window
# manager would draw, so the screenshot shows the window as a user sees it.
"$ZENTOR_WINE" explorer /desktop=zentor,1280x1024 "$probe" "$program" "Z:$ready" "Z:$go" \
  > "$handshake/probe.log" 2>&1 &
probe_pid=$!

deadline=$((SECONDS + 120))
while [ ! -f "$ready" ] && kill -0 "$probe_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
  sleep 0.2
done
if [ -f "$ready" ] && command -v import >/dev/null; then
  import -window root "$artifacts/zentor-main-window.png" || echo "screenshot failed"
fi
touch "$go"
status=0
wait "$probe_pid" || status=$?
cat "$handshake/probe.log"
# The probe's result is its last line: "N failure(s)".
if ! tail -n 1 "$handshake/probe.log" | grep -q '^0 failure(s)'; then
  status=1
fi
exit $status
