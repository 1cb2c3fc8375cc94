# shellcheck shell=bash
# Sourced by the test scripts: a fresh, initialised Wine prefix for this run,
# with Wine's programs found by wine-common.sh.
# shellcheck source=scripts/wine-common.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-common.sh"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${ZENTOR_WINEPREFIX:-$(mktemp -d /tmp/zentor-wine.XXXXXX)}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing Wine prefix $WINEPREFIX"
  "$ZENTOR_WINE" wineboot -i >/dev/null 2>&1 || true
  "$ZENTOR_WINESERVER" -w 2>/dev/null || true
  # Wine's own TrueType fonts (fonts-wine: Tahoma for the dialogs, Marlett for
  # the caption buttons), which this Wine does not find in its data folder.
  cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi
