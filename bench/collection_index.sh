#!/usr/bin/env bash
# The collection index on a real tree: building it (MB/s of the tree's bytes,
# peak memory per input byte, the index's size as a share of the tree) at
# windows 1000 and 64, then a query of a 4 KiB file against it beside the
# directory run that answers the same question, in rounds that alternate the
# two, with the rows of every file that shares checked equal. The tree is
# read once first so that every run finds it in the page cache.
# Usage: bench/collection_index.sh [TREE [ZENTOR]]
#   TREE    default /usr/lib/x86_64-linux-gnu; bench/make_collection.py makes
#           a generated one of 100,000 files
#   ZENTOR  default build-bench/bin/zentor (built in Release when missing)
# ZENTOR_BENCH_REPEAT: rounds of the query comparison (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-/usr/lib/x86_64-linux-gnu}
zentor=${2:-build-bench/bin/zentor}
rounds=${ZENTOR_BENCH_REPEAT:-3}
if [ ! -x "$zentor" ]; then
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTOR_BENCH=ON >/dev/null
  cmake --build build-bench --target zentor >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. bench/measure.sh

bytes=$(find "$tree" -type f -not -path '*/.*' -printf '%s\n' 2>/dev/null | awk '{ s += $1 } END { print s }')
files=$(find "$tree" -type f -not -path '*/.*' 2>/dev/null | wc -l)
find "$tree" -type f -not -path '*/.*' -print0 2>/dev/null | xargs -0 cat >/dev/null 2>&1 || true
echo "tree $tree: $files files, $((bytes / 1000000)) MB"
echo
# cpu: the processor seconds (user and system) of the last measure.
cpu() {
  awk -F': ' '/User time|System time/ { s += $NF } END { printf "%.2f\n", s }' "$work/time"
}

echo "| window | build s | CPU s | MB/s | MB per CPU second | peak MiB | peak bytes per input byte | index MB | index % of tree |"
echo "|---|---|---|---|---|---|---|---|---|"
for n in 1000 64; do
  measure 3600 "$zentor" --build-index "$work/tree$n.zidx" -w "$n" -r -q "$tree"
  size=$(stat -c %s "$work/tree$n.zidx")
  awk -v n="$n" -v s="$secs" -v c="$(cpu)" -v k="$kib" -v b="$bytes" -v z="$size" 'BEGIN {
    printf "| %d | %.2f | %.2f | %.0f | %.0f | %.0f | %.3f | %.1f | %.2f |\n", n, s, c, b / s / 1e6,
      b / c / 1e6, k / 1024, k * 1024 / b, z / 1e6, 100 * z / b }'
done

# A 4 KiB source cut from one of the tree's files (it shares with that file
# at least), and one of random bytes (shares nothing).
big=$(find "$tree" -type f -size +8k -not -path '*/.*' 2>/dev/null | sort | awk 'NR == 100')
dd if="$big" of="$work/cut.bin" bs=4096 skip=1 count=1 status=none
head -c 4096 /dev/urandom >"$work/random.bin"
echo
echo "4 KiB sources: cut.bin from $big, random.bin"
echo
echo "| window | source | index query s | its CPU s | directory run s | directory / index | candidates compared | rows equal |"
echo "|---|---|---|---|---|---|---|---|"
for n in 1000 64; do
  for source in cut.bin random.bin; do
    q_total=0
    q_cpu=0
    d_total=0
    for ((r = 0; r < rounds; r++)); do
      measure 600 "$zentor" --index "$work/tree$n.zidx" --json --no-report "$work/$source"
      q_total=$(awk -v a="$q_total" -v b="$secs" 'BEGIN { print a + b }')
      q_cpu=$(awk -v a="$q_cpu" -v b="$(cpu)" 'BEGIN { print a + b }')
      { grep -v '"nseg":0,\|"nseg":null' "$work/out" || true; } | sed 's/"time_ms":[0-9]*,//' >"$work/index_rows"
      compared=$(sed -n 's/.*files in the index: \([0-9]*\) compared.*/\1/p' "$work/err")
      measure 3600 "$zentor" -w "$n" -r --json --no-report -q "$work/$source" "$tree"
      d_total=$(awk -v a="$d_total" -v b="$secs" 'BEGIN { print a + b }')
      { grep -v '"nseg":0,\|"nseg":null' "$work/out" || true; } | sed 's/"time_ms":[0-9]*,//' >"$work/dir_rows"
    done
    equal=no
    cmp -s "$work/index_rows" "$work/dir_rows" && equal="yes ($(wc -l <"$work/dir_rows") sharing)"
    awk -v n="$n" -v src="$source" -v q="$q_total" -v qc="$q_cpu" -v d="$d_total" -v r="$rounds" \
      -v c="$compared" -v e="$equal" 'BEGIN {
      printf "| %d | %s | %.3f | %.3f | %.2f | %.0f | %s | %s |\n", n, src, q / r, qc / r, d / r, d / q,
        c, e }'
  done
done
