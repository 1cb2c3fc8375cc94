#!/usr/bin/env bash
# Whole-program comparison: times zentor beside zstd --patch-from (the speed
# anchor), the textbook version and the floor on the same pairs of files, in one
# sitting, with wall time and peak memory from /usr/bin/time, checks that
# zentor's report row equals the textbook's, and prints Markdown tables; then
# the tables of jobs with many targets (bench/many_targets.sh).
#
#   bash bench/compare.sh [--quick] [--no-textbook] [--no-many]
#
# --quick           window 1000 only (ZENTOR_BENCH_WINDOWS and ZENTOR_BENCH_SHAPES
#                   still choose), for a short run; many_targets.sh --quick
# --no-textbook     leave the textbook out (it is slow on repetitive content)
# --no-many         leave the jobs with many targets out
# Environment:
#   ZENTOR_BENCH_MIB              size of the generated files in MiB (default 16)
#   ZENTOR_BENCH_WINDOWS          window sizes (default "16 256 1000 65535")
#   ZENTOR_BENCH_SHAPES           data shapes (default "random text exe zeros pattern")
#   ZENTOR_BENCH_TEXTBOOK_LIMIT   seconds after which a textbook run is stopped
#                                 (default 600)
#   ZENTOR_BENCH_QUICK=1          the same as --quick
# many_targets.sh reads its own settings (see its --help).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '8,21p' "$0" | sed 's/^# \{0,1\}//'; }

quick=${ZENTOR_BENCH_QUICK:-0}
with_textbook=1
with_many=1
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=1 ;;
    --no-textbook) with_textbook=0 ;;
    --no-many) with_many=0 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
  shift
done
mib=${ZENTOR_BENCH_MIB:-16}
if [ "$quick" = 1 ]; then
  windows=${ZENTOR_BENCH_WINDOWS:-1000}
else
  windows=${ZENTOR_BENCH_WINDOWS:-16 256 1000 65535}
fi
shapes=${ZENTOR_BENCH_SHAPES:-random text exe zeros pattern}
limit=${ZENTOR_BENCH_TEXTBOOK_LIMIT:-600}

bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTOR_TESTS=OFF \
  -DZENTOR_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null
bin=build-bench/bin

# Data: generated once per size and generator, kept for later runs.
data=build-bench/bench-data/${mib}MiB
stamp="$mib $(sha256sum bench/make_data.py | cut -d' ' -f1)"
if [ "$(cat "$data/complete" 2>/dev/null)" != "$stamp" ]; then
  echo "Generating $mib MiB data in $data" >&2
  rm -rf "$data"
  python3 bench/make_data.py "$data" "$mib" >&2
  echo "$stamp" >"$data/complete"
fi
echo "Executables: $(cat "$data/exe-pair.txt") (first $mib MiB of each)" >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/measure.sh
. bench/measure.sh

# The row of a report without the file name and the time: Len, cc, cc_quick,
# nseg, max_seg, min_seg, med_seg, msg, one line per target.
report_rows() {
  awk -F'\t' 'NR > 9 { print $2, $3, $4, $6, $7, $8, $9, $10 }' "$1" 2>/dev/null || true
}

# The whole help first: grep -q would end the pipe early, and pipefail with it.
help_text=$("$bin/zentor" --help 2>&1 || true)
if grep -q -- '--jobs' <<<"$help_text"; then
  jobs_supported=1
else
  jobs_supported=0
  echo "zentor --jobs: not supported yet; the eight targets run with the default" >&2
fi

mismatches=()
pair_rows=()
eight_rows=()
forever=100000
for shape in $shapes; do
  dir=$data/$shape
  source=$dir/source.bin
  target=$dir/t1.bin
  pair_bytes=$(($(stat -c %s "$source") + $(stat -c %s "$target")))
  echo "== $shape" >&2
  measure "$forever" zstd -q -T1 --long=31 --patch-from="$source" "$target" -o "$work/patch.zst" -f
  zstd_secs=$secs
  for n in $windows; do
    echo "   window $n" >&2
    rm -f "$work"/*.txt
    measure "$forever" "$bin/zentor" --window "$n" --output "$work/one.txt" "$source" "$dir/one"
    zentor_secs=$secs
    zentor_kib=$kib
    zentor_row=$(awk -F'\t' 'NR == 10 { print $3, $4, $6, $7, $8, $9 }' "$work/one.txt" \
      2>/dev/null || true)

    textbook_secs="-"
    check="not checked"
    if [ "$with_textbook" = 1 ]; then
      measure "$limit" "$bin/textbook" "$n" "$source" "$target"
      if [ "$status" -eq 124 ]; then
        textbook_secs=">$limit"
        check="not checked (textbook stopped)"
      elif [ "$status" -eq 0 ]; then
        textbook_secs=$secs
        textbook_row=$(tr '\t' ' ' <"$work/out")
        if [ "$zentor_row" = "$textbook_row" ]; then
          check="same"
        else
          check="**MISMATCH**"
          mismatches+=("$shape, window $n: zentor [$zentor_row] textbook [$textbook_row]")
        fi
      else
        check="**textbook failed**"
        mismatches+=("$shape, window $n: the textbook failed")
      fi
    fi

    measure "$forever" "$bin/floor" "$n" "$source" "$target"
    floor_secs=$secs

    mib_used=$(awk -v k="$zentor_kib" 'BEGIN { printf "%.0f\n", k / 1024 }')
    per_byte=$(awk -v k="$zentor_kib" -v b="$pair_bytes" 'BEGIN { printf "%.1f\n", k * 1024 / b }')
    tb_ratio=$(ratio "$textbook_secs" "$zentor_secs")
    [ "${textbook_secs:0:1}" = ">" ] && tb_ratio=">$(ratio "$limit" "$zentor_secs")"
    pair_rows+=("| $shape | $n | $zentor_secs | $zstd_secs | $(ratio "$zentor_secs" "$zstd_secs") \
| $textbook_secs | $tb_ratio | $floor_secs | $(ratio "$zentor_secs" "$floor_secs") \
| $mib_used | $per_byte | $check |")

    # Eight targets: the cost of every further target, and one job against two.
    if [ "$jobs_supported" = 1 ]; then
      measure "$forever" "$bin/zentor" --jobs 1 --window "$n" --output "$work/eight1.txt" \
        "$source" "$dir/eight"
      one_job=$secs
      measure "$forever" "$bin/zentor" --jobs 2 --window "$n" --output "$work/eight2.txt" \
        "$source" "$dir/eight"
      two_jobs=$secs
      two_kib=$kib
      if [ "$(report_rows "$work/eight1.txt")" = "$(report_rows "$work/eight2.txt")" ]; then
        same_rows="same"
      else
        same_rows="**MISMATCH**"
        mismatches+=("$shape, window $n: the rows of --jobs 1 and --jobs 2 differ")
      fi
      jobs_ratio=$(ratio "$one_job" "$two_jobs")
    else
      measure "$forever" "$bin/zentor" --window "$n" --output "$work/eight1.txt" \
        "$source" "$dir/eight"
      one_job=$secs
      two_jobs="-"
      two_kib=$kib
      jobs_ratio="not supported yet"
      same_rows="-"
    fi
    if [ "$(report_rows "$work/one.txt")" != "$(report_rows "$work/eight1.txt" | sed -n 1p)" ]; then
      same_rows="**MISMATCH**"
      mismatches+=("$shape, window $n: the first of eight rows differs from the pair's row")
    fi
    further=$(awk -v a="$one_job" -v b="$zentor_secs" 'BEGIN { printf "%.2f\n", (a - b) / 7 }')
    eight_rows+=("| $shape | $n | $one_job | $further | $(ratio "$further" "$zstd_secs") \
| $two_jobs | $jobs_ratio | $(awk -v k="$two_kib" 'BEGIN { printf "%.0f\n", k / 1024 }') \
| $same_rows |")
  done
done

{
  echo
  echo "Data: $mib MiB per file; executables $(cat "$data/exe-pair.txt"); $(nproc) cores."
  echo "Times are wall seconds of the whole process; memory is the peak resident set."
  echo
  echo "### One pair"
  echo
  echo "| data | n | zentor s | zstd s | zentor/zstd | textbook s | textbook/zentor \
| floor s | zentor/floor | zentor MiB | bytes per input byte | rows |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
  printf '%s\n' "${pair_rows[@]}"
  echo
  echo "### Eight targets"
  echo
  echo "Further target: (time of 8 targets with --jobs 1 - time of the pair) / 7, against zstd"
  echo "on one pair. Memory: the run with --jobs 2 (without --jobs when it is not supported)."
  echo
  echo "| data | n | 8 targets --jobs 1 s | further target s | further/zstd \
| 8 targets --jobs 2 s | jobs 1/jobs 2 | 8 targets MiB | rows |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---|"
  printf '%s\n' "${eight_rows[@]}"
} | tee build-bench/compare-results.md

many_status=0
if [ "$with_many" = 1 ]; then
  many_options=()
  [ "$quick" = 1 ] && many_options+=(--quick)
  rm -f build-bench/many-targets-results.md
  bash bench/many_targets.sh "${many_options[@]}" || many_status=$?
  if [ -f build-bench/many-targets-results.md ]; then
    cat build-bench/many-targets-results.md >>build-bench/compare-results.md
  fi
fi

if [ "$many_status" -ne 0 ]; then
  mismatches+=("the jobs with many targets: see their messages above")
fi
if [ ${#mismatches[@]} -gt 0 ]; then
  echo >&2
  echo "!!!!!!!! MISMATCH: results differ or a reference failed !!!!!!!!" >&2
  printf '!!! %s\n' "${mismatches[@]}" >&2
  exit 1
fi
