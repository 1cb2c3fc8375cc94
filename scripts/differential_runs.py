#!/usr/bin/env python3
"""Whole runs of zentor checked against the textbook version.

For the given number of seconds: a random source, a folder of targets made
from it (copies, its pieces moved, repeated and edited, unrelated bytes of
the same alphabet, files of one window or shorter, an empty file), a random
window and quick filter; zentor compares the folder with --jobs 1 and with
--jobs 2, and the textbook version (bench/textbook.cpp, the slow plain
comparison) compares the source with each target on its own. Every row of
both reports must carry the textbook's numbers, or the row of a target that
is shorter than the window or that the quick filter ruled out, and the two
reports must hold the same rows. The first case that does not is kept in
the failure folder and ends the check with status 1.

Usage: differential_runs.py ZENTOR TEXTBOOK SECONDS FAILURE_FOLDER [SEED]
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

SHORT_MESSAGE = "File size is less than compare window size."


def make_bytes(rng, length, alphabet):
    """Random bytes over an alphabet: runs repeat where the alphabet is small."""
    return bytes(rng.choice(alphabet) for _ in range(length))


def mutate(rng, data, alphabet):
    """The data with a few bytes changed, inserted or deleted."""
    out = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        if not out:
            break
        pos = rng.randrange(len(out))
        action = rng.randrange(3)
        if action == 0:
            out[pos] = rng.choice(alphabet)
        elif action == 1:
            out.insert(pos, rng.choice(alphabet))
        else:
            del out[pos]
    return bytes(out)


def pieces(rng, source, window, count):
    """Pieces of the source, some longer than the window, in another order."""
    parts = []
    for _ in range(count):
        length = rng.randint(1, max(1, min(len(source), window * rng.randint(1, 6))))
        start = rng.randrange(0, len(source) - length + 1)
        parts.append(source[start:start + length])
    rng.shuffle(parts)
    return parts


def make_case(rng, folder):
    """Writes the source and the targets; gives (source path, window, quick filter)."""
    alphabet = rng.choice([b"ab", b"abcd", bytes(range(256)), b"abcdefghij \n"])
    window = rng.choice([16, 17, 32, 64, 100, 256])
    source = make_bytes(rng, rng.randint(window + 1, 6000), alphabet)
    source_path = os.path.join(folder, "source.bin")
    with open(source_path, "wb") as f:
        f.write(source)
    targets = os.path.join(folder, "targets")
    os.mkdir(targets)
    filler = lambda n: make_bytes(rng, n, alphabet)
    made = {
        "copy": source,
        "edited": mutate(rng, source, alphabet),
        "moved": b"".join(pieces(rng, source, window, 6)),
        "repeated": b"".join(p + filler(rng.randint(0, 40)) for p in pieces(rng, source, window, 4) * 2),
        "unrelated": filler(rng.randint(0, 4000)),
        "one-window": source[:window],
        "shorter": source[: rng.randint(0, window - 1)],
        "empty": b"",
        "doubled": source + source,
    }
    for i in range(rng.randint(0, 4)):
        made["extra%d" % i] = mutate(rng, b"".join(pieces(rng, source, window, 3)), alphabet)
    for name, data in made.items():
        with open(os.path.join(targets, name + ".bin"), "wb") as f:
            f.write(data)
    quick = rng.choice([0.0, 0.0, 0.25, 0.5, 0.9, 1.0])
    return source_path, targets, window, quick


def report_rows(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\n")
    return [line.split("\t") for line in lines[9:] if line]


def textbook_row(textbook, window, source, target):
    out = subprocess.run([textbook, str(window), source, target], capture_output=True, text=True,
                         check=True).stdout
    return out.strip().split("\t")


def check_row(row, expected, length, window, quick):
    """None when the row is what the textbook's numbers call for, else why not."""
    name, length_cell, cc, cc_quick = row[0], row[1], row[2], row[3]
    if length_cell != str(length):
        return "%s: length %s, not %d" % (name, length_cell, length)
    if length < window:
        if row[2:4] != ["0.0000", "0.0000"] or row[5:] != ["", "", "", "", SHORT_MESSAGE]:
            return "%s: shorter than the window, yet %s" % (name, row)
        return None
    if cc_quick != expected[1]:
        return "%s: cc_quick %s, textbook %s" % (name, cc_quick, expected[1])
    exact_quick = float(expected[1])
    if abs(exact_quick - quick) < 1e-4:
        return None  # on the threshold: the printed digits cannot tell the side
    if exact_quick < quick:
        if cc != "-1.0000" or row[5:] != ["", "", "", "", ""]:
            return "%s: filtered out by the quick filter, yet %s" % (name, row)
        return None
    if [cc] + row[5:9] != [expected[0]] + expected[2:6] or row[9] != "":
        return "%s: zentor %s, textbook %s" % (name, [cc] + row[5:], [expected[0]] + expected[2:])
    return None


def run_case(zentor, textbook, rng, folder):
    source, targets, window, quick = make_case(rng, folder)
    expected = {}
    for name in sorted(os.listdir(targets)):
        path = os.path.join(targets, name)
        length = os.path.getsize(path)
        expected[name] = (textbook_row(textbook, window, source, path) if length >= window else None,
                          length)
    reports = []
    for jobs in ("1", "2"):
        report = os.path.join(folder, "report-%s.txt" % jobs)
        result = subprocess.run([zentor, "--jobs", jobs, "--window", str(window), "--quick-filter",
                                 str(quick), "--output", report, source, targets],
                                capture_output=True, text=True)
        if result.returncode != 0:
            return "--jobs %s: exit status %d: %s" % (jobs, result.returncode, result.stderr)
        rows = report_rows(report)
        if sorted(row[0] for row in rows) != sorted(expected):
            return "--jobs %s: rows for %s" % (jobs, [row[0] for row in rows])
        for row in rows:
            problem = check_row(row, expected[row[0]][0], expected[row[0]][1], window, quick)
            if problem:
                return "--jobs %s, window %d, quick filter %s: %s" % (jobs, window, quick, problem)
        reports.append([row[:4] + row[5:] for row in rows])  # all but time(ms)
    if reports[0] != reports[1]:
        return "--jobs 1 and --jobs 2 give different rows"
    return None


def main():
    if len(sys.argv) not in (5, 6):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    zentor, textbook, seconds, failures = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
    seed = int(sys.argv[5]) if len(sys.argv) == 6 else random.SystemRandom().randrange(1 << 32)
    rng = random.Random(seed)
    deadline = time.monotonic() + seconds
    cases = 0
    while cases == 0 or time.monotonic() < deadline:
        folder = tempfile.mkdtemp(prefix="zentor-differential-")
        try:
            problem = run_case(zentor, textbook, rng, folder)
            cases += 1
            if problem:
                shutil.rmtree(failures, ignore_errors=True)
                shutil.copytree(folder, failures)
                print("case %d of seed %d: %s\nthe case is in %s" % (cases, seed, problem, failures),
                      file=sys.stderr)
                return 1
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    print("%d cases (seed %d), each with --jobs 1 and 2: every row as the textbook's" % (cases, seed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
