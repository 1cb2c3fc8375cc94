#!/usr/bin/env bash
# Every file against every other, on three folders, beside the
# fuzzy-hash tool ssdeep (`ssdeep -r -p`, Debian's package, installed here
# when missing): wall time, peak memory, pairs found, and how many of
# ssdeep's pairs zentor also lists, with the shares it gives them. Prints a
# Markdown table.
#
#   bash bench/all_pairs.sh
#
# The folders: the 1000 files of bench/make_pairs.py (4 KiB to 2 MiB, about
# 322 MB, families of edited slices of one text, random bytes, unrelated
# text), and copies of the first 1000 regular files under /usr/lib in path
# order, and copies of the first 2073 Python files under /usr/lib (about
# 28 MB). zentor runs with --all-pairs --jobs 2 at each window.
# Environment:
#   ZENTOR_BENCH_WINDOWS   windows of zentor (default "64 1000")
#   ZENTOR_BENCH_REPEAT    runs of each measurement, the least time kept
#                          (default 1)
#   ZENTOR_BENCH_BEFORE    a zentor binary of an earlier build, run just
#                          before this build at each window (rows "before");
#                          the two pairs files are compared byte for byte
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C

windows=${ZENTOR_BENCH_WINDOWS:-64 1000}
repeat=${ZENTOR_BENCH_REPEAT:-1}
case $* in
  "") ;;
  *) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac

bash scripts/setup.sh
if ! command -v ssdeep >/dev/null; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq ssdeep >/dev/null
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTOR_TESTS=OFF \
  -DZENTOR_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target zentor >/dev/null
zentor=$PWD/build-bench/bin/zentor

# Data: generated once per generator, kept for later runs.
data=$PWD/build-bench/bench-data/pairs
stamp=$(cat bench/make_pairs.py bench/make_many.py bench/make_data.py | sha256sum | cut -d' ' -f1)
if [ "$(cat "$data/complete" 2>/dev/null)" != "$stamp" ]; then
  echo "Generating the all-pairs data in $data" >&2
  rm -rf "$data"
  python3 bench/make_pairs.py "$data" >&2
  echo "$stamp" >"$data/complete"
fi
usrlib=$PWD/build-bench/bench-data/usrlib
rm -rf "$usrlib"
mkdir -p "$usrlib"
n=0
while IFS= read -r path; do
  n=$((n + 1))
  cp "$path" "$usrlib/$(printf 'u%04d' "$n")"
done < <(find /usr/lib -type f 2>/dev/null | sort | head -n 1000)
python=$PWD/build-bench/bench-data/python
rm -rf "$python"
mkdir -p "$python"
n=0
while IFS= read -r path; do
  n=$((n + 1))
  cp "$path" "$python/$(printf 'p%04d.py' "$n")"
done < <(find /usr/lib/python3* -name '*.py' -type f 2>/dev/null | sort | head -n 2073)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure COMMAND...: runs the command REPEAT times; sets secs (the least wall
# time), kib (the largest peak resident set, from /usr/bin/time) and status
# (the last run's exit status). Standard output goes to $work/out.
measure() {
  local start end run_secs run
  secs=""
  kib=0
  for ((run = 0; run < repeat; run++)); do
    status=0
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/time" "$@" >"$work/out" 2>"$work/err" || status=$?
    end=$EPOCHREALTIME
    if [ "$status" -ne 0 ]; then
      echo "FAILED ($status): $*" >&2
      tail -5 "$work/err" >&2
    fi
    run_secs=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }')
    if [ -z "$secs" ] || awk -v a="$run_secs" -v b="$secs" 'BEGIN { exit !(a < b) }'; then
      secs=$run_secs
    fi
    kib=$(awk -v k="$kib" '{ if ($1 + 0 > k) k = $1 + 0 } END { print k }' "$work/time")
  done
}

# pairs_of_ssdeep FOLDER < OUTPUT: each pair of `ssdeep -r -p FOLDER` once,
# as "name<TAB>name" in name order, the folder's path left out.
pairs_of_ssdeep() {
  awk -v prefix="$1/" '
    / matches / {
      split($0, half, " matches ")
      a = substr(half[1], length(prefix) + 1)
      b = half[2]; sub(/ \([0-9]+\)$/, "", b); b = substr(b, length(prefix) + 1)
      print (a < b) ? a "\t" b : b "\t" a
    }' | sort -u
}

# compare_pairs SSDEEP-PAIRS ZENTOR-PAIRS-FILE: "found of all", then the
# least and the median of the larger share zentor gives the pairs it found.
compare_pairs() {
  python3 - "$1" "$2" <<'PYTHON'
import sys
wanted = [tuple(line.rstrip("\n").split("\t")) for line in open(sys.argv[1])]
shares = {}
with open(sys.argv[2]) as f:
    # Seven lines record the run, the eighth names the columns.
    for _ in range(8):
        next(f)
    for line in f:
        a, b, a_in_b, b_in_a = line.rstrip("\n").split("\t")[:4]
        shares[tuple(sorted((a, b)))] = max(float(a_in_b), float(b_in_a))
found = sorted(shares[p] for p in wanted if p in shares)
if found:
    print("%d of %d | %.3f | %.3f" % (len(found), len(wanted), found[0], found[len(found) // 2]))
else:
    print("0 of %d | - | -" % len(wanted))
PYTHON
}

start_load=$(cut -d' ' -f1-3 /proc/loadavg)
rows=()
notes=()
for name in pairs usrlib python; do
  case $name in
    pairs) folder=$data/mixed; label="generated families" ;;
    usrlib) folder=$usrlib; label="/usr/lib, first 1000" ;;
    *) folder=$python; label="Python files, first $(ls "$python" | wc -l) under /usr/lib" ;;
  esac
  bytes=$(du -sb "$folder" | cut -f1)
  mb=$(awk -v b="$bytes" 'BEGIN { printf "%.0f", b / 1e6 }')
  echo "== $label: $(ls "$folder" | wc -l) files, $mb MB" >&2
  measure ssdeep -r -p "$folder"
  pairs_of_ssdeep "$folder" <"$work/out" >"$work/ssdeep.pairs"
  ss_secs=$secs
  per_byte=$(awk -v k="$kib" -v b="$bytes" 'BEGIN { printf "%.3f", k * 1024 / b }')
  rows+=("| $label | $mb | ssdeep -r -p | - | $secs | $((kib / 1024)) | $per_byte \
| $(wc -l <"$work/ssdeep.pairs") | - | - | - | - |")
  for w in $windows; do
    if [ -n "${ZENTOR_BENCH_BEFORE:-}" ]; then
      echo "   zentor before, window $w" >&2
      measure "$ZENTOR_BENCH_BEFORE" --all-pairs --jobs 2 --window "$w" --output "$work/before.txt" \
        "$folder"
      per_byte=$(awk -v k="$kib" -v b="$bytes" 'BEGIN { printf "%.2f", k * 1024 / b }')
      against=$(awk -v a="$secs" -v b="$ss_secs" 'BEGIN { printf "%.2f", a / b }')
      rows+=("| $label | $mb | zentor before | $w | $secs | $((kib / 1024)) | $per_byte \
| $(($(wc -l <"$work/before.txt") - 1)) | - | - | - | $against |")
    fi
    echo "   zentor, window $w" >&2
    measure "$zentor" --all-pairs --jobs 2 --window "$w" --output "$work/zentor.txt" "$folder"
    per_byte=$(awk -v k="$kib" -v b="$bytes" 'BEGIN { printf "%.2f", k * 1024 / b }')
    against=$(awk -v a="$secs" -v b="$ss_secs" 'BEGIN { printf "%.2f", a / b }')
    rows+=("| $label | $mb | zentor --all-pairs | $w | $secs | $((kib / 1024)) | $per_byte \
| $(($(wc -l <"$work/zentor.txt") - 1)) | $(compare_pairs "$work/ssdeep.pairs" "$work/zentor.txt") \
| $against |")
    if [ -n "${ZENTOR_BENCH_BEFORE:-}" ]; then
      if cmp -s "$work/before.txt" "$work/zentor.txt"; then same="byte for byte the same"; else
        same="DIFFERENT"; fi
      notes+=("$label, window $w: the pairs files of both builds are $same.")
    fi
  done
done

load=$(cut -d' ' -f1-3 /proc/loadavg)
echo
echo "$(nproc) cores; load average (1, 5, 15 minutes) $start_load at the start," \
  "$load at the end."
echo
echo "| Folder | MB | Program | Window | Wall (s) | Peak (MiB) | Peak per input byte \
| Pairs | ssdeep's pairs listed | Least share of them | Median share of them | Time / ssdeep's |"
echo "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
printf '%s\n' "${rows[@]}"
if [ "${#notes[@]}" -gt 0 ]; then
  echo
  printf '%s\n' "${notes[@]}"
fi
