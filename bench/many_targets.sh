#!/usr/bin/env bash
# Whole-program timings of jobs with many targets: what each further small
# target costs against a large and against a small source, and a job of many
# mixed targets with one and with two jobs, beside zstd --patch-from run once
# per target and beside the floor, with peak memory. Checks that zentor's rows
# do not change between --jobs 1 and --jobs 2 and prints Markdown tables.
#
#   bash bench/many_targets.sh [--quick]
#
# --quick    window 1000 only, zstd on 10 of the small targets and the first
#            100 mixed targets, for a run of a few minutes
# Environment:
#   ZENTOR_BENCH_SMALL_TARGETS   small targets per job (default 200, at most 200)
#   ZENTOR_BENCH_ZSTD_TARGETS    small targets that zstd runs on (default: all)
#   ZENTOR_BENCH_SMALL_WINDOWS   windows of the small targets (default "64 1000")
#   ZENTOR_BENCH_MIXED_TARGETS   mixed targets (default 1000, at most 1000)
#   ZENTOR_BENCH_MIXED_WINDOW    window of the mixed job (default 1000)
#   ZENTOR_BENCH_REPEAT          runs of each measurement, the least time kept
#                                (default 3; 1 with --quick)
#   ZENTOR_BENCH_QUICK=1         the same as --quick
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C

usage() { sed -n '8,20p' "$0" | sed 's/^# \{0,1\}//'; }

quick=${ZENTOR_BENCH_QUICK:-0}
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=1 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
  shift
done
if [ "$quick" = 1 ]; then
  small_count=${ZENTOR_BENCH_SMALL_TARGETS:-200}
  zstd_count=${ZENTOR_BENCH_ZSTD_TARGETS:-10}
  small_windows=${ZENTOR_BENCH_SMALL_WINDOWS:-1000}
  mixed_count=${ZENTOR_BENCH_MIXED_TARGETS:-100}
  repeat=${ZENTOR_BENCH_REPEAT:-1}
else
  small_count=${ZENTOR_BENCH_SMALL_TARGETS:-200}
  zstd_count=${ZENTOR_BENCH_ZSTD_TARGETS:-$small_count}
  small_windows=${ZENTOR_BENCH_SMALL_WINDOWS:-64 1000}
  mixed_count=${ZENTOR_BENCH_MIXED_TARGETS:-1000}
  repeat=${ZENTOR_BENCH_REPEAT:-3}
fi
mixed_window=${ZENTOR_BENCH_MIXED_WINDOW:-1000}
if [ "$small_count" -lt 2 ] || [ "$small_count" -gt 200 ] || [ "$zstd_count" -lt 1 ] ||
  [ "$zstd_count" -gt "$small_count" ] || [ "$mixed_count" -lt 1 ] ||
  [ "$mixed_count" -gt 1000 ] || [ "$repeat" -lt 1 ]; then
  echo "many_targets: 2 to 200 small targets, 1 to that many for zstd," \
    "1 to 1000 mixed targets and at least 1 run" >&2
  exit 2
fi

bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTOR_TESTS=OFF \
  -DZENTOR_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target zentor floor >/dev/null
bin=build-bench/bin

# Data: generated once per generator, kept for later runs.
data=build-bench/bench-data/many
stamp=$(cat bench/make_many.py bench/make_data.py | sha256sum | cut -d' ' -f1)
if [ "$(cat "$data/complete" 2>/dev/null)" != "$stamp" ]; then
  echo "Generating the many-targets data in $data" >&2
  rm -rf "$data"
  python3 bench/make_many.py "$data" >&2
  echo "$stamp" >"$data/complete"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure COMMAND...: runs the command REPEAT times; sets secs (the least wall
# time, from the shell's clock around each run), kib (the largest peak resident
# set of the process and the children it waited for, from /usr/bin/time) and
# status (the last run's exit status). Standard output is dropped.
measure() {
  local start end run_secs run
  secs=""
  kib=0
  for ((run = 0; run < repeat; run++)); do
    status=0
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || status=$?
    end=$EPOCHREALTIME
    if [ "$status" -ne 0 ]; then
      echo "FAILED ($status): $*" >&2
      cat "$work/err" >&2
    fi
    run_secs=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }')
    if [ -z "$secs" ] || awk -v a="$run_secs" -v b="$secs" 'BEGIN { exit !(a < b) }'; then
      secs=$run_secs
    fi
    kib=$(awk -v k="$kib" '{ if ($1 + 0 > k) k = $1 + 0 } END { print k }' "$work/time")
  done
}

# calc EXPRESSION [NAME=VALUE...]: awk arithmetic, "-" when a value is "-" or a
# division by zero would happen.
calc() {
  local expression=$1
  shift
  local args=() pair
  for pair in "$@"; do
    [ "${pair#*=}" = "-" ] && { echo "-"; return; }
    args+=(-v "$pair")
  done
  awk "${args[@]}" "BEGIN { printf \"%s\\n\", $expression }"
}

sec() { calc 'sprintf("%.2f", s)' "s=$1"; }
mib() { calc 'sprintf("%.0f", k / 1024)' "k=$1"; }
per_byte() { calc 'sprintf("%.1f", k * 1024 / b)' "k=$1" "b=$2"; }
ratio() { calc 'b == 0 ? "-" : sprintf("%.2f", a / b)' "a=$1" "b=$2"; }

# The rows of a report without the time column: File, Len, cc, cc_quick, nseg,
# max_seg, min_seg, med_seg, msg, one line per target.
report_rows() {
  awk -F'\t' 'NR > 9 { print $1, $2, $3, $4, $6, $7, $8, $9, $10 }' "$1" 2>/dev/null || true
}

mismatches=()

# zentor_run JOBS WINDOW SOURCE LIST REPORT: measures zentor on the targets of
# LIST and notes a failed run.
zentor_run() {
  measure "$bin/zentor" --jobs "$1" --window "$2" --output "$5" --targets-from "$4" "$3"
  if [ "$status" -ne 0 ]; then
    mismatches+=("zentor failed ($status) on $4 with --jobs $1, window $2")
  fi
}

# same_rows REPORT-A REPORT-B LABEL: "same", or "**MISMATCH**" noted.
same_rows() {
  if [ "$(report_rows "$1")" = "$(report_rows "$2")" ] && [ -n "$(report_rows "$1")" ]; then
    echo "same"
  else
    echo "**MISMATCH**"
  fi
}

# Small targets: the cost of each further 4 KiB target.
small_rows=()
declare -A further_of
for shape in random text; do
  for size in 1 16; do
    dir=$data/small/$shape-${size}MiB
    source=$dir/source.bin
    echo "== $shape, $size MiB source, $small_count targets of 4 KiB" >&2
    seq -f "$dir/s%03g.bin" 1 "$small_count" >"$work/all.list"
    head -n 1 "$work/all.list" >"$work/one.list"
    head -n "$zstd_count" "$work/all.list" >"$work/zstd.list"
    mapfile -t targets <"$work/all.list"
    bytes=$(($(stat -c %s "$source") + $(stat -c %s "${targets[0]}")))

    # One zstd process per target: each pays its start and reads the source.
    measure xargs -a "$work/zstd.list" -d '\n' -I{} \
      zstd -q -T1 --long=31 --patch-from="$source" -c {}
    zstd_ms=$(calc 'sprintf("%.2f", s * 1000 / c)' "s=$secs" "c=$zstd_count")
    zstd_kib=$kib

    for n in $small_windows; do
      echo "   window $n" >&2
      zentor_run 1 "$n" "$source" "$work/one.list" "$work/one.txt"
      one_secs=$secs
      zentor_run 1 "$n" "$source" "$work/all.list" "$work/all1.txt"
      all_secs=$secs
      all_kib=$kib
      zentor_run 2 "$n" "$source" "$work/all.list" "$work/all2.txt"
      two_secs=$secs
      rows=$(same_rows "$work/all1.txt" "$work/all2.txt")
      if [ "$rows" != "same" ]; then
        mismatches+=("$shape, $size MiB, window $n: the rows of --jobs 1 and --jobs 2 differ")
      elif [ "$(report_rows "$work/one.txt")" != "$(report_rows "$work/all1.txt" | sed -n 1p)" ]; then
        rows="**MISMATCH**"
        mismatches+=("$shape, $size MiB, window $n: the first row differs from the single target's")
      fi
      further=$(calc 'sprintf("%.2f", (a - b) * 1000 / (c - 1))' \
        "a=$all_secs" "b=$one_secs" "c=$small_count")
      further_of[$shape-$size-$n]=$further

      measure "$bin/floor" "$n" "$source" "${targets[0]}"
      floor_one=$secs
      measure "$bin/floor" "$n" "$source" "${targets[@]}"
      floor_ms=$(calc 'sprintf("%.3f", (a - b) * 1000 / (c - 1))' \
        "a=$secs" "b=$floor_one" "c=$small_count")

      against_small="-"
      [ "$size" = 16 ] && against_small=$(ratio "$further" "${further_of[$shape-1-$n]}")
      small_rows+=("| $shape | $size | $n | $(sec "$one_secs") | $(sec "$all_secs") | $further \
| $against_small | $zstd_ms | $(ratio "$further" "$zstd_ms") | $floor_ms \
| $(ratio "$further" "$floor_ms") | $(sec "$two_secs") | $(mib "$all_kib") \
| $(per_byte "$all_kib" "$bytes") | $(mib "$zstd_kib") | $rows |")
    done
  done
done

# Mixed targets: one job of many files of every size against a text source.
echo "== $mixed_count mixed targets, window $mixed_window" >&2
dir=$data/mixed
source=$dir/source.bin
seq -f "$dir/m%04g.bin" 1 "$mixed_count" >"$work/mixed.list"
xargs -a "$work/mixed.list" -d '\n' stat -c '%s %n' | sort -n >"$work/mixed.sizes"
mixed_bytes=$(awk '{ s += $1 } END { print s }' "$work/mixed.sizes")
largest=$(tail -n 1 "$work/mixed.sizes" | cut -d' ' -f2-)
bytes=$(($(stat -c %s "$source") + $(stat -c %s "$largest")))
zentor_run 1 "$mixed_window" "$source" "$work/mixed.list" "$work/mixed1.txt"
one_secs=$secs
one_kib=$kib
zentor_run 2 "$mixed_window" "$source" "$work/mixed.list" "$work/mixed2.txt"
two_secs=$secs
two_kib=$kib
rows=$(same_rows "$work/mixed1.txt" "$work/mixed2.txt")
[ "$rows" = "same" ] || mismatches+=("mixed targets: the rows of --jobs 1 and --jobs 2 differ")
measure parallel -j2 -a "$work/mixed.list" \
  zstd -q -T1 --long=31 --patch-from="$source" -c {} '>' /dev/null
parallel_secs=$secs
# GNU parallel's own peak hides its children's, so one zstd on the largest target.
measure zstd -q -T1 --long=31 --patch-from="$source" -c "$largest"
zstd_kib=$kib
mixed_row="| $mixed_count | $(calc 'sprintf("%.1f", b / 1e6)' "b=$mixed_bytes") \
| $mixed_window | $(sec "$one_secs") | $(mib "$one_kib") | $(per_byte "$one_kib" "$bytes") \
| $(sec "$two_secs") | $(mib "$two_kib") | $(per_byte "$two_kib" "$bytes") \
| $(ratio "$one_secs" "$two_secs") | $(sec "$parallel_secs") \
| $(ratio "$two_secs" "$parallel_secs") | $(mib "$zstd_kib") | $rows |"

{
  echo
  echo "### Many small targets"
  echo
  echo "$small_count targets of 4 KiB, slices of an edited copy of the source, $(nproc) cores;"
  echo "each time the least of $repeat runs, in wall seconds of the whole process."
  echo "Further target: (time of $small_count targets - time of 1 target) / $((small_count - 1)),"
  echo "with --jobs 1, in milliseconds; 16/1 MiB: that cost against the 1 MiB source's."
  echo "zstd: one process per target, so each pays its start and reads the source again"
  echo "(the time of $zstd_count such processes / $zstd_count). Floor: the floor program's further"
  echo "target, reckoned as zentor's. Memory: zentor's run of $small_count targets with --jobs 1,"
  echo "also per byte of source plus one target; zstd's largest process."
  echo "Rows: --jobs 1 against --jobs 2, and the single target's row against the first."
  echo
  echo "| data | source MiB | n | 1 target s | $small_count targets s | further ms | 16/1 MiB \
| zstd ms | further/zstd | floor ms | further/floor | $small_count targets --jobs 2 s \
| zentor MiB | bytes per input byte | zstd MiB | rows |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
  printf '%s\n' "${small_rows[@]}"
  echo
  echo "### Many mixed targets"
  echo
  echo "A 4 MiB text source against files of 4 KiB to 2 MiB: families of edited slices of the"
  echo "source, random bytes and unrelated text. zstd: one process per target through GNU"
  echo "parallel -j2. Memory: the peak of the zentor process, also per byte of source plus the"
  echo "largest target; for zstd, one process on the largest target (two run at once)."
  echo
  echo "| targets | MB | n | --jobs 1 s | MiB | bytes per input byte | --jobs 2 s | MiB \
| bytes per input byte | jobs 1/jobs 2 | zstd parallel -j2 s | jobs 2/zstd | zstd MiB | rows |"
  echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
  echo "$mixed_row"
} | tee build-bench/many-targets-results.md

if [ ${#mismatches[@]} -gt 0 ]; then
  echo >&2
  echo "!!!!!!!! MISMATCH: rows differ or a run failed !!!!!!!!" >&2
  printf '!!! %s\n' "${mismatches[@]}" >&2
  exit 1
fi
