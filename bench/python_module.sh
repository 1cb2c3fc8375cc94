#!/usr/bin/env bash
# The Python module against the command line on the same jobs: one 16 MiB
# pair (a file and an edited copy, bench/make_sized_pair.py) and 1000 small
# targets (4 KiB edited slices of a 1 MiB source), whole-process wall time
# and peak memory, the least of a few runs, and the time inside
# zentor.compare alone. The module runs on paths and on bytes objects read
# beforehand: a bytes object that were copied would add its size to the peak.
# Prints a Markdown table.
#
#   bash bench/python_module.sh [BUILD_FOLDER]   (default build/, configured
#                                                 with -DZENTOR_PYTHON=ON)
# Environment: ZENTOR_BENCH_REPEAT runs of each measurement (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
repeat=${ZENTOR_BENCH_REPEAT:-3}
python=/usr/bin/python3
zentor="$build/bin/zentor"
export PYTHONPATH="$build/python"
[ -x "$zentor" ] && [ -d "$build/python/zentor" ] || {
  echo "build $build with the module first (-DZENTOR_PYTHON=ON)" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$python" bench/make_sized_pair.py random 16 "$work/pair" >/dev/null
"$python" - "$work/many" <<'PY'
import os, random, sys
out = sys.argv[1]
os.makedirs(out + "/targets")
rng = random.Random(28)
source = rng.randbytes(1 << 20)
open(out + "/source.bin", "wb").write(source)
for i in range(1000):
    start = rng.randrange(len(source) - 4096)
    piece = bytearray(source[start:start + 4096])
    for _ in range(4):
        piece[rng.randrange(len(piece))] = rng.randrange(256)
    open(f"{out}/targets/t{i:04d}.bin", "wb").write(piece)
PY

# The module's run: MODE (paths or bytes), SOURCE, TARGETS, JOBS; prints the
# seconds inside zentor.compare.
cat >"$work/module_run.py" <<'PY'
import os, sys, time
import zentor
mode, source, targets, jobs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
if mode == "bytes":
    source = open(source, "rb").read()
    if os.path.isdir(targets):
        targets = [open(os.path.join(targets, n), "rb").read() for n in sorted(os.listdir(targets))]
    else:
        targets = [open(targets, "rb").read()]
start = time.perf_counter()
rows = zentor.compare(source, targets, window=1000, jobs=jobs)
print(f"{time.perf_counter() - start:.3f} {len(rows)}")
PY

# Runs a command REPEAT times; prints the least wall seconds, the largest peak
# (MiB) and the least inner seconds (the command's first output word, or -).
measure() {
  local best_wall="" best_peak=0 best_inner="-" i wall peak inner
  for ((i = 0; i < repeat; i++)); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>/dev/null
    read -r wall peak <"$work/time"
    inner=$(awk 'NR == 1 && $1 ~ /^[0-9.]+$/ { print $1 }' "$work/out")
    if [ -z "$best_wall" ] || awk "BEGIN { exit !($wall < $best_wall) }"; then best_wall=$wall; fi
    [ "$peak" -gt "$best_peak" ] && best_peak=$peak
    if [ -n "$inner" ] && { [ "$best_inner" = - ] || awk "BEGIN { exit !($inner < $best_inner) }"; }; then
      best_inner=$inner
    fi
  done
  echo "$best_wall $((best_peak / 1024)) $best_inner"
}

echo "| Job | Run | Jobs | Wall (s) | Peak (MiB) | Inside compare (s) | Wall / command line's |"
echo "|---|---|---:|---:|---:|---:|---:|"
row() {  # JOB RUN JOBS CLI_WALL RESULT
  local wall peak inner
  read -r wall peak inner <<<"$5"
  echo "| $1 | $2 | $3 | $wall | $peak | $inner | $(awk "BEGIN { printf \"%.3f\", $wall / $4 }") |"
}
for job in pair many; do
  if [ "$job" = pair ]; then
    name="16 MiB pair"; source="$work/pair/a.bin"; targets="$work/pair/b.bin"
  else
    name="1000 targets of 4 KiB"; source="$work/many/source.bin"; targets="$work/many/targets"
  fi
  for jobs in 1 2; do
    cli=$(measure "$zentor" -q --no-report -w 1000 -j "$jobs" "$source" "$targets")
    cli_wall=${cli%% *}
    row "$name" "zentor (command line)" "$jobs" "$cli_wall" "$cli"
    row "$name" "zentor.compare, paths" "$jobs" "$cli_wall" \
      "$(measure "$python" "$work/module_run.py" paths "$source" "$targets" "$jobs")"
    row "$name" "zentor.compare, bytes" "$jobs" "$cli_wall" \
      "$(measure "$python" "$work/module_run.py" bytes "$source" "$targets" "$jobs")"
  done
done
base=$(measure "$python" -c "import zentor")
echo
echo "Python with zentor imported, nothing compared: ${base%% *} s wall, $(echo "$base" | cut -d' ' -f2) MiB peak."
