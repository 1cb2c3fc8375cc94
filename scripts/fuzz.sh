#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined
# checks) in build-fuzz, and runs each for the given number of seconds,
# starting from its seed corpus in tests/fuzz/corpus/<target>. New inputs go
# to a scratch folder, so the seeds in the repository stay as they are. Prints
# per target the executions and the seconds it ran; a crash stops the script
# with the input written to the scratch folder (make it a test case).
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (default: 20 seconds, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-20}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_comparison fuzz_text_string fuzz_wildcard fuzz_report_row fuzz_profile fuzz_xdg)
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZENTOR_FUZZ=ON -DZENTOR_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%-18s %12s %8s\n' target executions seconds
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target/corpus"
  log="$scratch/$target/log.txt"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$root/build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$root/build-fuzz/$target-" -print_final_stats=1 \
    "$scratch/$target/corpus" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$target failed: the input is in build-fuzz/$target-*" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  printf '%-18s %12s %8s\n' "$target" "${runs:-?}" "${time:-?}"
done
