#!/usr/bin/env bash
# The recipe of docs/index_at_scale.md as written: a collection split into
# two shares, each indexed on its own "host" (both this machine,
# tests/cli/ssh_hosts.sh) over SSH, then one source asked of both hosts at
# once with GNU parallel; the merged rows of the files that share equal
# those of one run over the whole collection. The recipe is read from the
# doc, with the paths moved into a scratch folder.
# Usage: index_shards_test.sh ZENTOR DOC. Exits 77 (skipped) without
# parallel, ssh or sshd, or when sshd cannot be started here.
set -euo pipefail
zentor=$(realpath "$1")
doc=$(realpath "$2")
tests=$(dirname "$(realpath "$0")")
source "$tests/ssh_hosts.sh"
build=$(doc_block "--build-index")
query=$(doc_block "--index /data/index")
[ -n "$build" ] || fail "no indexing recipe in the doc"
[ -n "$query" ] || fail "no query recipe in the doc"

# A collection whose related files fall into both shares: copies, slices and
# mixtures of one text, a name with blanks, files below a folder, a file that
# holds exactly one window of the source, and unrelated ones.
source "$tests/seeded_text.sh"
corpus=$work/data/corpus
index=$work/data/index
mkdir -p "$corpus/sub" "$index"
text 1 20000 > "$work/draft.txt"
cp "$work/draft.txt" "$corpus/a-copy.txt"
head -c 9000 "$work/draft.txt" > "$corpus/b-first.txt"
{ text 2 3000; tail -c 7000 "$work/draft.txt"; } > "$corpus/sub/tail and more.txt"
{ text 3 500; head -c 12064 "$work/draft.txt" | tail -c 64; text 4 500; } > "$corpus/sub/one-window.txt"
{ head -c 5000 "$work/draft.txt"; text 5 500; head -c 16000 "$work/draft.txt" | tail -c 3000; } \
  > "$corpus/x-mixed.txt"
for n in 6 7 8 9; do text "$n" 3000 > "$corpus/u-$n.txt"; done
text 10 3000 > "$corpus/sub/z-other.txt"

if ! start_ssh_hosts; then
  echo "sshd cannot be started here: skipped"
  exit 77
fi

# The recipe as the doc writes it, over these hosts.
ssh_cmd="ssh -F $work/ssh/config"
for name in build query; do
  step=${!name}
  step=${step//\/data\//$work/data/}
  step=${step//draft.txt/$work/draft.txt}
  step=${step//ssh \{/$ssh_cmd \{}
  printf -v "$name" '%s' "$step"
done
(cd "$index" && PATH=$(dirname "$zentor"):$PATH bash -c "$build") || fail "the indexing ended with status $?"
for host in host1 host2; do
  [ -s "$index/$host.zidx" ] || fail "no index for $host"
done
(cd "$work" && PATH=$(dirname "$zentor"):$PATH bash -c "$query") || fail "the query ended with status $?"

# The rows of the files that share, without the run's time, from the merged
# rows and from one run over the whole collection.
sharing() {
  grep -v '"src_shared":0,' | sed 's/"time_ms":[0-9]*,//'
}
merged=$(sharing < "$work/rows.jsonl")
one=$("$zentor" --window 64 --quiet --no-report --json --targets-from "$index/files.txt" "$work/draft.txt" |
  sharing)
[ "$(grep -c . <<<"$one")" -ge 5 ] || fail "one run finds too few files that share: $one"
diff <(echo "$one") <(echo "$merged") || fail "the merged rows differ from one run's"
grep -q 'one-window.txt' <<<"$merged" || fail "the file holding exactly one window is not found"
echo "both hosts indexed their shares; the query's merged rows equal one run's $(grep -c . <<<"$one") rows"
