#!/usr/bin/env bash
# Splitting a list of targets into shards with GNU parallel: one zentor run on
# the whole list and two runs through "parallel --pipe", each on its part of
# the list read from standard input, must give the same rows (but for the time
# column) in the same order, for a list by lines and for a NUL-separated one.
# Usage: parallel_shards_test.sh ZENTOR. Exits 77 (skipped) without parallel.
set -euo pipefail
if ! command -v parallel >/dev/null; then
  echo "GNU parallel is not installed: skipped"
  exit 77
fi
zentor=$(realpath "$1")
tests=$(dirname "$(realpath "$0")")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# parallel asks once per user for a citation unless this file exists.
export HOME=$work
mkdir -p .parallel && touch .parallel/will-cite

source "$tests/seeded_text.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir corpus corpus/sub
text 1 65536 > source.txt
cp source.txt corpus/copy.txt
head -c 32768 source.txt > corpus/first-half.txt
tail -c 16384 source.txt > corpus/last-quarter.txt
text 2 40000 > corpus/unrelated.txt
head -c 30000 source.txt | tail -c 10000 > "corpus/middle with blanks.txt"
{ head -c 30000 source.txt; text 3 1000; tail -c 30000 source.txt; } > corpus/changed.txt
printf 'short' > corpus/short.txt
{ text 4 20000; head -c 20000 source.txt; } > corpus/sub/mixed.txt
: > corpus/empty.txt
# Ten targets, not in name order, one of them missing.
cat > list.txt <<'LIST'
corpus/unrelated.txt
corpus/copy.txt
corpus/sub/mixed.txt
corpus/middle with blanks.txt
corpus/short.txt
corpus/first-half.txt
corpus/missing.txt
corpus/changed.txt
corpus/empty.txt
corpus/last-quarter.txt
LIST
tr '\n' '\0' < list.txt > list0.txt

# The rows of a report (after its nine header lines) without the time column.
rows() { tail -n +10 "$1" | cut -f 1-4,6-; }

# SUFFIX ZENTOR-OPTION... : the whole run and the two shards, compared.
check() {
  local suffix=$1 list=$2
  shift 2
  # corpus/missing.txt cannot be compared: the run ends with status 4.
  local status=0
  "$zentor" --window 64 --targets-from "$list" --output "whole$suffix.txt" "$@" source.txt \
    > /dev/null || status=$?
  [ "$status" -eq 4 ] || fail "the whole run ended with status $status, not 4"
  [ "$(rows "whole$suffix.txt" | wc -l)" -eq 10 ] || fail "the whole run has not 10 rows"
  grep -q $'^corpus/copy.txt\t65536\t1.0000\t' "whole$suffix.txt" || fail "no copy row"

  status=0
  parallel --will-cite --pipe -N5 "${split[@]}" -q \
    "$zentor" --window 64 --targets-from - --output "shard$suffix.{#}.txt" "$@" source.txt \
    < "$list" > /dev/null || status=$?
  # parallel counts the runs that did not end with 0: the shard with the missing file.
  [ "$status" -eq 1 ] || fail "parallel ended with status $status, not 1"
  [ -f "shard$suffix.1.txt" ] && [ -f "shard$suffix.2.txt" ] && [ ! -e "shard$suffix.3.txt" ] ||
    fail "not two shards"
  for k in 1 2; do
    grep -qx $'NumberOfFilesToCompare\t5' "shard$suffix.$k.txt" || fail "shard $k has not 5 targets"
    diff <(head -n 6 "whole$suffix.txt") <(head -n 6 "shard$suffix.$k.txt") ||
      fail "shard $k has another header"
  done
  diff <(rows "whole$suffix.txt") <(rows "shard$suffix.1.txt"; rows "shard$suffix.2.txt") ||
    fail "the shards' rows differ from the whole run's"
}

split=()
check "" list.txt
split=(--recend '\0')
check "-null" list0.txt --null
echo "shards equal the whole run: by lines and NUL-separated"
