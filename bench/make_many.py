#!/usr/bin/env python3
"""Writes the deterministic data of the many-targets comparison (many_targets.sh).

    make_many.py OUTDIR

Small targets, in OUTDIR/small/SHAPE-SIZE/ for the shapes random and text and
sources of 16 MiB and 1 MiB:

  source.bin         random: seeded random bytes; text: the English text the
                     machine ships (the 1 MiB text source is the first MiB of
                     the 16 MiB one)
  s001.bin to s200.bin
                     4 KiB slices, from seeded offsets, of an edited copy of
                     the source

Mixed targets, in OUTDIR/mixed/:

  source.bin         4 MiB of the shipped text (the first 4 MiB of it)
  m0001.bin to m1000.bin
                     1000 files of 4 KiB to 2 MiB (sizes spread evenly on a
                     logarithmic scale, a little more of them small, about
                     322 MB in all), in a shuffled order: 600 in 100 families
                     of six, each member an edited copy of a slice of the
                     source that starts near its family's place; 200 of seeded
                     random bytes; 200 of shipped text from beyond the source

An edited copy carries small edits (insertions, deletions and substitutions of
1 to 100 bytes) at the density of the whole-program comparison's data, about
61 a MiB, and about 1.25 moved blocks a MiB. The same arguments always give
the same files.
"""
import os
import random
import sys

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_data import random_bytes, shipped_text  # noqa: E402

MIB = 1 << 20
EDITS_PER_MIB = 980 / 16
MOVES_PER_MIB = 20 / 16
SMALL_COUNT = 200
SMALL_SIZE = 4 << 10
MIXED_SOURCE = 4 * MIB
MIXED_COUNT = 1000
MIXED_MIN, MIXED_MAX = 4 << 10, 2 * MIB
FAMILIES, FAMILY_SIZE = 100, 6
RANDOM_FILES = 200


def edited(data, rng, filler):
    """A copy of data with small edits and moved blocks at a fixed density;
    filler(rng, k) gives k bytes of new content."""
    edits = max(1, round(len(data) * EDITS_PER_MIB / MIB))
    moves = round(len(data) * MOVES_PER_MIB / MIB)
    out, last = [], 0
    for pos in sorted(rng.sample(range(len(data)), min(edits, len(data)))):
        if pos < last:
            continue
        out.append(data[last:pos])
        kind, k = rng.randrange(3), rng.randint(1, 100)
        out.append(b"" if kind == 1 else filler(rng, k))
        last = pos if kind == 0 else pos + k
    out.append(data[last:])
    result = b"".join(out)
    for _ in range(moves):
        k = rng.randint(4 << 10, min(256 << 10, len(result) // 4))
        start = rng.randrange(len(result) - k)
        block = result[start:start + k]
        rest = result[:start] + result[start + k:]
        to = rng.randrange(len(rest))
        result = rest[:to] + block + rest[to:]
    return result


def fillers(text):
    """New content for edits: random bytes, or a piece of the text."""
    def random_filler(rng, k):
        return rng.randbytes(k)

    def text_filler(rng, k):
        start = rng.randrange(len(text) - k)
        return text[start:start + k]

    return random_filler, text_filler


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def write_small(outdir, shape, mib, source, filler, seed):
    folder = os.path.join(outdir, "small", "%s-%dMiB" % (shape, mib))
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "source.bin"), source)
    rng = random.Random(seed)
    copy = edited(source, rng, filler)
    for i in range(1, SMALL_COUNT + 1):
        start = rng.randrange(len(copy) - SMALL_SIZE)
        write(os.path.join(folder, "s%03d.bin" % i), copy[start:start + SMALL_SIZE])


def mixed_sizes():
    """Sizes from MIXED_MIN to MIXED_MAX at evenly spaced quantiles of a
    logarithmic scale; the exponent 1.05 leans them a little towards the small
    end, which brings the total to about 322 MB."""
    ratio = MIXED_MAX / MIXED_MIN
    return [int(MIXED_MIN * ratio ** (((i + 0.5) / MIXED_COUNT) ** 1.05))
            for i in range(MIXED_COUNT)]


def mixed_plan():
    """The size and kind of every mixed target, in name order, and for each
    family member its family."""
    rng = random.Random(21)
    sizes = mixed_sizes()
    rng.shuffle(sizes)
    related = FAMILIES * FAMILY_SIZE
    kinds = (["family"] * related + ["random"] * RANDOM_FILES
             + ["text"] * (MIXED_COUNT - related - RANDOM_FILES))
    rng.shuffle(kinds)
    members = [f % FAMILIES for f in range(related)]
    rng.shuffle(members)
    families = [members.pop() if kind == "family" else None for kind in kinds]
    return list(zip(sizes, kinds, families))


def write_mixed(outdir, text, text_filler, plan, with_source=True):
    folder = os.path.join(outdir, "mixed")
    os.makedirs(folder, exist_ok=True)
    source = text[:MIXED_SOURCE]
    if with_source:
        write(os.path.join(folder, "source.bin"), source)
    rng = random.Random(22)
    places = [rng.randrange(MIXED_SOURCE) for _ in range(FAMILIES)]
    other = MIXED_SOURCE  # the unrelated text is read on from here
    total = 0
    for i, (size, kind, family) in enumerate(plan, start=1):
        if kind == "family":
            start = places[family] + rng.randrange(64 << 10)
            start = max(0, min(start, MIXED_SOURCE - size))
            data = edited(source[start:start + size], rng, text_filler)
        elif kind == "random":
            data = rng.randbytes(size)
        else:
            data = text[other:other + size]
            other += size
        write(os.path.join(folder, "m%04d.bin" % i), data)
        total += len(data)
    print("make_many: %d mixed targets, %d bytes in all" % (MIXED_COUNT, total))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_many.py OUTDIR")
    outdir = sys.argv[1]
    plan = mixed_plan()
    unrelated_text = sum(size for size, kind, _ in plan if kind == "text")
    text = shipped_text(max(16 * MIB, MIXED_SOURCE + unrelated_text))
    random_filler, text_filler = fillers(text)
    for mib in (16, 1):
        size = mib * MIB
        write_small(outdir, "random", mib, random_bytes(size, 1), random_filler, mib)
        write_small(outdir, "text", mib, text[:size], text_filler, 100 + mib)
    write_mixed(outdir, text, text_filler, plan)


if __name__ == "__main__":
    main()
