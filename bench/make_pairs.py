#!/usr/bin/env python3
"""Writes the deterministic folder of the all-pairs comparison (all_pairs.sh).

    make_pairs.py OUTDIR

OUTDIR/mixed/m0001.bin to m1000.bin: the 1000 mixed targets of make_many.py
(4 KiB to 2 MiB, about 322 MB): 600 in 100 families of six edited slices of
one text, 200 of seeded random bytes, 200 of unrelated text. The source they
were cut from is not written, so the files are related only to each other.
The same arguments always give the same files.
"""
import os
import sys

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_many  # noqa: E402
from make_data import shipped_text  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_pairs.py OUTDIR")
    plan = make_many.mixed_plan()
    unrelated_text = sum(size for size, kind, _ in plan if kind == "text")
    # The same text as make_many.py reads, so the files are the same too.
    text = shipped_text(max(16 * make_many.MIB, make_many.MIXED_SOURCE + unrelated_text))
    _, text_filler = make_many.fillers(text)
    make_many.write_mixed(sys.argv[1], text, text_filler, plan, with_source=False)


if __name__ == "__main__":
    main()
