"""Stops through the progress callback and through SIGINT, and the GIL let go
while a comparison runs."""
import json
import os
import signal
import subprocess
import sys
import threading

import pytest

import zentor
from conftest import WINDOW, blob

TIMEOUT = 120


@pytest.fixture(scope="module")
def many(tmp_path_factory):
    """Forty distinct target files and their bytes."""
    folder = tmp_path_factory.mktemp("many")
    source = blob(10, 50000)
    targets = [source[i * 1000:i * 1000 + 20000] + blob(100 + i, 4000) for i in range(40)]
    for i, target in enumerate(targets):
        (folder / f"t{i:02d}.bin").write_bytes(target)
    return {"source": source, "targets": targets, "folder": folder}


# (run, the call with a progress callback, how many rows the stop at step 2 leaves)
STOPPED_RUNS = [
    ("bytes", lambda m, p: zentor.compare(m["source"], m["targets"], window=WINDOW, progress=p)),
    ("bytes, two jobs", lambda m, p: zentor.compare(m["source"], m["targets"], window=WINDOW,
                                                    jobs=2, progress=p)),
    ("files", lambda m, p: zentor.compare(m["source"], m["folder"], window=WINDOW, progress=p)),
    ("files, two jobs", lambda m, p: zentor.compare(m["source"], m["folder"], window=WINDOW,
                                                    jobs=3, progress=p)),
]


@pytest.mark.parametrize("run", STOPPED_RUNS, ids=[run[0] for run in STOPPED_RUNS])
def test_progress_false_stops_after_that_step(many, run):
    calls = []

    def progress(done, total):
        calls.append((done, total))
        return done < 2

    rows = run[1](many, progress)
    assert len(rows) == 2 and all(row.status == "compared" for row in rows)
    assert calls[-1] == (2, 40)
    assert [done for done, _ in calls] == sorted({done for done, _ in calls})


def test_progress_runs_to_the_end_and_sees_every_step(many):
    seen = []
    rows = zentor.compare(many["source"], many["targets"], window=WINDOW,
                          progress=lambda d, t: seen.append(d))
    assert len(rows) == 40 and seen == list(range(41))


def test_all_pairs_stop_through_progress(many):
    totals = set()

    def progress(done, total):
        totals.add(total)
        return done < 3

    pairs = zentor.all_pairs(many["folder"], window=WINDOW, progress=progress)
    assert pairs.stopped and totals == {80}
    assert not zentor.all_pairs(many["folder"], window=WINDOW).stopped


def test_callback_exception_stops_and_is_raised(many):
    def progress(done, total):
        if done == 1:
            raise LookupError("from the callback")

    with pytest.raises(LookupError, match="from the callback"):
        zentor.compare(many["source"], many["targets"], window=WINDOW, progress=progress)


# The child compares until SIGINT: it says "running" from its first progress
# call, and on KeyboardInterrupt prints what it saw as JSON.
CHILD = r"""
import json, os, sys
import zentor
kind = sys.argv[1]
def threads():
    return len(os.listdir("/proc/self/task"))
before = threads()
said = []
def progress(done, total):
    if not said:
        said.append(1)
        print("running", flush=True)
if kind == "bytes":
    source = os.urandom(1 << 20)
    call = lambda: zentor.compare(source, [source] * 100000, window=64, jobs=2, progress=progress)
elif kind == "file":
    call = lambda: zentor.compare(sys.argv[2], [sys.argv[2]], window=1000, progress=progress)
else:
    call = lambda: zentor.all_pairs([sys.argv[2], sys.argv[2] + ".b"], window=1000, progress=progress)
try:
    call()
    print(json.dumps({"interrupted": False}), flush=True)
except KeyboardInterrupt:
    print(json.dumps({"interrupted": True, "before": before, "after": threads()}), flush=True)
"""


@pytest.fixture(scope="module")
def large_file(tmp_path_factory):
    path = tmp_path_factory.mktemp("large") / "large.bin"
    path.write_bytes(os.urandom(48 << 20))
    os.link(path, str(path) + ".b")
    return path


@pytest.mark.parametrize("kind", ["bytes", "file", "pairs"])
def test_sigint_raises_keyboard_interrupt_and_leaves_no_thread(kind, large_file):
    child = subprocess.Popen([sys.executable, "-c", CHILD, kind, str(large_file)],
                             stdout=subprocess.PIPE, text=True, env=os.environ.copy())
    try:
        assert child.stdout.readline().strip() == "running"
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=TIMEOUT)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    outcome = json.loads(out)
    assert outcome["interrupted"]
    assert outcome["after"] == outcome["before"]


def test_another_thread_runs_while_a_comparison_does():
    """A Python thread counts to a mark while the comparison runs; the
    comparison's callback stops it once the mark is reached. Were the GIL held,
    the count could not move between callbacks and the run would end whole."""
    source = os.urandom(1 << 20)
    count = [0]
    started, marked = threading.Event(), threading.Event()

    def counter():
        started.wait(TIMEOUT)
        while count[0] < 100000:
            count[0] += 1
        marked.set()

    thread = threading.Thread(target=counter)
    thread.start()

    def progress(done, total):
        started.set()
        return not marked.is_set()

    targets = [source] * 5000
    rows = zentor.compare(source, targets, window=64, progress=progress)
    started.set()
    thread.join(TIMEOUT)
    assert marked.is_set() and len(rows) < len(targets)
