# shellcheck shell=bash
# Sourced by every script that runs Windows programs under Wine: finds Wine's
# programs, keeps Wine quiet unless asked otherwise, and puts a script that
# needs a display on a virtual X screen when there is none.
#
#   ZENTOR_WINE        Wine's loader (Debian's wine64 package installs it as
#                      /usr/lib/wine/wine64, which is not on PATH); kept when
#                      already set
#   ZENTOR_WINESERVER  Wine's server
#   zentor_need_display SCRIPT [ARGUMENTS...]
#                      without a display, runs SCRIPT again with its arguments
#                      under xvfb-run on a 1280x1024 screen and ends with its
#                      status; with a display, returns at once

if [ -z "${ZENTOR_WINE:-}" ]; then
  ZENTOR_WINE=/usr/lib/wine/wine64
  [ -x "$ZENTOR_WINE" ] || ZENTOR_WINE=$(command -v wine64 || command -v wine)
fi
export ZENTOR_WINE
ZENTOR_WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export ZENTOR_WINESERVER
export WINEDEBUG=${WINEDEBUG:--all}

zentor_need_display() {
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$@"
  fi
}
