#!/usr/bin/env bash
# The sizes benchmark: does one pair cost time and memory in proportion to its
# size? For each size, a file and an edited copy (bench/make_sized_pair.py,
# random bytes and text) are compared at window 1000 by zentor, beside
# zstd --patch-from --long on the same pair, the floor, the textbook version
# where it finishes within its limit, and a previous build of zentor when one
# is given; whole processes in one sitting, wall time and peak memory from
# /usr/bin/time. Rows are checked equal to the textbook's and the previous
# build's. A size whose memory would pass what the machine has left is
# skipped with a note.
#
#   bash bench/sizes.sh [--quick]
#
# --quick                       16 and 64 MiB only
# Environment:
#   ZENTOR_SIZES                  sizes in MiB (default "16 64 256 1024")
#   ZENTOR_SIZES_SHAPES           "random text" (default both)
#   ZENTOR_SIZES_WINDOW           window (default 1000)
#   ZENTOR_SIZES_TEXTBOOK_MIB     largest size the textbook runs at (default 64)
#   ZENTOR_BENCH_TEXTBOOK_LIMIT   seconds after which a textbook run is stopped
#                                 (default 900)
#   ZENTOR_PREVIOUS               a previous build's zentor to run beside
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '12,22p' "$0" | sed 's/^# \{0,1\}//'; }

sizes=${ZENTOR_SIZES:-16 64 256 1024}
while [ $# -gt 0 ]; do
  case $1 in
    --quick) sizes=${ZENTOR_SIZES:-16 64} ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
  shift
done
shapes=${ZENTOR_SIZES_SHAPES:-random text}
n=${ZENTOR_SIZES_WINDOW:-1000}
textbook_mib=${ZENTOR_SIZES_TEXTBOOK_MIB:-64}
limit=${ZENTOR_BENCH_TEXTBOOK_LIMIT:-900}
previous=${ZENTOR_PREVIOUS:-}

bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTOR_TESTS=OFF \
  -DZENTOR_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null
bin=build-bench/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/measure.sh
. bench/measure.sh
mib_of() { awk -v k="$1" 'BEGIN { printf "%.0f\n", k / 1024 }'; }
# The report's row without the file name and the time.
report_row() { awk -F'\t' 'NR == 10 { print $3, $4, $6, $7, $8, $9 }' "$1" 2>/dev/null || true; }
available_kib() { awk '/MemAvailable/ { print $2 }' /proc/meminfo; }

forever=100000
rows=()
mismatches=()
for shape in $shapes; do
  base_secs=""
  base_mib=""
  per_byte_seen=0
  for mib in $sizes; do
    pair_kib=$((mib * 2 * 1024))
    # The most bytes per input byte seen so far at this shape, with room to spare.
    if [ "$per_byte_seen" != 0 ]; then
      need_kib=$(awk -v p="$per_byte_seen" -v k="$pair_kib" 'BEGIN { printf "%.0f\n", p * k * 1.1 }')
      if [ "$need_kib" -gt "$(available_kib)" ]; then
        rows+=("| $shape | $mib | skipped: needs about $(mib_of "$need_kib") MiB, \
$(mib_of "$(available_kib)") MiB available | | | | | | | | | |")
        continue
      fi
    fi
    data=build-bench/sizes-data/$shape-$mib
    stamp="$(sha256sum bench/make_sized_pair.py bench/make_data.py | cut -c1-16 | tr -d '\n')"
    if [ "$(cat "$data/complete" 2>/dev/null)" != "$stamp" ]; then
      echo "Generating $shape $mib MiB in $data" >&2
      rm -rf "$data"
      python3 bench/make_sized_pair.py "$shape" "$mib" "$data"
      echo "$stamp" >"$data/complete"
    fi
    a=$data/a.bin
    b=$data/b.bin
    bytes=$(($(stat -c %s "$a") + $(stat -c %s "$b")))
    echo "== $shape $mib MiB" >&2
    # zstd's window sized to the file: 2^long bytes hold the whole source.
    long=$(awk -v b="$(stat -c %s "$a")" 'BEGIN { l = 10; while (2 ^ l < b) l++; print (l < 27) ? 27 : l }')
    measure "$forever" zstd -q -T1 --long="$long" --patch-from="$a" "$b" -o "$work/patch.zst" -f
    zstd_secs=$secs
    zstd_kib=$kib
    rm -f "$work/patch.zst"
    measure "$forever" "$bin/floor" "$n" "$a" "$b"
    floor_secs=$secs
    measure "$forever" "$bin/zentor" --quiet --window "$n" --output "$work/zentor.txt" "$a" "$b"
    zentor_secs=$secs
    zentor_kib=$kib
    zentor_row=$(report_row "$work/zentor.txt")
    per_byte=$(awk -v k="$zentor_kib" -v b="$bytes" 'BEGIN { printf "%.1f\n", k * 1024 / b }')
    per_byte_seen=$(awk -v a="$per_byte_seen" -v b="$per_byte" 'BEGIN { print (b > a) ? b : a }')
    [ -z "$base_secs" ] && base_secs=$zentor_secs && base_mib=$mib
    check=""
    textbook_secs="-"
    if [ "$mib" -le "$textbook_mib" ]; then
      measure "$limit" "$bin/textbook" "$n" "$a" "$b"
      if [ "$status" -eq 124 ]; then
        textbook_secs=">$limit"
      elif [ "$status" -eq 0 ]; then
        textbook_secs=$secs
        if [ "$(tr '\t' ' ' <"$work/out")" = "$zentor_row" ]; then
          check="textbook: same"
        else
          check="textbook: **MISMATCH**"
          mismatches+=("$shape $mib MiB: zentor [$zentor_row] textbook [$(cat "$work/out")]")
        fi
      fi
    fi
    previous_secs="-"
    if [ -n "$previous" ]; then
      measure "$forever" "$previous" --quiet --window "$n" --output "$work/previous.txt" "$a" "$b"
      previous_secs=$secs
      if [ "$status" -eq 0 ] && [ "$(report_row "$work/previous.txt")" = "$zentor_row" ]; then
        check="$check${check:+, }previous: same"
      else
        check="$check${check:+, }previous: **MISMATCH**"
        mismatches+=("$shape $mib MiB: the previous build's row differs")
      fi
    fi
    growth="$(ratio "$zentor_secs" "$base_secs") for $(ratio "$mib" "$base_mib")x"
    rows+=("| $shape | $mib | $zentor_secs | $(mib_of "$zentor_kib") | $per_byte \
| $zstd_secs | $(mib_of "$zstd_kib") | $(ratio "$zentor_secs" "$zstd_secs") | $growth \
| $floor_secs | $textbook_secs | $previous_secs | ${check:-not checked} |")
  done
done

{
  echo
  echo "Window $n; $(nproc) cores; whole processes, wall seconds, peak resident set."
  echo "Bytes per input byte: zentor's peak over the two files' bytes. Growth: time"
  echo "against the smallest size of the shape, for that many times the data."
  echo
  echo "| data | MiB | zentor s | zentor MiB | bytes per input byte | zstd s | zstd MiB \
| zentor/zstd | growth | floor s | textbook s | previous s | rows |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---|"
  printf '%s\n' "${rows[@]}"
} | tee build-bench/sizes-results.md

if [ ${#mismatches[@]} -gt 0 ]; then
  echo "!!! MISMATCH" >&2
  printf '!!! %s\n' "${mismatches[@]}" >&2
  exit 1
fi
