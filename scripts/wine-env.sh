# Sourced by the test scripts: a fresh, initialised Wine prefix for this run.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${ZENTOR_WINEPREFIX:-$(mktemp -d /tmp/zentor-wine.XXXXXX)}"
wine_loader=/usr/lib/wine/wine64
[ -x "$wine_loader" ] || wine_loader=$(command -v wine64 || command -v wine)
export ZENTOR_WINE="$wine_loader"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing Wine prefix $WINEPREFIX"
  "$wine_loader" wineboot -i >/dev/null 2>&1 || true
  wineserver -w 2>/dev/null || /usr/lib/wine/wineserver -w 2>/dev/null || true
  # Wine's own TrueType fonts (fonts-wine: Tahoma for the dialogs, Marlett for
  # the caption buttons), which this Wine does not find in its data folder.
  cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi
