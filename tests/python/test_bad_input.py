"""Bad input gives Python's exceptions with the system's reason, never a crash."""
import os
import re

import pytest

import zentor
from conftest import WINDOW


def source_cases(files):
    folder, source = files["folder"], files["source"]
    data = source.read_bytes()
    return [
        ("missing source", lambda: zentor.compare(folder / "missing", folder), FileNotFoundError,
         "No such file"),
        ("folder as source", lambda: zentor.compare(folder, folder), IsADirectoryError, ""),
        ("missing folder of targets", lambda: zentor.all_pairs(folder / "missing"),
         NotADirectoryError, "Not a folder"),
        ("window too small", lambda: zentor.compare(source, folder, window=15), ValueError,
         "between 16 and 65535"),
        ("window too large", lambda: zentor.compare(data, [data], window=65536), ValueError,
         "between 16 and 65535"),
        ("window past 32 bits", lambda: zentor.compare(data, [data], window=2**40), ValueError,
         "between 16 and 65535"),
        ("window not a number", lambda: zentor.compare(data, [data], window="64"), TypeError, ""),
        ("quick filter", lambda: zentor.compare(data, [data], quick_filter=1.5), ValueError,
         "Quick filter must be between 0 and 1"),
        ("quick filter nan", lambda: zentor.compare(data, [data], quick_filter=float("nan")),
         ValueError, "Quick filter"),
        ("min shared", lambda: zentor.all_pairs(folder, min_shared=-0.1), ValueError,
         "Minimum share"),
        ("jobs", lambda: zentor.compare(data, [data], jobs=-1), ValueError, "jobs"),
        ("bytes source shorter than the window",
         lambda: zentor.compare(data[:WINDOW - 1], [data], window=WINDOW), ValueError,
         "too big for the selected file"),
        ("bytes source as long as the window",
         lambda: zentor.compare(data[:WINDOW], [data], window=WINDOW), ValueError,
         "too big for the selected file"),
        ("file source as long as the window",
         lambda: zentor.compare(folder / "short.bin", [data], window=WINDOW - 1), ValueError,
         "too big for the selected file"),
        ("strided buffer", lambda: zentor.compare(memoryview(data)[::2], [data], window=WINDOW),
         BufferError, ""),
        ("no buffer", lambda: zentor.compare(data, [12345], window=WINDOW), TypeError, ""),
        ("bytes as a path of pairs", lambda: zentor.all_pairs([b"a", b"b"]), TypeError, ""),
    ]


def test_bad_input_raises(files):
    for name, call, error, text in source_cases(files):
        try:
            call()
        except error as raised:
            assert re.search(text, str(raised)), f"{name}: {raised}"
        else:
            pytest.fail(f"{name}: no {error.__name__}")


@pytest.mark.skipif(os.geteuid() == 0, reason="root reads every file")
def test_unreadable_source_is_a_permission_error(files, tmp_path):
    path = tmp_path / "locked.bin"
    path.write_bytes(b"x" * 100)
    path.chmod(0)
    with pytest.raises(PermissionError):
        zentor.compare(path, files["folder"])


def test_target_shorter_than_the_window_is_compared(files):
    data = files["source"].read_bytes()
    row = zentor.compare(data, [data[:WINDOW - 1], b""], window=WINDOW)
    assert [(r.status, r.cc, r.length) for r in row] == [("compared", 0.0, WINDOW - 1),
                                                          ("compared", 0.0, 0)]
