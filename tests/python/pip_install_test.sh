#!/usr/bin/env bash
# `pip install .` from a copy of the source tree, with no package index and
# the build dependencies the system has, into a scratch folder; the module
# installed there compares. Usage: pip_install_test.sh PYTHON SOURCE_FOLDER.
set -euo pipefail
python=$1
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the committed and changed files, so that no build folder of the
# tree goes along and nothing is left in it.
(cd "$source" && git ls-files -co --exclude-standard -z | tar --null -T - -cf - ) |
  (mkdir "$work/tree" && tar -xf - -C "$work/tree")
"$python" -m pip install --quiet --no-build-isolation --no-index --no-deps \
  --target "$work/site" "$work/tree" >"$work/pip.log" 2>&1 || { cat "$work/pip.log"; exit 1; }
ls "$work"/site/zentor/_zentor*.so "$work/site/zentor/py.typed" "$work/site/zentor/_zentor.pyi" \
  >/dev/null
cd "$work"
PYTHONPATH="$work/site" "$python" -c '
import zentor
row = zentor.compare(bytes(range(256)) * 8, [bytes(range(256)) * 4], window=64)[0]
assert row.status == "compared" and row.tgt_shared == 1.0, row
print("installed with pip:", zentor.__file__)
'
