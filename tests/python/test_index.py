"""A collection index asked from Python: its rows are the rows of a
comparison with the whole folder for every file that shares, the rest named;
stale and damaged indexes are told."""
import os
import shutil
import subprocess

import pytest

import zentor
from conftest import WINDOW, blob


def without_time(row):
    values = row.to_dict()
    values.pop("time_ms")
    return values


@pytest.fixture()
def indexed(program, files, tmp_path):
    """A copy of the folder of targets and an index of it at WINDOW."""
    folder = tmp_path / "collection"
    shutil.copytree(files["folder"], folder)
    index = tmp_path / "collection.zidx"
    subprocess.run([program, "--build-index", str(index), "--window", str(WINDOW), "--quiet",
                    str(folder)], check=True, timeout=300)
    return folder, index


def test_query_rows_equal_the_folder_run(files, indexed):
    folder, path = indexed
    index = zentor.Index(path)
    assert index.window == WINDOW
    assert len(index) == len([p for p in folder.iterdir() if p.is_file()])
    whole = {row.file: row for row in zentor.compare(files["source"], folder, window=WINDOW,
                                                        segments=True)}
    sharing = {name for name, row in whole.items() if row.src_shared}
    assert {"copy.bin", "Middle.bin", "two-runs.bin"} <= sharing
    for source in (files["source"], files["source"].read_bytes()):
        found = index.query(source, segments=True)
        assert sharing <= {row.file for row in found}
        assert [without_time(row) for row in found] == [without_time(whole[row.file])
                                                         for row in found]
        assert found.changed == [] and found.missing == [] and not found.stopped
        assert "other.bin" in found.unshared
        assert not sharing & set(found.unshared)
        assert sorted([row.file for row in found] + found.unshared) == sorted(whole)


def test_changed_and_missing_files_are_told(files, indexed):
    folder, path = indexed
    source = files["source"].read_bytes()
    # Same size, new content that shares with the source: found and compared anew.
    (folder / "other.bin").write_bytes(source[:20000])
    os.utime(folder / "other.bin", ns=(1, 1))
    os.remove(folder / "copy.bin")
    found = zentor.Index(path).query(source)
    assert "other.bin" in found.changed
    assert found.missing == ["copy.bin"]
    row = {row.file: row for row in found}["other.bin"]
    assert row.src_shared == pytest.approx(0.5, abs=0.01)


def test_bad_indexes_and_sources_are_refused(files, tmp_path, indexed):
    _, path = indexed
    with pytest.raises(FileNotFoundError):
        zentor.Index(tmp_path / "none.zidx")
    foreign = tmp_path / "foreign.zidx"
    foreign.write_bytes(blob(9, 500))
    with pytest.raises(ValueError, match="not a collection index"):
        zentor.Index(foreign)
    damaged = tmp_path / "damaged.zidx"
    data = bytearray(path.read_bytes())
    data[100] ^= 0xFF  # before the keys: checked when the index is opened
    damaged.write_bytes(bytes(data))
    with pytest.raises(ValueError):
        zentor.Index(damaged)
    index = zentor.Index(path)
    with pytest.raises(FileNotFoundError):
        index.query(tmp_path / "no-source.bin")
    with pytest.raises(ValueError):
        index.query(files["source"], quick_filter=2.0)
