#!/usr/bin/env bash
# The README's build of the command line alone on a machine without
# GoogleTest: a plain configure stops and names the option that builds
# without the tests; with that option the configure succeeds and offers the
# zentor target. Usage: configure_without_tests_test.sh SOURCE_FOLDER
set -euo pipefail
source_folder=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# GoogleTest hidden: no installed package, no source tree.
no_gtest=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DZENTOR_GTEST_SOURCE="$work/none")
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

if cmake -S "$source_folder" -B "$work/plain" "${generator[@]}" "${no_gtest[@]}" >"$work/plain.log" 2>&1; then
  fail "the configure without GoogleTest succeeded"
fi
grep -q -- "-DZENTOR_TESTS=OFF" "$work/plain.log" || fail "the error does not name -DZENTOR_TESTS=OFF: $(cat "$work/plain.log")"

cmake -S "$source_folder" -B "$work/alone" "${generator[@]}" "${no_gtest[@]}" -DZENTOR_TESTS=OFF \
  >"$work/alone.log" 2>&1 || fail "the configure without tests failed: $(cat "$work/alone.log")"
cmake --build "$work/alone" --target help | grep -qE '(^|[ /])zentor(:| )' || fail "no zentor target"
echo "without GoogleTest: the error names -DZENTOR_TESTS=OFF, which configures the program alone"
