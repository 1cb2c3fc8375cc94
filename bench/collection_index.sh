#!/usr/bin/env bash
# Whole-program timings of the collection index: building it (time, MB/s of
# wall time and per core of processor time, peak memory, size beside the
# collection) and asking it about 4 KiB files, beside the directory run that
# answers the same question by reading every file. Checks that the rows of
# the files that share are those of the directory run and prints Markdown
# tables.
#
#   bash bench/collection_index.sh [--quick]
#
# The collections: the generated one of bench/make_collection.py (100,000
# files, about 2.3 GB, with queries of a family, of text and of nothing) and
# a real tree (default /usr/share, asked about the first 4 KiB of a licence
# text that the tree holds copies of).
# --quick    10,000 generated files and one run of each measurement
# Environment:
#   ZENTOR_BENCH_FILES        files of the generated collection (default 100000)
#   ZENTOR_BENCH_DATA         where it is written (default build-bench/collection-FILES)
#   ZENTOR_BENCH_TREE         the real tree (default /usr/share; "" leaves it out)
#   ZENTOR_BENCH_WINDOWS      windows (default "64 1000")
#   ZENTOR_BENCH_REPEAT       runs of each query, the least time kept (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C
root=$PWD

usage() { sed -n '9,22p' "$0" | sed 's/^# \{0,1\}//'; }

files=${ZENTOR_BENCH_FILES:-100000}
repeat=${ZENTOR_BENCH_REPEAT:-3}
while [ $# -gt 0 ]; do
  case $1 in
    --quick) files=${ZENTOR_BENCH_FILES:-10000}; repeat=1 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
  shift
done
windows=${ZENTOR_BENCH_WINDOWS:-64 1000}
tree=${ZENTOR_BENCH_TREE-/usr/share}
data=${ZENTOR_BENCH_DATA:-$root/build-bench/collection-$files}

bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTOR_TESTS=OFF \
  -DZENTOR_BENCH=ON >/dev/null
cmake --build build-bench --target zentor >/dev/null
zentor=$root/build-bench/bin/zentor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/measure.sh

if [ ! -d "$data/queries" ]; then
  echo "writing the collection of $files files to $data" >&2
  python3 bench/make_collection.py "$data" "$files" >&2
fi

# cpu: the processor time (user and system) of the last measure.
cpu() {
  awk -F': ' '/User time|System time/ { s += $NF } END { printf "%.2f\n", s }' "$work/time"
}

# The rows of the files that share, without the run's time, from JSON rows.
sharing() {
  grep -v '"src_shared":0,' "$1" | sed 's/"time_ms":[0-9]*,//' || true
}

# bench_collection NAME DIR QUERY...: one table row per window and build,
# one per window and query.
bench_collection() {
  local name=$1 dir=$2 bytes count w q best secs_dir
  shift 2
  bytes=$(find "$dir" -type f -printf '%s\n' 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }')
  count=$(find "$dir" -type f 2>/dev/null | wc -l)
  for w in $windows; do
    measure 3600 "$zentor" --build-index "$work/$name-$w.zidx" --window "$w" --subfolders --quiet "$dir"
    local size
    size=$(stat -c %s "$work/$name-$w.zidx" 2>/dev/null || echo 0)
    printf '| %s | %d | %d MB | %d | %.1f | %.0f | %.0f | %d | %.2f | %.1f %% |\n' "$name" "$count" \
      $((bytes / 1000000)) "$w" "$secs" "$(awk -v b="$bytes" -v s="$secs" 'BEGIN { print b / 1e6 / s }')" \
      "$(awk -v b="$bytes" -v s="$(cpu)" 'BEGIN { print (s > 0 ? b / 1e6 / s : 0) }')" $((kib / 1024)) \
      "$(awk -v k="$kib" -v b="$bytes" 'BEGIN { print k * 1024 / b }')" \
      "$(awk -v z="$size" -v b="$bytes" 'BEGIN { print 100 * z / b }')" >> "$work/build.md"
    for q in "$@"; do
      best=
      for _ in $(seq "$repeat"); do
        measure 600 "$zentor" --index "$work/$name-$w.zidx" --quiet --no-report --json "$q"
        if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$secs; fi
      done
      cp "$work/out" "$work/index-rows"
      local shared candidates
      shared=$(sharing "$work/index-rows" | grep -c . || true)
      candidates=$(grep -c . "$work/index-rows" || true)
      measure 3600 "$zentor" --window "$w" --subfolders --quiet --no-report --json "$q" "$dir"
      secs_dir=$secs
      local rows=equal
      diff -q <(sharing "$work/index-rows") <(sharing "$work/out") >/dev/null || rows=DIFFERENT
      printf '| %s | %s | %d | %d | %d | %.3f | %.1f | %s | %s |\n' "$name" "$(basename "$q")" "$w" \
        "$shared" "$candidates" "$best" "$secs_dir" "$(ratio "$secs_dir" "$best")" "$rows" >> "$work/query.md"
    done
  done
}

{
  echo '| collection | files | bytes | window | build s | MB/s | MB/s per core | peak MiB | bytes per input byte | index size |'
  echo '|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|'
} > "$work/build.md"
{
  echo '| collection | query (4 KiB) | window | files that share | files compared | index query s | directory run s | ratio | rows |'
  echo '|---|---|---:|---:|---:|---:|---:|---:|---|'
} > "$work/query.md"

bench_collection generated "$data/collection" "$data/queries/family.bin" "$data/queries/text.bin" \
  "$data/queries/none.bin"
if [ -n "$tree" ] && [ -d "$tree" ]; then
  licence=$(find /usr/share/common-licenses -name 'GPL-3*' -type f | head -n 1)
  if [ -n "$licence" ]; then
    head -c 4096 "$licence" > "$work/licence-start.txt"
    bench_collection "$(basename "$tree")" "$tree" "$work/licence-start.txt"
  fi
fi
echo "Building the index:"
cat "$work/build.md"
echo
echo "Asking it (least of $repeat runs) beside the directory run (one run):"
cat "$work/query.md"
