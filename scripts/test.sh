#!/usr/bin/env bash
# Builds everything and runs every test: the native build, whole runs against
# the textbook version for a short while, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target briefly, the
# tests that use threads under ThreadSanitizer, the Windows build under Wine
# (unit tests and the desktop program end to end), and the format check.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
# Every build of this script treats a warning as an error and builds the tests
# (scripts/demo.sh may have configured build/ without them); every ctest run
# fails when it finds no test (a wrong folder or filter would otherwise pass).
strict=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DZENTOR_TESTS=ON)

bash scripts/setup.sh

echo "== format check"
git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror

echo "== include graph: no upward arrow, no circle"
python3 scripts/check_includes.py --graph

echo "== native build and tests"
cmake -S . -B build -G Ninja "${strict[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTOR_BENCH=ON -DZENTOR_PYTHON=ON \
  >/dev/null
cmake --build build -j "$jobs"
ctest --no-tests=error --test-dir build --output-on-failure -j "$jobs"

echo "== whole runs against the textbook version (scripts/differential.sh SECONDS runs longer)"
bash scripts/differential.sh "${ZENTOR_DIFFERENTIAL_SECONDS:-30}"

echo "== sanitizer build and tests"
cmake -S . -B build-asan -G Ninja "${strict[@]}" -DCMAKE_BUILD_TYPE=Debug -DZENTOR_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --no-tests=error --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz targets, each for a short while (scripts/fuzz.sh SECONDS fuzzes longer)"
bash scripts/fuzz.sh "${ZENTOR_FUZZ_SECONDS:-15}"

echo "== thread sanitizer build and the tests that use threads"
tsan_tests=(all_pairs_run_test pair_index_test batch_run_test index_query_test zentor_index_end_to_end_test
            content_rank_test prepared_comparison_test interrupt_test zentor_end_to_end_test
            zentor_posix_end_to_end_test zentor_list_end_to_end_test run_controller_test
            run_states_test closing_test headless_window_test)
cmake -S . -B build-tsan -G Ninja "${strict[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTOR_THREAD_SANITIZE=ON \
  >/dev/null
cmake --build build-tsan -j "$jobs" --target zentor "${tsan_tests[@]}"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --no-tests=error --test-dir build-tsan --output-on-failure -j "$jobs" \
  -R "^($(IFS='|'; echo "${tsan_tests[*]}"))\$"

echo "== Windows build and tests under Wine"
cmake -S . -B build-win -G Ninja "${strict[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build build-win -j "$jobs"
own_prefix=${ZENTOR_WINEPREFIX:-}
source scripts/wine-env.sh
if [ -z "$own_prefix" ]; then
  trap 'WINEPREFIX="$WINEPREFIX" "$ZENTOR_WINESERVER" -k 2>/dev/null || true; rm -rf "$WINEPREFIX" || true' EXIT
fi
ctest --no-tests=error --test-dir build-win --output-on-failure
