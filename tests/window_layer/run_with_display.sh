#!/usr/bin/env bash
# Runs a Windows test program under Wine, on a virtual X screen when there is
# no display (windows need one).
# Usage: run_with_display.sh program.exe [arguments...]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
wine_loader=${ZENTOR_WINE:-/usr/lib/wine/wine64}
[ -x "$wine_loader" ] || wine_loader=$(command -v wine64 || command -v wine)
export WINEDEBUG=${WINEDEBUG:--all}
exec "$wine_loader" "$@"
