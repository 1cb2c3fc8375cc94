#!/usr/bin/env bash
# Peak memory of whole zentor runs as the number of targets grows: one source
# of 8 MiB against 1 and against 50 targets of 8 MiB (changed copies and
# unrelated bytes), with one job and with one job per core; and a folder of
# 20,000 small files. Memory is the "Maximum resident set size" of
# /usr/bin/time -v, time its "Elapsed". Not a test: nothing here fails
# because a number is large.
# Usage: bench/targets_memory.sh   (ZENTOR=path uses that program instead of
# building build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${ZENTOR:-}" ]; then
  bash scripts/setup.sh
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTOR_TESTS=OFF >/dev/null
  cmake --build build-bench -j "$(nproc)" --target zentor
  ZENTOR=build-bench/bin/zentor
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mib=$((8 * 1024 * 1024))
head -c "$mib" /dev/urandom >"$data/source.bin"
mkdir -p "$data/one" "$data/fifty" "$data/small"
for i in $(seq -w 1 50); do
  if [ $((10#$i % 2)) -eq 0 ]; then
    cp "$data/source.bin" "$data/fifty/t$i.bin"
    printf 'changed %s' "$i" | dd of="$data/fifty/t$i.bin" bs=1 seek=$((10#$i * 100000)) \
      conv=notrunc status=none
  else
    head -c "$mib" /dev/urandom >"$data/fifty/t$i.bin"
  fi
done
cp "$data/fifty/t02.bin" "$data/one/t02.bin"
head -c 300 /dev/urandom >"$data/small-source.bin"
for i in $(seq 1 20000); do
  head -c 300 "$data/small-source.bin" >"$data/small/f$i.txt"
done

# measure LABEL ZENTOR-ARGUMENT...: one line of the table.
measure() {
  local label=$1
  shift
  /usr/bin/time -v -o "$data/time" "$ZENTOR" --output "$data/report.txt" "$@" >/dev/null
  local kib elapsed
  kib=$(sed -n 's/^\tMaximum resident set size (kbytes): //p' "$data/time")
  elapsed=$(sed -n 's/^\tElapsed (wall clock) time (h:mm:ss or m:ss): //p' "$data/time")
  printf '| %-44s | %9.1f | %8s |\n' "$label" "$(echo "$kib / 1024" | bc -l)" "$elapsed"
}
echo "| run | peak MiB | time |"
echo "|---|---:|---:|"
measure "8 MiB source, 1 target, --jobs 1" --jobs 1 "$data/source.bin" "$data/one"
measure "8 MiB source, 50 targets, --jobs 1" --jobs 1 "$data/source.bin" "$data/fifty"
measure "8 MiB source, 1 target, one job per core" "$data/source.bin" "$data/one"
measure "8 MiB source, 50 targets, one job per core" "$data/source.bin" "$data/fifty"
measure "300 B source, 20,000 files of 300 B, window 16" --window 16 "$data/small-source.bin" \
  "$data/small"
