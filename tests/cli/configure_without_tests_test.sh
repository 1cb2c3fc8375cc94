#!/usr/bin/env bash
# The README's build of the command line alone. On a machine without
# GoogleTest a plain configure stops and names the option that builds without
# the tests; with that option the configure succeeds. Then exactly the
# README's quick build line, followed by what the README says next: `cmake
# --install` and `cpack -G DEB`, checked by install_package_test.sh (the
# manual page must be there although only the zentor target was built).
# Usage: configure_without_tests_test.sh SOURCE_FOLDER
# ccache, when installed, is used through the environment, so the command
# lines stay the README's.
set -euo pipefail
source_folder=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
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

if ! command -v ninja >/dev/null; then
  echo "ninja is not installed: the README's quick build was not tried"
  exit 0
fi
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
# The README's line, with its source and build folders named.
readme_line="cmake -S . -B build -G Ninja -DZENTOR_TESTS=OFF && cmake --build build --target zentor"
grep -qF -- "$readme_line" "$source_folder/README.md" || fail "the README's quick build line changed"
{ cmake -S "$source_folder" -B "$work/build" -G Ninja -DZENTOR_TESTS=OFF &&
  cmake --build "$work/build" --target zentor; } >"$work/quick.log" 2>&1 ||
  fail "the quick build failed: $(tail -20 "$work/quick.log")"
bash "$here/install_package_test.sh" "$work/build"
