#!/usr/bin/env python3
"""Writes one pair of the sizes benchmark (sizes.sh): a file and an edited copy.

    make_sized_pair.py SHAPE MIB OUTDIR

OUTDIR/a.bin holds MIB MiB of seeded random bytes (SHAPE random) or of the
machine's English text (SHAPE text, as make_data.py gathers it); OUTDIR/b.bin
is a copy with about 1000 small edits and 5 moved blocks. The same arguments
always give the same files.
"""
import os
import random
import sys

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_data  # noqa: E402

MOVED_BLOCKS = 5
CHUNK = 64 << 20  # random bytes are drawn a chunk at a time: one draw is limited


def random_bytes(size, seed):
    rng = random.Random(seed)
    return b"".join(rng.randbytes(min(CHUNK, size - start)) for start in range(0, size, CHUNK))


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("random", "text"):
        sys.exit("usage: make_sized_pair.py random|text MIB OUTDIR")
    shape, size, outdir = sys.argv[1], int(sys.argv[2]) << 20, sys.argv[3]
    if shape == "random":
        data = random_bytes(size, 1)

        def filler(rng, k):
            return rng.randbytes(k)
    else:
        data = make_data.shipped_text(size)

        def filler(rng, k):
            start = rng.randrange(len(data) - k)
            return data[start:start + k]
    make_data.MOVED_BLOCKS = MOVED_BLOCKS
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, "a.bin"), "wb") as f:
        f.write(data)
    with open(os.path.join(outdir, "b.bin"), "wb") as f:
        f.write(make_data.edited(data, 7, filler))


if __name__ == "__main__":
    main()
