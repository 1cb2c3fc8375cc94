#!/usr/bin/env python3
"""Writes the deterministic data of the whole-program comparison (compare.sh).

    make_data.py OUTDIR MIB

For each shape OUTDIR/SHAPE/ holds source.bin, targets t1.bin to t8.bin, and
the folders one/ (t1.bin alone) and eight/ (all eight targets) as hard links:

  random   MIB MiB of seeded random bytes; t1 to t8 are edited copies
  text     MIB MiB of the English text the machine ships (licences and the
           compressed documents under /usr/share/doc, repeated if needed);
           t1 to t8 are edited copies
  exe      the first MIB MiB of a real executable; t1 the same of a related
           one, t2 to t8 edited copies of t1
  zeros    MIB MiB of zero bytes; every target is the same file
  pattern  MIB MiB of one short repeated pattern; every target is the same

An edited copy carries about 1000 edits from its own seed: insertions,
deletions and substitutions of 1 to 100 bytes, and 20 blocks of 4 to 256 KiB
moved elsewhere. The same arguments always give the same files.
"""
import glob
import gzip
import os
import random
import sys

SMALL_EDITS = 980
MOVED_BLOCKS = 20


def random_bytes(size, seed):
    return random.Random(seed).randbytes(size)


def shipped_text(size):
    """The text documents of the machine in path order, cut to size."""
    paths = sorted(glob.glob("/usr/share/common-licenses/*"))
    paths += sorted(glob.glob("/usr/share/doc/**/*.gz", recursive=True))
    parts, total = [], 0
    for path in paths:
        if total >= size:
            break
        try:
            if path.endswith(".gz"):
                with gzip.open(path, "rb") as f:
                    data = f.read()
            else:
                with open(path, "rb") as f:
                    data = f.read()
        except (OSError, EOFError, IsADirectoryError):
            continue
        if b"\0" in data:  # not text
            continue
        parts.append(data)
        total += len(data)
    text = b"".join(parts)
    if not text:
        sys.exit("make_data: no text documents found under /usr/share")
    while len(text) < size:
        text += text
    return text[:size]


def related_executables():
    """A pair of large related executables: the C and C++ compilers proper."""
    folders = sorted(glob.glob("/usr/lib/gcc/*/*/") + glob.glob("/usr/libexec/gcc/*/*/"))
    # The machine's own compilers before any cross compilers.
    folders.sort(key=lambda folder: "-linux-" not in folder)
    for folder in folders:
        for first, second in (("cc1", "cc1plus"), ("cc1", "lto1")):
            a, b = os.path.join(folder, first), os.path.join(folder, second)
            if os.path.isfile(a) and os.path.isfile(b):
                return a, b
    sys.exit("make_data: no pair of related executables found")


def head(path, size):
    with open(path, "rb") as f:
        return f.read(size)


def edited(data, seed, filler):
    """A copy of data with small edits and moved blocks; filler(rng, k) gives
    k bytes of new content."""
    rng = random.Random(seed)
    out, last = [], 0
    for pos in sorted(rng.sample(range(len(data)), SMALL_EDITS)):
        if pos < last:
            continue
        out.append(data[last:pos])
        kind, k = rng.randrange(3), rng.randint(1, 100)
        if kind == 0:  # insertion
            out.append(filler(rng, k))
            last = pos
        elif kind == 1:  # deletion
            last = pos + k
        else:  # substitution
            out.append(filler(rng, k))
            last = pos + k
    out.append(data[last:])
    result = b"".join(out)
    for _ in range(MOVED_BLOCKS):
        k = rng.randint(4 << 10, 256 << 10)
        if len(result) <= 2 * k:
            break
        start = rng.randrange(len(result) - k)
        block = result[start:start + k]
        rest = result[:start] + result[start + k:]
        to = rng.randrange(len(rest))
        result = rest[:to] + block + rest[to:]
    return result


def write_shape(folder, source, targets):
    os.makedirs(os.path.join(folder, "one"), exist_ok=True)
    os.makedirs(os.path.join(folder, "eight"), exist_ok=True)
    with open(os.path.join(folder, "source.bin"), "wb") as f:
        f.write(source)
    for i, target in enumerate(targets, start=1):
        name = "t%d.bin" % i
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(target)
        links = [os.path.join(folder, "eight", name)]
        if i == 1:
            links.append(os.path.join(folder, "one", name))
        for link in links:
            if os.path.exists(link):
                os.remove(link)
            os.link(path, link)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_data.py OUTDIR MIB")
    outdir, size = sys.argv[1], int(float(sys.argv[2]) * (1 << 20))

    data = random_bytes(size, 1)
    write_shape(os.path.join(outdir, "random"), data,
                [edited(data, seed, lambda rng, k: rng.randbytes(k)) for seed in range(1, 9)])

    data = shipped_text(size)

    def text_filler(rng, k):
        start = rng.randrange(len(data) - k)
        return data[start:start + k]

    write_shape(os.path.join(outdir, "text"), data,
                [edited(data, seed, text_filler) for seed in range(1, 9)])

    first, second = related_executables()
    print("make_data: executables %s and %s (first %s MiB of each)" % (first, second, sys.argv[2]))
    data, other = head(first, size), head(second, size)
    with open(os.path.join(outdir, "exe-pair.txt"), "w") as f:
        f.write("%s %s\n" % (first, second))
    write_shape(os.path.join(outdir, "exe"), data,
                [other] + [edited(other, seed, lambda rng, k: rng.randbytes(k))
                           for seed in range(2, 9)])

    data = bytes(size)
    write_shape(os.path.join(outdir, "zeros"), data, [data] * 8)

    data = (b"ZENTOR!" * (size // 7 + 1))[:size]
    write_shape(os.path.join(outdir, "pattern"), data, [data] * 8)


if __name__ == "__main__":
    main()
