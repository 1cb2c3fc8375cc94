#!/usr/bin/env bash
# Whole runs of zentor against the textbook version (bench/textbook.cpp), the
# slow plain comparison: random folders of targets, random windows and quick
# filters, each run with --jobs 1 and 2, every row checked against the
# textbook's numbers and both runs' rows against each other
# (scripts/differential_runs.py). Builds zentor and the textbook in build (the
# benchmarks' option on) and runs for the given number of seconds; a case that
# fails is kept in build/differential-failed and ends the script with status 1.
# Usage: scripts/differential.sh [SECONDS [SEED]]   (default: 30 seconds, a random seed)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
seed=${2:-}
build=build

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTOR_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target zentor textbook >/dev/null
python3 scripts/differential_runs.py "$build/bin/zentor" "$build/bin/textbook" "$seconds" \
  "$build/differential-failed" $seed
