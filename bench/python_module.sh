#!/usr/bin/env bash
# The Python module against the command line on the same jobs: one 16 MiB
# pair (a file and an edited copy, bench/make_sized_pair.py) and 1000 small
# targets (4 KiB edited slices of a 1 MiB source). Each round runs the
# command line, the module on paths and the module on bytes objects read
# beforehand, one after the other in a rotating order, so that a busy spell
# of a shared machine falls on all three alike; the table gives medians over
# the rounds and, per round, the module's time over the command line's in
# that round (median, least and largest):
#   - whole process: the module's wall time, Python's start and import
#     included, over the command line's;
#   - compare alone: the time inside zentor.compare over the command line's
#     whole run, which is what a script that already runs Python pays.
# The same two ratios in processor time (user and system, every thread) are
# steadier than wall time when other work shares the machine.
# Peak memory is the largest of the rounds: a bytes object that were copied
# would add its size to the bytes runs' peak. Prints a Markdown table.
#
#   bash bench/python_module.sh [BUILD_FOLDER]   (default build/, configured
#                                                 with -DZENTOR_PYTHON=ON)
# Environment: ZENTOR_BENCH_REPEAT rounds (default 7), ZENTOR_BENCH_JOBS the
# job counts to run (default "1 2").
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
[ -x "$build/bin/zentor" ] && [ -d "$build/python/zentor" ] || {
  echo "build $build with the module first (-DZENTOR_PYTHON=ON)" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 bench/make_sized_pair.py random 16 "$work/pair" >/dev/null
# The package's bytecode, as an installation compiles it: without it every
# start compiles the package (where PYTHONDONTWRITEBYTECODE is set).
/usr/bin/python3 -m compileall -q "$build/python/zentor"
exec /usr/bin/python3 - "$build" "$work" "${ZENTOR_BENCH_REPEAT:-7}" "${ZENTOR_BENCH_JOBS:-1 2}" <<'PY'
import os, random, statistics, subprocess, sys, time

build, work, rounds, job_counts = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].split()
python, zentor = "/usr/bin/python3", os.path.join(build, "bin", "zentor")
env = dict(os.environ, PYTHONPATH=os.path.join(build, "python"))

many = os.path.join(work, "many")
os.makedirs(os.path.join(many, "targets"))
rng = random.Random(28)
source = rng.randbytes(1 << 20)
open(os.path.join(many, "source.bin"), "wb").write(source)
for i in range(1000):
    start = rng.randrange(len(source) - 4096)
    piece = bytearray(source[start:start + 4096])
    for _ in range(4):
        piece[rng.randrange(len(piece))] = rng.randrange(256)
    open(os.path.join(many, "targets", f"t{i:04d}.bin"), "wb").write(piece)

# The module's run: MODE (paths or bytes), SOURCE, TARGETS, JOBS; prints the
# wall and processor seconds inside zentor.compare and the number of rows.
module_run = os.path.join(work, "module_run.py")
open(module_run, "w").write('''import os, sys, time
import zentor
mode, source, targets, jobs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
if mode == "bytes":
    source = open(source, "rb").read()
    if os.path.isdir(targets):
        targets = [open(os.path.join(targets, n), "rb").read() for n in sorted(os.listdir(targets))]
    else:
        targets = [open(targets, "rb").read()]
start, cpu = time.perf_counter(), time.process_time()
rows = zentor.compare(source, targets, window=1000, jobs=jobs)
print(f"{time.perf_counter() - start:.4f} {time.process_time() - cpu:.4f} {len(rows)}")
''')


def measure(command):
    """(wall seconds, peak MiB, wall seconds inside compare or None, processor
    seconds, processor seconds inside compare or None) of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = child.stdout.read()
    _pid, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode not in (0, 4):
        sys.exit(f"{command} exited {child.returncode}")
    words = out.split()
    inner = [float(words[0]), float(words[1])] if len(words) == 3 else [None, None]
    return wall, usage.ru_maxrss / 1024, inner[0], usage.ru_utime + usage.ru_stime, inner[1]


def spread(values):
    return f"{statistics.median(values):.3f} ({min(values):.3f}–{max(values):.3f})"


print("| Job | Run | Jobs | Wall (s) | Peak (MiB) | Inside compare (s) "
      "| Whole process / command line | Compare alone / command line "
      "| CPU: whole / command line | CPU: compare alone / command line |")
print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
jobs_list = [("16 MiB pair", os.path.join(work, "pair", "a.bin"), os.path.join(work, "pair", "b.bin")),
             ("1000 targets of 4 KiB", os.path.join(many, "source.bin"),
              os.path.join(many, "targets"))]
for name, src, targets in jobs_list:
    for jobs in job_counts:
        runs = {
            "zentor (command line)": [zentor, "-q", "--no-report", "-w", "1000", "-j", jobs, src,
                                      targets],
            "zentor.compare, paths": [python, module_run, "paths", src, targets, jobs],
            "zentor.compare, bytes": [python, module_run, "bytes", src, targets, jobs],
        }
        kinds = list(runs)
        seen = {kind: [] for kind in kinds}
        for r in range(rounds):
            for k in range(len(kinds)):
                kind = kinds[(r + k) % len(kinds)]
                seen[kind].append(measure(runs[kind]))
        cli = seen[kinds[0]]
        for kind in kinds:
            runs_seen = seen[kind]
            walls = [run[0] for run in runs_seen]
            peak = max(run[1] for run in runs_seen)

            def ratio(field, of=0):
                if runs_seen[0][field] is None:
                    return "-"
                return spread([run[field] / base[of] for run, base in zip(runs_seen, cli)])

            inner = (f"{statistics.median(run[2] for run in runs_seen):.3f}"
                     if runs_seen[0][2] is not None else "-")
            print(f"| {name} | {kind} | {jobs} | {statistics.median(walls):.3f} | {peak:.0f} "
                  f"| {inner} | {ratio(0)} | {ratio(2)} | {ratio(3, 3)} | {ratio(4, 3)} |",
                  flush=True)

base = [measure([python, "-c", "import zentor"]) for _ in range(rounds)]
bare = [measure([python, "-c", "pass"]) for _ in range(rounds)]
print()
print(f"Python with zentor imported, nothing compared: "
      f"{statistics.median(run[0] for run in base):.3f} s wall (Python alone "
      f"{statistics.median(run[0] for run in bare):.3f} s), "
      f"{max(run[1] for run in base):.0f} MiB peak; medians of {rounds} rounds.")
PY
