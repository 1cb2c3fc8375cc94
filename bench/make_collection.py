#!/usr/bin/env python3
"""Writes a deterministic collection for the collection index benchmark.

    make_collection.py OUTDIR [FILES]

FILES files (default 100000) in folders of 1000 (OUTDIR/d000/ ...): half of
them in families, the other half unrelated. A family has a base of 32 KiB of
seeded random bytes that no file holds whole; each member is a slice of 2 to
12 KiB of it, from a seeded offset, with a few small edits (1 to 20 bytes
changed). Unrelated files are 1 to 12 KiB of seeded random bytes. About 380
MB for 100000 files. The same arguments always give the same files.
"""
import os
import random
import sys


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    rng = random.Random(2026)
    families = [rng.randbytes(32768) for _ in range(max(1, count // 100))]
    for i in range(count):
        folder = os.path.join(out, "d%03d" % (i // 1000))
        if i % 1000 == 0:
            os.makedirs(folder, exist_ok=True)
        if i % 2 == 0:
            base = families[rng.randrange(len(families))]
            size = rng.randrange(2048, 12288)
            start = rng.randrange(0, len(base) - size)
            data = bytearray(base[start:start + size])
            for _ in range(rng.randrange(0, 4)):
                at = rng.randrange(0, size - 20)
                data[at:at + rng.randrange(1, 20)] = rng.randbytes(rng.randrange(1, 20))
            data = bytes(data)
        else:
            data = rng.randbytes(rng.randrange(1024, 12288))
        with open(os.path.join(folder, "f%06d.bin" % i), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
