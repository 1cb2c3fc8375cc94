#!/usr/bin/env python3
"""Writes the deterministic collection of the index benchmark
(collection_index.sh).

    make_collection.py OUTDIR [FILES]

OUTDIR/collection/dNNN/ holds FILES files (default 100,000) in folders of
100, about 23 KB each on average (512 B to 128 KiB, evenly spread on a
logarithmic scale), about 2.3 GB in all, in a shuffled order of kinds:

  family   30 %: families of ten, each member a slice of one of two pools
           (64 MiB of seeded random bytes, or the English text the machine
           ships) taken up to 16 KiB after its family's place, with small edits
  random   60 %: seeded random bytes, unrelated to everything else
  words    10 %: seeded sequences of words, unrelated text

OUTDIR/queries/ holds the 4 KiB sources that are asked about:

  family.bin   an edited slice of the random pool at a family's place: it
               shares stretches with that family's members only
  text.bin     a slice of the text pool at a text family's place
  none.bin     seeded random bytes that nothing in the collection holds

The same arguments always give the same files.
"""
import os
import random
import sys

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_data import random_bytes, shipped_text  # noqa: E402

MIB = 1 << 20
POOL = 64 * MIB
FAMILY_SIZE = 10
PER_FOLDER = 100
MIN_SIZE, MAX_SIZE = 512, 128 << 10
QUERY = 4 << 10
SPREAD = 16 << 10  # a family's members start this close to its place
WORDS = [w.encode() for w in (
    "the of and to in is that for it as with was on be by at this are from or an "
    "which but not have has had were all can one their there been if more when "
    "will would who so no out up into than them some could time these two may "
    "then do first any my now such like our over man me even most made after also "
    "did many before must through back years where much your way well down should "
    "because each just those people how too little state good very make world still "
    "own see men work long get here between both life being under never day same "
    "another know while last might us great old year off come since against go came "
    "right used take three").split()]


def sizes(count, rng):
    ratio = MAX_SIZE / MIN_SIZE
    return [int(MIN_SIZE * ratio ** rng.random()) for _ in range(count)]


def words(rng, size):
    out, total = [], 0
    while total < size:
        w = rng.choice(WORDS)
        out.append(w)
        total += len(w) + 1
    return b" ".join(out)[:size]


def edited(data, rng):
    """A copy with a few substitutions of 1 to 40 bytes, about one per 2 KiB."""
    out = bytearray(data)
    for _ in range(max(1, len(data) // 2048)):
        k = rng.randint(1, 40)
        pos = rng.randrange(max(1, len(out) - k))
        out[pos:pos + k] = rng.randbytes(k)
    return bytes(out)


def plan(count):
    rng = random.Random(31)
    family_files = (count * 3 // 10) // FAMILY_SIZE * FAMILY_SIZE
    word_files = count // 10
    kinds = (["family"] * family_files + ["words"] * word_files
             + ["random"] * (count - family_files - word_files))
    rng.shuffle(kinds)
    members = [i // FAMILY_SIZE for i in range(family_files)]
    rng.shuffle(members)
    families = [members.pop() if kind == "family" else None for kind in kinds]
    return list(zip(sizes(count, rng), kinds, families))


def places(count, rng):
    """Each family's pool (even: random, odd: text) and place in it."""
    return [(f % 2, rng.randrange(POOL - 2 * MAX_SIZE)) for f in range(count)]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    outdir = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 100_000
    pools = (random_bytes(POOL, 32), shipped_text(POOL))
    files = plan(count)
    rng = random.Random(33)
    family_places = places(count // FAMILY_SIZE + 1, rng)
    total = 0
    for i, (size, kind, family) in enumerate(files):
        folder = os.path.join(outdir, "collection", "d%03d" % (i // PER_FOLDER))
        if i % PER_FOLDER == 0:
            os.makedirs(folder, exist_ok=True)
        if kind == "family":
            pool, place = family_places[family]
            start = place + rng.randrange(SPREAD)
            data = edited(pools[pool][start:start + size], rng)
        elif kind == "words":
            data = words(rng, size)
        else:
            data = rng.randbytes(size)
        write(os.path.join(folder, "f%06d.bin" % i), data)
        total += len(data)
    queries = os.path.join(outdir, "queries")
    os.makedirs(queries, exist_ok=True)
    family = next(f for _, kind, f in files if kind == "family" and f % 2 == 0)
    text_family = next(f for _, kind, f in files if kind == "family" and f % 2 == 1)
    for name, (pool, family) in (("family.bin", (0, family)), ("text.bin", (1, text_family))):
        start = family_places[family][1] + SPREAD // 2
        data = pools[pool][start:start + QUERY]
        write(os.path.join(queries, name), edited(data, rng) if pool == 0 else data)
    write(os.path.join(queries, "none.bin"), random_bytes(QUERY, 34))
    print("%d files, %d bytes" % (count, total))


if __name__ == "__main__":
    main()
