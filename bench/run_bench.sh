#!/usr/bin/env bash
# Measures the engine (Google Benchmark) and whole runs of the command-line
# program on 16 MiB files of zeros, of a repeated 8-byte pattern and of random
# bytes against a copy with scattered changes, at window sizes 1000 and 16.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTOR_TESTS=OFF \
  -DZENTOR_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)"

echo "== engine"
./build-bench/bin/engine_bench

echo "== whole runs"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mib=$((16 * 1024 * 1024))
mkdir -p "$data/zeros" "$data/pattern" "$data/random"
head -c "$mib" /dev/zero >"$data/zeros/a.bin"
(yes 'ZENTOR!' || true) | tr -d '\n' | head -c "$mib" >"$data/pattern/a.bin" || true
head -c "$mib" /dev/urandom >"$data/random/a.bin"
cp "$data/random/a.bin" "$data/random/b.bin"
for offset in 1000000 5000000 9000000 13000000; do
  printf 'changed' | dd of="$data/random/b.bin" bs=1 seek="$offset" conv=notrunc status=none
done
run() {
  local label=$1 source=$2 dir=$3 window=$4
  local start end
  start=$(date +%s.%N)
  ./build-bench/bin/zentor --window "$window" --output "$data/report.txt" "$source" "$dir" >/dev/null
  end=$(date +%s.%N)
  awk -v l="$label (window $window)" -v s="$start" -v e="$end" 'BEGIN { printf "%-48s %6.2f s\n", l, e - s }'
}
run "zeros with itself" "$data/zeros/a.bin" "$data/zeros" 1000
run "pattern with itself" "$data/pattern/a.bin" "$data/pattern" 1000
run "random with itself and a changed copy" "$data/random/a.bin" "$data/random" 1000
run "random with itself and a changed copy" "$data/random/a.bin" "$data/random" 16
