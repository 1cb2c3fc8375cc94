#!/usr/bin/env bash
# What `cmake --install` puts in place (the program, its manual page and its
# bash completion) and the Debian package of the same, unpacked into a
# scratch root: the program runs from there and its manual page reads
# without warnings. Usage: install_package_test.sh BUILD_FOLDER. Exits 77
# (skipped) without cpack or dpkg-deb.
set -euo pipefail
build=$(realpath "$1")
for tool in cpack dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no package version in CPackConfig.cmake"

# ROOT PREFIX: the installed files below ROOT/PREFIX.
check_tree() {
  local root=$1 prefix=$2
  local bin="$root$prefix/bin/zentor"
  local page="$root$prefix/share/man/man1/zentor.1"
  local completion="$root$prefix/share/bash-completion/completions/zentor"
  for file in "$bin" "$page" "$completion"; do
    [ -f "$file" ] || fail "missing: ${file#"$root"}"
  done
  [ -x "$bin" ] || fail "zentor is not executable"
  [ "$("$bin" --version)" = "zentor ${version%.*}" ] || fail "zentor --version: $("$bin" --version)"
  if command -v man >/dev/null; then
    local text
    text=$(MANWIDTH=80 man --warnings -l "$page" 2>"$work/man-warnings") || fail "man failed"
    [ ! -s "$work/man-warnings" ] || fail "man warns: $(cat "$work/man-warnings")"
    grep -q -- "--targets-from FILE" <<<"$text" || fail "the manual page lacks --targets-from"
  fi
  bash -c "source '$completion' && complete -p zentor" >/dev/null || fail "the completion does not load"
  # A build with the Python module carries it where Debian's python3 looks.
  if [ -d "$build/python/zentor" ]; then
    local modules="$root$prefix/lib/python3/dist-packages"
    [ -f "$modules/zentor/__init__.py" ] || fail "missing: the Python module"
    PYTHONPATH="$modules" /usr/bin/python3 -c \
      'import sys, zentor; sys.exit(0 if zentor.compare(b"x" * 64, [b"x" * 64], window=16)[0].cc == 1.0 else 1)' ||
      fail "the Python module does not compare"
  fi
}

cmake --install "$build" --prefix "$work/stage" >/dev/null
check_tree "$work/stage" ""

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package") \
  >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/zentor_"$version"_*.deb)
[ -f "$deb" ] || fail "no package"
dpkg-deb --field "$deb" Package Version | tr '\n' ' ' | grep -qx "Package: zentor Version: $version " ||
  fail "package fields: $(dpkg-deb --field "$deb" Package Version)"
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root" /usr
echo "installed and packaged: $(basename "$deb")"
