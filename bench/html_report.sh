#!/usr/bin/env bash
# Measures the HTML report of a large job: 1000 targets that share about 100
# runs each with a source of 2 MiB (about 100,000 runs in all). Prints the
# page's size, the time zentor takes with and without --html, and the time
# headless Chromium takes to open the page (the whole browser run, beside the
# same run on an empty page, and the page's own times from navigation until
# its first rows are drawn and until all are). Usage: bash
# bench/html_report.sh [TARGETS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
targets=${1:-1000}

bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTOR_BENCH=ON >/dev/null
cmake --build build-bench --target zentor >/dev/null
zentor=$root/build-bench/bin/zentor

work=$(mktemp -d "${TMPDIR:-/tmp}/zentor-html-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 - "$work" "$targets" <<'PYTHON'
import os, random, sys
work, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(20261217)
source = bytes(rng.getrandbits(8) for _ in range(2 << 20))
open(os.path.join(work, "source.bin"), "wb").write(source)
os.makedirs(os.path.join(work, "targets"))
for t in range(count):
    parts = []
    for _ in range(100):
        start = rng.randrange(len(source) - 4096)
        parts.append(source[start:start + rng.randrange(200, 4096)])
        parts.append(bytes(rng.getrandbits(8) for _ in range(rng.randrange(8, 64))))
    open(os.path.join(work, "targets", "t%04d.bin" % t), "wb").write(b"".join(parts))
PYTHON

seconds() { /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -1; }
plain=$(seconds "$zentor" --window 64 --output "$work/plain.txt" "$work/source.bin" "$work/targets")
with_html=$(seconds "$zentor" --window 64 --output "$work/report.txt" --html "$work/report.html" \
  --segments "$work/runs.txt" "$work/source.bin" "$work/targets")
runs=$(($(wc -l <"$work/runs.txt") - 1))

browse() {  # URL: a headless Chromium run with a fresh profile, printing the DOM
  rm -rf "$work/profile"
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" --window-size=1600,900 --virtual-time-budget=120000 \
    --dump-dom "$1" 2>/dev/null
}
elapsed() {  # COMMAND...: its wall seconds
  local start
  start=$(date +%s.%N)
  "$@" >/dev/null
  awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'
}
printf '<!DOCTYPE html><html><body></body></html>' >"$work/empty.html"
browse "file://$work/empty.html" >/dev/null  # the first start fills the caches
empty=$(elapsed browse "file://$work/empty.html")
page=$(elapsed browse "file://$work/report.html")
marks=$(browse "file://$work/report.html")
shown=$(grep -o 'data-shown-ms="[0-9]*"' <<<"$marks" | grep -o '[0-9]*')
drawn=$(grep -o 'data-drawn-ms="[0-9]*"' <<<"$marks" | grep -o '[0-9]*')

echo "targets: $targets, shared runs: $runs"
echo "HTML report: $(stat -c %s "$work/report.html") bytes"
echo "zentor: ${plain} s without --html, ${with_html} s with --html and --segments"
echo "chromium --dump-dom: ${page} s for the report, ${empty} s for an empty page"
echo "the page's own times from navigation on: ${shown} ms until the first rows are drawn" \
  "and the table sorts, ${drawn} ms until every row is drawn"
