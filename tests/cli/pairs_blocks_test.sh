#!/usr/bin/env bash
# The recipe of docs/all_pairs_at_scale.md as written: a collection split
# into k = 3 blocks, the k (k + 1) / 2 runs (each block alone, each two
# blocks with --against) sent by GNU parallel over SSH to two "hosts" (both
# this machine, tests/cli/ssh_hosts.sh) and to this one, and the doc's merge
# of their pairs files gives the pairs and shares of one --all-pairs run
# over the whole collection, in its order. The recipe and the merge are read
# from the doc, with the paths moved into a scratch folder.
# Usage: pairs_blocks_test.sh ZENTOR DOC. Exits 77 (skipped) without
# parallel, ssh or sshd, or when sshd cannot be started here.
set -euo pipefail
zentor=$(realpath "$1")
doc=$(realpath "$2")
tests=$(dirname "$(realpath "$0")")
source "$tests/ssh_hosts.sh"
recipe=$(doc_block "--against block")
merge=$(doc_block "> pairs.txt")
[ -n "$recipe" ] || fail "no recipe of blocks in the doc"
[ -n "$merge" ] || fail "no merge of the blocks' pairs in the doc"
grep -q -- "-S :,host1,host2" <<<"$recipe" || fail "the recipe does not name the hosts"
grep -qx "k=3" <<<"$recipe" || fail "the recipe does not split into 3 blocks"

# A collection whose related files fall into one block and across blocks:
# copies and slices of one text, two files with the same bytes, two short
# files with the same bytes (a pair whatever the window), a name with
# blanks, files below a folder and unrelated ones.
source "$tests/seeded_text.sh"
corpus=$work/data/corpus
pairs=$work/shared/pairs
mkdir -p "$corpus/sub" "$pairs"
text 1 20000 > "$corpus/a-base.txt"
cp "$corpus/a-base.txt" "$corpus/z-copy.txt"
head -c 9000 "$corpus/a-base.txt" > "$corpus/m-first.txt"
{ text 2 3000; tail -c 7000 "$corpus/a-base.txt"; } > "$corpus/sub/tail and more.txt"
{ head -c 5000 "$corpus/a-base.txt"; text 3 500; head -c 12000 "$corpus/a-base.txt" | tail -c 4000; } > "$corpus/g-mixed.txt"
printf 'tiny' > "$corpus/b-tiny.txt"
printf 'tiny' > "$corpus/sub/y-tiny.txt"
printf 'alone' > "$corpus/c-short.txt"
text 4 8000 > "$corpus/q-other.txt"
{ head -c 3000 "$corpus/q-other.txt"; text 5 2000; } > "$corpus/sub/r-other-part.txt"
for n in 6 7 8; do text "$n" 3000 > "$corpus/sub/u-$n.txt"; done

if ! start_ssh_hosts; then
  echo "sshd cannot be started here: skipped"
  exit 77
fi
[ "$(ssh -F "$work/ssh/config" host2 'command -v zentor')" = "$zentor" ] ||
  fail "zentor is not on host2's PATH"

# The recipe as the doc writes it, over these hosts; parallel's own
# settings (how it reaches a host, its job log) come from its environment.
recipe=${recipe//\/data\/corpus/$corpus}
recipe=${recipe//\/shared\/pairs/$pairs}
merge=${merge//\/shared\/pairs/$pairs}
export PARALLEL_SSH="ssh -F $work/ssh/config"
export PARALLEL="--joblog $work/joblog"
PATH=$(dirname "$zentor"):$PATH bash -c "$recipe" || fail "the recipe ended with status $?"
runs=$(ls "$pairs" | grep -c -- '-.*\.txt$' || true)
[ "$runs" -eq 6 ] || fail "$runs runs, not 6: $(ls "$pairs")"
hosts=$(tail -n +2 "$work/joblog" | cut -f 2 | sort -u | tr '\n' ' ')
[ "$hosts" = ": host1 host2 " ] || fail "the runs ran on '$hosts', not on this machine, host1 and host2"
for block in 00 01 02; do
  [ "$(wc -l < "$pairs/block.$block")" -ge 2 ] || fail "block $block holds fewer than two files"
done
# A run of two blocks lists no pair inside either.
for run in 00-01 00-02 01-02; do
  a=${run%-*} b=${run#*-}
  tail -n +9 "$pairs/$run.txt" | while IFS=$'\t' read -r file_a file_b _; do
    grep -qxF -- "$file_a" "$pairs/block.$a" && grep -qxF -- "$file_b" "$pairs/block.$b" ||
      fail "$run lists $file_a / $file_b, not a pair across blocks $a and $b"
  done
  grep -q $'^Against\tblock.'"$b"'$' "$pairs/$run.txt" || fail "$run does not record --against"
done

across=$(tail -q -n +9 "$pairs/00-01.txt" "$pairs/00-02.txt" "$pairs/01-02.txt" | wc -l)
[ "$across" -ge 3 ] || fail "only $across pairs across blocks: the split tests too little"

# The merge, and one run over the whole collection.
(bash -c "$merge") || fail "the merge ended with status $?"
"$zentor" --all-pairs --window 64 --quiet --targets-from "$pairs/files.txt" --output "$work/one.txt"
listed=$(($(wc -l < "$work/one.txt") - 8))
[ "$listed" -ge 8 ] || fail "one run lists $listed pairs: the collection relates too few files"
diff <(tail -n +9 "$work/one.txt") <(tail -n +9 "$pairs/pairs.txt") ||
  fail "the merged pairs differ from one run's"
[ "$(head -n 8 "$pairs/pairs.txt" | tail -n 1 | cut -f 1)" = file_a ] ||
  fail "the merged file does not keep a header"
echo "the doc's 6 runs of 3 blocks ran on :, host1 and host2 ($across pairs across blocks); merged, they equal one run's $listed pairs"
