#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined
# checks) in build-fuzz, and runs each for the given number of seconds.
# Each target keeps its corpus between runs in a folder outside the tree,
# $ZENTOR_FUZZ_CORPUS/<target> (default: ~/.cache/zentor-fuzz/<target>): a
# run starts from that corpus and the seeds in tests/fuzz/corpus/<target>,
# adds what it finds there, and at its end the corpus is merged down to the
# inputs that still add coverage, so it grows with what is new and the seeds
# in the repository stay as they are. Prints per target the executions, the
# seconds it ran, the executions per second and the corpus size; a crash
# stops the script with the input written to build-fuzz (make it a test case).
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (default: 20 seconds, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-20}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_comparison fuzz_index_reader fuzz_text_string fuzz_wildcard fuzz_report_row fuzz_profile fuzz_xdg)
fi
corpora=${ZENTOR_FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/zentor-fuzz}

# Inputs longer than this teach a target nothing the short ones do not, and
# cost it executions: the comparison is linear, the reference it is checked
# against much slower.
max_len() {
  case "$1" in
    fuzz_comparison) echo 600 ;;
    *) echo 4096 ;;
  esac
}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZENTOR_FUZZ=ON -DZENTOR_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%-18s %12s %8s %8s %8s\n' target executions seconds exec/s corpus
for target in "${targets[@]}"; do
  corpus="$corpora/$target"
  mkdir -p "$corpus" "$scratch/$target"
  log="$scratch/$target/log.txt"
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
  if ! "$root/build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -max_len="$(max_len "$target")" -artifact_prefix="$root/build-fuzz/$target-" \
    -print_final_stats=1 "$corpus" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$target failed: the input is in build-fuzz/$target-*" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  # Keep only the inputs that add coverage; the old corpus stays until the
  # merged one is complete.
  merged="$scratch/$target/merged"
  mkdir -p "$merged"
  if "$root/build-fuzz/bin/$target" -merge=1 -max_len="$(max_len "$target")" -timeout=30 \
    -rss_limit_mb=2048 "$merged" "$corpus" >"$scratch/$target/merge.txt" 2>&1; then
    rm -rf "$corpus" && mv "$merged" "$corpus"
  fi
  count=$(find "$corpus" -type f | wc -l)
  printf '%-18s %12s %8s %8s %8s\n' "$target" "${runs:-?}" "${time:-?}" "${rate:-?}" "$count"
done
