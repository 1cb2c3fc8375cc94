"""The module's rows equal the command line's JSON rows for the same job."""
import os
import pickle

import pytest

import zentor
from conftest import WINDOW, run_json

# JSON row name -> Row attribute.
ROW_NAMES = {"File": "file", "Len": "length", "cc": "cc", "src_shared": "src_shared",
             "tgt_shared": "tgt_shared", "cc_quick": "cc_quick", "time_ms": "time_ms",
             "nseg": "nseg", "max_seg": "max_seg", "min_seg": "min_seg", "med_seg": "med_seg",
             "msg": "message", "status": "status", "partial": "partial"}


def as_json(row, with_name=True):
    """A Row under the JSON rows' names, the time left out (it is measured)."""
    values = {json_name: getattr(row, name) for json_name, name in ROW_NAMES.items()}
    values.pop("time_ms")
    if not with_name:
        values.pop("File")
    return values


def cli_rows(rows, with_name=True):
    for row in rows:
        row.pop("time_ms")
        if not with_name:
            row.pop("File")
    return rows


def folder_bytes(files):
    folder = files["folder"]
    names = sorted((p.name for p in folder.iterdir() if p.is_file()),
                   key=lambda n: (n.encode().lower(), n.encode()))
    return [(folder / n).read_bytes() for n in names]


# (job, the module's call, the command line's arguments, whether names take part)
JOBS = [
    ("folder", lambda f: zentor.compare(f["source"], f["folder"], window=WINDOW),
     lambda f: ["-w", WINDOW, "--no-report", f["source"], f["folder"]], True),
    ("folder, two jobs", lambda f: zentor.compare(str(f["source"]), str(f["folder"]),
                                                  window=WINDOW, jobs=2),
     lambda f: ["-w", WINDOW, "-j", 2, "--no-report", f["source"], f["folder"]], True),
    ("folder, quick filter", lambda f: zentor.compare(f["source"], f["folder"], window=WINDOW,
                                                      quick_filter=0.98),
     lambda f: ["-w", WINDOW, "--quick-filter", 0.98, "--no-report", f["source"], f["folder"]],
     True),
    ("two files", lambda f: zentor.compare(f["source"], f["folder"] / "Middle.bin", window=WINDOW),
     lambda f: ["-w", WINDOW, "--no-report", f["source"], f["folder"] / "Middle.bin"], True),
    ("bytes", lambda f: zentor.compare(f["source"].read_bytes(), folder_bytes(f), window=WINDOW),
     lambda f: ["-w", WINDOW, "--no-report", f["source"], f["folder"]], False),
    ("buffers, two jobs",
     lambda f: zentor.compare(memoryview(f["source"].read_bytes()),
                              [bytearray(b) for b in folder_bytes(f)], window=WINDOW, jobs=2),
     lambda f: ["-w", WINDOW, "--no-report", f["source"], f["folder"]], False),
    ("bytes source, file targets",
     lambda f: zentor.compare(f["source"].read_bytes(),
                              [str(f["folder"] / n) for n in ("other.bin", "copy.bin")],
                              window=WINDOW),
     lambda f: ["-w", WINDOW, "--no-report", "--targets-from", f["root"] / "list.txt",
                f["source"]], True),
]


@pytest.mark.parametrize("job", JOBS, ids=[job[0] for job in JOBS])
def test_rows_equal_the_command_lines(files, program, job):
    _name, call, arguments, with_name = job
    (files["root"] / "list.txt").write_text(
        "".join(str(files["folder"] / n) + "\n" for n in ("other.bin", "copy.bin")))
    rows = call(files)
    expected = cli_rows(run_json(program, *arguments(files)), with_name)
    assert [as_json(row, with_name) for row in rows] == expected
    assert {row.status for row in rows} >= {"compared"}


def test_failed_target_keeps_the_run_going(files, program):
    listed = [str(files["folder"] / "missing.bin"), str(files["folder"] / "copy.bin")]
    (files["root"] / "failing.txt").write_text("".join(p + "\n" for p in listed))
    expected = cli_rows(run_json(program, "-w", WINDOW, "--no-report", "--targets-from",
                                 files["root"] / "failing.txt", files["source"]))
    for source in (files["source"], files["source"].read_bytes()):
        rows = zentor.compare(source, listed, window=WINDOW)
        assert [as_json(row) for row in rows] == expected
        assert rows[0].status == "failed" and rows[0].reason == "No such file or directory"
        assert rows[1].cc == 1.0


def test_bytes_and_paths_in_one_list(files, program):
    """Bytes and paths in one list, around a file that fails mid-run, give
    the command line's rows for the same bytes as files; the bytes are named
    by their place in the list."""
    folder, contents = files["folder"], files["contents"]
    missing = str(folder / "missing.bin")
    listed = [folder / "Middle.bin", missing, folder / "short.bin", folder / "copy.bin",
              folder / "empty.bin"]
    (files["root"] / "mixed.txt").write_text("".join(str(p) + "\n" for p in listed))
    expected = cli_rows(run_json(program, "-w", WINDOW, "--no-report", "--targets-from",
                                 files["root"] / "mixed.txt", files["source"]), with_name=False)
    targets = [contents["Middle.bin"], missing, bytearray(contents["short.bin"]),
               str(folder / "copy.bin"), memoryview(b"")]
    for source in (files["source"], files["source"].read_bytes()):
        for jobs in (1, 2):
            rows = zentor.compare(source, targets, window=WINDOW, jobs=jobs)
            assert [as_json(row, with_name=False) for row in rows] == expected
            assert [row.file for row in rows] == ["<bytes 0>", missing, "<bytes 2>",
                                                  str(folder / "copy.bin"), "<bytes 4>"]
            assert [row.reason for row in rows] == ["", "No such file or directory", "", "", ""]
            assert rows[2].length == WINDOW - 1 and rows[2].status == "compared"


def test_statuses_of_the_folder(files):
    rows = {row.file: row for row in zentor.compare(files["source"], files["folder"],
                                                    window=WINDOW, quick_filter=0.98)}
    assert [name for name in rows] == ["copy.bin", "empty.bin", "Middle.bin", "other.bin",
                                       "short.bin", "two-runs.bin"]
    assert rows["copy.bin"].cc == 1.0 and rows["copy.bin"].src_shared == 1.0
    assert rows["other.bin"].status == "filtered" and rows["other.bin"].cc is None
    assert rows["other.bin"].cc_quick < 0.98 and rows["other.bin"].nseg is None
    assert rows["short.bin"].message == "File size is less than compare window size."


def test_segments_give_the_shared_runs(files):
    source = files["source"].read_bytes()
    target = files["contents"]["two-runs.bin"]
    for kind in (source, files["source"]):
        row = zentor.compare(kind, [target], window=WINDOW, segments=True)[0]
        assert [(r.source, r.target, r.length) for r in row.runs] == [(100, 0, 2000),
                                                                        (30000, 2500, 3000)]
        assert row.nseg == 2 and row.max_seg == 3000 and row.min_seg == 2000
    assert zentor.compare(source, [target], window=WINDOW)[0].runs == []


def test_rows_as_dicts(files):
    row = zentor.compare(files["source"], [files["contents"]["Middle.bin"]], window=WINDOW,
                         segments=True)[0]
    assert dict(row) == row.to_dict()
    assert list(row.to_dict())[:3] == ["file", "length", "cc"]
    assert row.to_dict()["runs"] == [{"source": 5000, "target": 3000, "length": 10000}]


def test_rows_are_values(files):
    """Rows are immutable, equal by value (a second run's equal rows aside
    from the measured time), survive pickling and show their fields."""
    rows = zentor.compare(files["source"], [files["contents"]["Middle.bin"]], window=WINDOW,
                          segments=True)
    row = rows[0]
    with pytest.raises(AttributeError):
        row.cc = 0.5
    assert pickle.loads(pickle.dumps(row)) == row
    again = zentor.compare(files["source"], [files["contents"]["Middle.bin"]], window=WINDOW,
                           segments=True)[0]
    assert as_json(again) == as_json(row) and again.runs == row.runs
    assert row != zentor.Row(**{**row.to_dict(), "cc": 0.5, "runs": row.runs})
    assert zentor.Row(**{**row.to_dict(), "runs": row.runs}) == row
    assert repr(row).startswith("Row(file='<bytes 0>', length=15000, ")
    assert zentor.Run(1, 2, 3) == zentor.Run(source=1, target=2, length=3) != (1, 2, 3)


def test_all_pairs_equal_the_command_lines(files, program, tmp_path):
    # The command line's lines of files too short to pair, and its mark of
    # identical files, have no match in the module's pairs.
    expected = [{k: v for k, v in row.items() if k != "identical"}
                for row in run_json(program, "--all-pairs", "-w", WINDOW, "-o",
                                    tmp_path / "pairs.txt", files["folder"])
                if "file_a" in row]
    pairs = zentor.all_pairs(files["folder"], window=WINDOW)
    assert [p.to_dict() for p in pairs] == expected
    assert pairs.failed == [] and not pairs.stopped
    listed = [str(files["folder"] / n) for n in ("copy.bin", "missing.bin", "Middle.bin")]
    pairs = zentor.all_pairs(listed, window=WINDOW, min_shared=0.5)
    assert [(p.file_a, p.file_b) for p in pairs] == [(listed[0], listed[2])]
    assert pairs.failed == [(listed[1], "Unable to open file: " + listed[1],
                             "No such file or directory")]
