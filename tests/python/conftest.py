"""Shared fixtures of the Python module's tests: a small set of files whose
rows cover every status, and the command-line program to hold them against.
The build sets ZENTOR_PROGRAM and puts the built module on PYTHONPATH."""
import json
import os
import random
import subprocess

import pytest

WINDOW = 64


def blob(seed, size):
    return random.Random(seed).randbytes(size)


@pytest.fixture(scope="session")
def program():
    path = os.environ.get("ZENTOR_PROGRAM")
    if not path:
        pytest.skip("ZENTOR_PROGRAM names no command-line program")
    return path


@pytest.fixture(scope="session")
def files(tmp_path_factory):
    """A source and a folder of targets: a copy, a file sharing a middle
    stretch, an unrelated one, one shorter than the window, an empty one, and
    names whose case orders them."""
    root = tmp_path_factory.mktemp("files")
    source = blob(1, 40000)
    folder = root / "targets"
    folder.mkdir()
    contents = {
        "copy.bin": source,
        "Middle.bin": blob(2, 3000) + source[5000:15000] + blob(3, 2000),
        "other.bin": blob(4, 20000),
        "short.bin": source[:WINDOW - 1],
        "empty.bin": b"",
        "two-runs.bin": source[100:2100] + blob(5, 500) + source[30000:33000],
    }
    for name, content in contents.items():
        (folder / name).write_bytes(content)
    (folder / "sub").mkdir()
    (root / "source.bin").write_bytes(source)
    return {"root": root, "source": root / "source.bin", "folder": folder, "contents": contents}


def run_json(program, *arguments):
    """The JSON rows of a command-line run."""
    done = subprocess.run([program, "--json", "-q", *map(str, arguments)], capture_output=True,
                          check=False, timeout=300)
    assert done.returncode in (0, 4), done.stderr
    return [json.loads(line) for line in done.stdout.decode().splitlines()]
