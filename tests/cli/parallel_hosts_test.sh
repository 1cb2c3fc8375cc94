#!/usr/bin/env bash
# The README's sharding recipe as written, across machines: GNU parallel sends
# the shards over SSH to two "hosts" (both this machine, reached through an
# sshd that the test starts on 127.0.0.1 with a throwaway key) and to this
# one, and the README's join of the shards' reports gives the rows of one run
# on the whole corpus. The recipe and the join are read from README.md, with
# the paths moved into a scratch folder and shards of 3 paths, not 10000.
# Usage: parallel_hosts_test.sh ZENTOR README. Exits 77 (skipped) without
# parallel, ssh or sshd, or when sshd cannot be started here.
set -euo pipefail
zentor=$(realpath "$1")
doc=$(realpath "$2")
tests=$(dirname "$(realpath "$0")")
source "$tests/ssh_hosts.sh"
recipe=$(doc_block "parallel --pipe")
join=$(doc_block "head -n 9 report.1.txt")
[ -n "$recipe" ] || fail "no sharding recipe in the README"
[ -n "$join" ] || fail "no join of the shards in the README"

# The corpus, the source and the report folder, where the recipe expects them.
source "$tests/seeded_text.sh"
data=$work/data
reports=$work/shared/reports
mkdir -p "$data/corpus/sub" "$reports"
text 1 65536 > "$data/source.txt"
cp "$data/source.txt" "$data/corpus/copy.txt"
head -c 32768 "$data/source.txt" > "$data/corpus/first-half.txt"
tail -c 16384 "$data/source.txt" > "$data/corpus/last-quarter.txt"
text 2 40000 > "$data/corpus/unrelated.txt"
head -c 30000 "$data/source.txt" | tail -c 10000 > "$data/corpus/middle with blanks.txt"
{ head -c 30000 "$data/source.txt"; text 3 1000; tail -c 30000 "$data/source.txt"; } > "$data/corpus/changed.txt"
printf 'short' > "$data/corpus/short.txt"
{ text 4 20000; head -c 20000 "$data/source.txt"; } > "$data/corpus/sub/mixed.txt"
for k in 5 6 7 8; do text "$k" 5000 > "$data/corpus/sub/other-$k.txt"; done

# The two hosts: host1 and host2, both this machine (tests/cli/ssh_hosts.sh).
if ! start_ssh_hosts; then
  echo "sshd cannot be started here: skipped"
  exit 77
fi
[ "$(ssh -F ssh/config host2 'command -v zentor')" = "$zentor" ] || fail "zentor is not on host2's PATH"

# The recipe as the README writes it, over these hosts; parallel's own
# settings (how it reaches a host, its job log) come from its environment.
recipe=${recipe//\/data\/corpus/$data/corpus}
recipe=${recipe//\/data\/source.txt/$data/source.txt}
recipe=${recipe//\/shared\/reports/$reports}
recipe=${recipe//-N 10000/-N 3}
join=${join//\/shared\/reports/$reports}
grep -q -- "-S :,host1,host2" <<<"$recipe" || fail "the recipe does not name the hosts"
export PARALLEL_SSH="ssh -F $work/ssh/config"
export PARALLEL="--joblog $work/joblog"
PATH=$(dirname "$zentor"):$PATH bash -c "$recipe" || fail "the recipe ended with status $?"
shards=$(ls "$reports" | wc -l)
[ "$shards" -eq 4 ] || fail "$shards shards, not 4"
hosts=$(tail -n +2 "$work/joblog" | cut -f 2 | sort -u | tr '\n' ' ')
[ "$hosts" = ": host1 host2 " ] || fail "the shards ran on '$hosts', not on this machine, host1 and host2"

# The join, and one run on the whole corpus in the same order.
(bash -c "$join") || fail "the join ended with status $?"
find "$data/corpus" -type f | "$zentor" --targets-from - --output "$work/one.txt" "$data/source.txt" >/dev/null
without_time() { cut -f 1-4,6- "$1"; }
diff <(without_time "$work/one.txt") <(without_time "$reports/report.txt") ||
  fail "the joined report differs from one run's"
grep -qx $'NumberOfFilesToCompare\t12' "$reports/report.txt" || fail "the joined count is not 12"
echo "the README's recipe ran its shards on :, host1 and host2; joined, they equal one run"
