#!/usr/bin/env bash
# The all-pairs page in a real browser, headless Chromium, opened from a file:
# 1. on a small folder, the pair named by the link's "#pair=" shows both
#    names and shares, and its strips, read from a screenshot, are filled
#    where each file holds the other's content;
# 2. on a generated folder of 1000 files in 40 families, the page is drawn
#    to its end, lists the 40 families whole with their files side by side
#    in the matrix, keeps the matrix within the window, and a click on a
#    cell of the scaled-down matrix opens that pair.
# Usage: pairs_browser_test.sh ZENTOR [SCREENSHOT]; with SCREENSHOT, the page
# of the 1000 files is also saved there as a picture. Exits 77 (skipped)
# without chromium.
set -euo pipefail
browser=$(command -v chromium || true)
if [ -z "$browser" ]; then
  echo "chromium is not installed: the browser tests are skipped"
  exit 77
fi
zentor=$(realpath "$1")
screenshot=${2:+$(realpath -m "$2")}
tests=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$tests/seeded_text.sh"

# browse WIDTH,HEIGHT OUTPUT-OPTION URL: one headless Chromium run with a
# fresh profile, tried again (up to three times) when it fails.
browse() {
  local attempt size=$1
  shift
  for attempt in 1 2 3; do
    rm -rf "$work/profile"
    if timeout 300 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$work/profile" --force-device-scale-factor=1 --hide-scrollbars \
      --window-size="$size" "$@" 2>>"$work/browser.log"; then
      return 0
    fi
    echo "chromium attempt $attempt failed" >&2
  done
  tail -20 "$work/browser.log" >&2
  return 1
}

# 1. Two files and an unrelated third: whole.txt is a.txt then b.txt, so all
# of half.txt (b.txt) lies in whole.txt, and whole.txt's second half in
# half.txt.
mkdir small
text 1 9000 >a.txt
text 2 9000 >small/half.txt
cat a.txt small/half.txt >small/whole.txt
text 3 9000 >small/other.txt
"$zentor" --all-pairs --window 64 --html small.html --output small.txt small >/dev/null ||
  fail "the run on the small folder failed"
[ "$(tail -n +8 small.txt | cut -f1-4)" = "$(printf 'half.txt\twhole.txt\t1.000000\t0.500000')" ] ||
  fail "the small folder's pairs: $(cat small.txt)"
# The files are numbered in name order: half.txt 0, other.txt 1, whole.txt 2.
browse 1200,900 --dump-dom "file://$work/small.html#pair=2,0" >small.dom
grep -q 'data-pair="2,0"' small.dom || fail "the pair of the link is not shown"
grep -q '<span class="name" id="pair-a">whole.txt</span>' small.dom || fail "A is not whole.txt"
grep -q '<span class="name" id="pair-b">half.txt</span>' small.dom || fail "B is not half.txt"
grep -q '<b id="pair-a-share">0.5000</b>' small.dom || fail "a_in_b of whole.txt is not 0.5000"
grep -q '<b id="pair-b-share">1.0000</b>' small.dom || fail "b_in_a of half.txt is not 1.0000"

# The two strips in a screenshot: the first (whole.txt) grey on its left
# half and blue on its right, the second (half.txt) blue all along; 360
# pixels each.
browse 1200,900 --screenshot="$work/small.png" "file://$work/small.html#pair=2,0" >/dev/null
convert small.png txt:- | awk -F'[,: ]+' '
  / #1565C0 / { blue[$2]++; if (!($2 in lo) || $1 + 0 < lo[$2]) lo[$2] = $1 + 0 }
  / #E3E8EE / { grey[$2]++ }
  END {
    # The rows through the strips hold 360 pixels of grey and blue; a strip
    # is 16 pixels high, so 8 rows in from the top and the bottom row is
    # one through the middle of the first and of the second strip.
    for (y in blue) if (blue[y] + grey[y] == 360) {
      n++
      if (top == "" || y + 0 < top) top = y + 0
      if (bottom == "" || y + 0 > bottom) bottom = y + 0
    }
    if (n < 32) { print "no two strips of 360 pixels in the screenshot"; exit 1 }
    first = top + 8; second = bottom - 8
    if (grey[first] != 180 || blue[first] != 180) {
      print "first strip: " grey[first] " grey, " blue[first] " blue, not 180 each"; exit 1
    }
    if (lo[first] <= lo[second]) { print "the first strip is not blue on its right"; exit 1 }
    if (blue[second] != 360) { print "second strip: " blue[second] " blue of 360"; exit 1 }
  }' || fail "the strips do not show where the files share content"

# 2. A folder of 1000 files: 40 families of 25, every member a seeded
# stretch of its family's text with its own text around it, so that the
# members of a family share the stretch and no two families share 64 bytes.
python3 - <<'PYTHON'
import os, random
os.mkdir("many")
for family in range(40):
    rng = random.Random(family)
    common = rng.randbytes(2000)
    for member in range(25):
        before, after = rng.randbytes(rng.randrange(3000)), rng.randbytes(rng.randrange(3000))
        with open("many/f%03d.bin" % (member * 40 + family), "wb") as f:
            f.write(before + common + after)
PYTHON
"$zentor" --all-pairs --window 64 --jobs 2 --html many.html --output many.txt many >/dev/null ||
  fail "the run on 1000 files failed"
# The pairs file opens with seven header lines.
[ "$(($(wc -l <many.txt) - 7))" = $((40 * 25 * 24 / 2)) ] ||
  fail "the 1000 files gave $(($(wc -l <many.txt) - 7)) pairs, not 12000"

# The page with a probe after its script: it records the matrix's size on
# the screen and clicks the cell of the 706th row and the 721st column (two
# files of one family), then the page's state is read from the DOM.
sed 's|</body>|<script>\
(function () {\
  var m = document.getElementById("matrix"), r = m.getBoundingClientRect();\
  document.body.setAttribute("data-matrix", Math.round(r.width) + "," + m.width);\
  document.body.setAttribute("data-fits", r.right <= window.innerWidth ? "yes" : "no");\
  var step = r.width / 1000;\
  m.dispatchEvent(new MouseEvent("click", {bubbles: true, clientX: Math.round(r.left + 720.5 * step), clientY: Math.round(r.top + 705.5 * step)}));\
})();\
</script>\
</body>|' many.html >probe.html
browse 1000,800 --dump-dom "file://$work/probe.html" >many.dom
grep -q 'data-drawn-ms="[0-9]*"' many.dom || fail "the page of 1000 files was not drawn to its end"
grep -q 'data-fits="yes"' many.dom || fail "the matrix is wider than the window"
grep -q 'data-matrix="[0-9]*,1000"' many.dom || fail "the matrix has not one pixel per file"
grep -q '<dt>Families</dt><dd>40</dd>' many.dom || fail "the page does not count 40 families"
python3 - many.dom many.html <<'PYTHON' || fail "the families, the order or the click are wrong"
import json, re, sys
dom = open(sys.argv[1], encoding="utf-8").read()
page = open(sys.argv[2], encoding="utf-8").read()
data = json.loads(re.search(r'id="zentor-pairs">(.*?)</script>', page, re.S).group(1))
names = [name for name, _ in data["files"]]
family = lambda f: int(names[f][1:4]) % 40
# Each family listed whole, and its files side by side in the matrix.
items = re.findall(r"<li>25 files: (.*?)</li>", dom)
assert len(items) == 40, "%d families of 25 files" % len(items)
for item in items:
    members = {family(names.index(n)) for n in re.findall(r"<button[^>]*>(.*?)</button>", item)}
    assert len(members) == 1, item
runs = [family(f) for f in data["order"]]
assert all(runs[k * 25:(k + 1) * 25] == [runs[k * 25]] * 25 for k in range(40)), runs
# The click opened the pair of the 706th row's and the 721st column's files,
# give or take two files: a cell is less than a pixel there, and a click
# lands on a whole pixel. Both lie inside the block of files 700 to 724.
shown = re.search(r'data-pair="(\d+),(\d+)"', dom)
assert shown, "no pair shown after the click"
a, b = int(shown.group(1)), int(shown.group(2))
where = (data["order"].index(a), data["order"].index(b))
assert abs(where[0] - 705) <= 2 and abs(where[1] - 720) <= 2, where
assert ('id="pair-a">%s<' % names[a]) in dom and ('id="pair-b">%s<' % names[b]) in dom
assert float(re.search(r'id="pair-a-share">([0-9.]+)<', dom).group(1)) > 0
PYTHON

if [ -n "$screenshot" ]; then
  browse 1600,1000 --screenshot="$screenshot" "file://$work/many.html#pair=0,40" >/dev/null
fi

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "all-pairs browser tests passed"
