#!/usr/bin/env bash
# The all-pairs page in a real browser, headless Chromium, opened from a file:
# 1. on a small folder, the pair named by the link's "#pair=" shows both
#    names and shares, and its strips, read from a screenshot, are filled
#    where each file holds the other's content;
# 2. on a generated folder of 1000 files in 40 families, the page is drawn
#    to its end, lists the 40 families whole with their files side by side
#    in the matrix, keeps the matrix within the window, and a click on a
#    cell of the scaled-down matrix opens that pair;
# 3. on 20 files whose names hold "<", "&", quotes, a byte that is not UTF-8
#    and long folders, the page runs without a script error, labels the
#    matrix's rows and columns with the (cut) names of the files that have a
#    pair, states the direction, counts and lists the files without a pair,
#    spells out both directions of every pair with the names and their
#    shares, and puts an offset scale under each strip;
# 4. on 2000 small files (families copied from slices of a text, and files
#    that share nothing), the page stays light (its size grows with the files
#    and pairs, few elements), is drawn to its end without a script error,
#    shows the files with pairs as an overview with a labelled zoom that
#    follows a click, keeps each family together, and filters the pair list.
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
[ "$(tail -n +9 small.txt | cut -f1-4)" = "$(printf 'half.txt\twhole.txt\t1.000000\t0.500000')" ] ||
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
# The pairs file opens with eight header lines.
[ "$(($(wc -l <many.txt) - 8))" = $((40 * 25 * 24 / 2)) ] ||
  fail "the 1000 files gave $(($(wc -l <many.txt) - 8)) pairs, not 12000"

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
names = [f[0] for f in data["files"]]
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

# probe PAGE FILTER OUT: the page with a listener for script errors in its
# head and, after its script, a probe that writes what the page shows as JSON
# into an element of its own: the labels, the direction, the pair list, the
# scales and where they lie against the strips; then, with an overview, a
# click on the cell of the middle row and the column after it, and the pair
# list filtered by FILTER. The DOM goes to OUT.
cat >probe.js <<'JS'
(function () {
  function all(selector, what) {
    return Array.prototype.map.call(document.querySelectorAll(selector), function (e) { return e[what]; });
  }
  function edges(element) { var r = element.getBoundingClientRect(); return [r.left, r.right]; }
  function state() {
    var scale = document.querySelectorAll("#scale-a span");
    return {
      drawn: document.body.hasAttribute("data-drawn-ms"),
      pair: document.body.getAttribute("data-pair"),
      direction: document.getElementById("direction").textContent,
      matrixLabelled: !document.getElementById("matrix-rows").hidden,
      zoomShown: !document.getElementById("zoom-section").hidden,
      rows: all("#matrix-rows div", "textContent"), rowTitles: all("#matrix-rows div", "title"),
      cols: all("#matrix-cols div", "textContent"), colTitles: all("#matrix-cols div", "title"),
      zoomRows: all("#zoom-rows div", "title"), zoomCols: all("#zoom-cols div", "title"),
      matrixWidth: document.getElementById("matrix").width,
      pairs: all("#strongest li", "textContent"), pairCount: document.getElementById("pair-count").textContent,
      alone: document.getElementById("alone-count").textContent, aloneItems: all("#alone li", "textContent"),
      scaleA: all("#scale-a span", "textContent"), scaleB: all("#scale-b span", "textContent"),
      scaleEdges: scale.length ? [edges(scale[0])[0], edges(scale[scale.length - 1])[1]] : [],
      stripEdges: edges(document.getElementById("strip-a")),
      elements: document.getElementsByTagName("*").length
    };
  }
  var out = {before: state()};
  var m = document.getElementById("matrix");
  if (out.before.zoomShown) {
    var r = m.getBoundingClientRect(), step = r.width / m.width, middle = Math.floor(m.width / 2);
    out.aimed = middle;
    m.dispatchEvent(new MouseEvent("click", {bubbles: true, clientX: Math.round(r.left + (middle + 1.5) * step), clientY: Math.round(r.top + (middle + 0.5) * step)}));
    var filter = document.getElementById("pair-filter");
    filter.value = "PROBE_FILTER";
    filter.dispatchEvent(new Event("input"));
  }
  out.after = state();
  out.error = document.documentElement.getAttribute("data-error");
  var pre = document.createElement("pre");
  pre.id = "probe";
  pre.textContent = JSON.stringify(out);
  document.body.appendChild(pre);
})();
JS
probe() {
  python3 - "$1" "$2" >"$1.probe.html" <<'PYTHON'
import sys
page = open(sys.argv[1], encoding="utf-8").read()
listener = ('<script>addEventListener("error", function (e) { document.documentElement.setAttribute('
            '"data-error", String(e.message)); });</script>')
probe = open("probe.js", encoding="utf-8").read().replace("PROBE_FILTER", sys.argv[2])
page = page.replace("<head>\n", "<head>\n" + listener + "\n", 1)
page = page[:page.rindex("</body>")] + "<script>" + probe + "</script>\n</body>\n</html>\n"
sys.stdout.write(page)
PYTHON
  browse 1400,1000 --dump-dom "file://$work/$1.probe.html$3" >"$4"
}

# 3. Twenty files: family x of two (the first 8192 bytes, the second 3000,
# sharing 1500 bytes), family y of three, family z of four, eleven alone.
python3 - <<'PYTHON'
import os, random
rng = random.Random(3)
def write(name, data):
    path = os.path.join(b"twenty", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "wb").write(data)
x = rng.randbytes(1500)
write("a <b> & \"q\" 'x'.txt".encode(), rng.randbytes(2000) + x + rng.randbytes(8192 - 3500))
write(b"deep/folder/with/a/long/name/member-of-family-x.bin", rng.randbytes(700) + x + rng.randbytes(800))
for family, names in (("y", [b"bad\xffbyte.txt", b"y2.bin", b"y3.bin"]),
                      ("z", [b"z1.bin", b"z2.bin", b"z3.bin", b"z4.bin"])):
    common = rng.randbytes(1000)
    for name in names:
        write(name, rng.randbytes(rng.randrange(500)) + common + rng.randbytes(rng.randrange(500)))
for k in range(11):
    write(b"solo%02d.bin" % k, rng.randbytes(1000 + rng.randrange(1000)))
PYTHON
"$zentor" --all-pairs -r --window 64 --html twenty.html --output twenty.txt twenty >/dev/null ||
  fail "the run on twenty files failed"
link=$(python3 - <<'PYTHON'
import json, re
page = open("twenty.html", encoding="utf-8").read()
data = json.loads(re.search(r'id="zentor-pairs">(.*?)</script>', page, re.S).group(1))
names = [name for name, _, _ in data["files"]]
print("#pair=%d,%d" % (names.index("a <b> & \"q\" 'x'.txt"),
                       names.index("deep/folder/with/a/long/name/member-of-family-x.bin")))
PYTHON
)
probe twenty.html "" "$link" twenty.dom
python3 - <<'PYTHON' || fail "the page of twenty files does not name what it shows"
import html, re, json
dom = open("twenty.dom", encoding="utf-8").read()
out = json.loads(html.unescape(re.search(r'<pre id="probe">(.*?)</pre>', dom, re.S).group(1)))
seen = out["before"]
assert out["error"] is None, out["error"]
assert seen["drawn"], "not drawn to its end"
# The rows and columns carry the names of the nine files with a pair, cut to
# 28 characters where longer, each with its whole name on hover.
lines = [l.split("\t") for l in open("twenty.txt", "rb").read().decode("utf-8", "replace").splitlines()[8:]]
paired = {name for line in lines for name in line[:2]}
assert len(paired) == 9 and seen["matrixLabelled"] and not seen["zoomShown"], seen
assert sorted(seen["rowTitles"]) == sorted(paired) and sorted(seen["colTitles"]) == sorted(paired), seen
long_name = "deep/folder/with/a/long/name/member-of-family-x.bin"
for label, title in zip(seen["rows"] + seen["cols"], seen["rowTitles"] + seen["colTitles"]):
    assert label == (title if len(title) <= 28 else "\u2026" + title[-27:]), (label, title)
assert "a <b> & \"q\" 'x'.txt" in seen["rows"] and "bad\ufffdbyte.txt" in seen["rows"], seen["rows"]
assert "row's share found in column" in seen["direction"], seen["direction"]
assert seen["alone"].startswith("11 of 20 files share nothing at this threshold"), seen["alone"]
assert sorted(seen["aloneItems"]) == ["solo%02d.bin" % k for k in range(11)], seen["aloneItems"]
# Every pair in the list, both directions spelled out with the names.
expected = {"%s in %s: %.4f; %s in %s: %.4f" % (a, b, float(ab), b, a, float(ba)) for a, b, ab, ba, *_ in lines}
assert set(seen["pairs"]) == expected, (seen["pairs"], expected)
assert seen["pairCount"] == "%d pairs." % len(lines), seen["pairCount"]
# The pair of the link: offsets under the strips, from 0 to the file's end,
# the scale as wide as the strip.
assert seen["scaleA"] == ["0", "2.0 KiB", "4.0 KiB", "6.0 KiB", "8.0 KiB"], seen["scaleA"]
assert seen["scaleB"] == ["0", "750 B", "1.5 KiB", "2.2 KiB", "2.9 KiB"], seen["scaleB"]
left, right = seen["stripEdges"]
assert abs(seen["scaleEdges"][0] - left) <= 2 and abs(seen["scaleEdges"][1] - right) <= 2, seen
assert 'id="pair-a-in">a &lt;b&gt; &amp; "q" \'x\'.txt in ' + long_name + "<" in dom
PYTHON

# 4. Two thousand small files: 1200 in families of 2 to 10 members, each a
# slice of its family's text with bytes of its own around it, and 800 that
# share nothing.
python3 - <<'PYTHON'
import os, random
os.mkdir("thousands")
rng = random.Random(7)
made, family = 0, 0
while made < 1200:
    text = rng.randbytes(1200)
    for member in range(min(rng.randrange(2, 11), 1200 - made)):
        start = rng.randrange(400)
        data = rng.randbytes(rng.randrange(200)) + text[start:start + 400 + rng.randrange(400)] + rng.randbytes(rng.randrange(200))
        open("thousands/fam%03d_%d.bin" % (family, member), "wb").write(data)
        made += 1
    family += 1
for k in range(800):
    open("thousands/alone%03d.bin" % k, "wb").write(rng.randbytes(300 + rng.randrange(500)))
PYTHON
"$zentor" --all-pairs --window 64 --jobs 2 --html thousands.html --output thousands.txt thousands >/dev/null ||
  fail "the run on 2000 files failed"
probe thousands.html "fam010_" "" thousands.dom
python3 - <<'PYTHON' || fail "the page of 2000 files is not light or not usable"
import html, json, os, re
dom = open("thousands.dom", encoding="utf-8").read()
page = open("thousands.html", encoding="utf-8").read()
data = json.loads(re.search(r'id="zentor-pairs">(.*?)</script>', page, re.S).group(1))
names = [name for name, _, _ in data["files"]]
out = json.loads(html.unescape(re.search(r'<pre id="probe">(.*?)</pre>', dom, re.S).group(1)))
before, after = out["before"], out["after"]
assert out["error"] is None, out["error"]
assert before["drawn"], "not drawn to its end"
pairs = len(open("thousands.txt").read().splitlines()) - 8
# Light: at most 100 bytes for each file and each pair beside the fixed
# parts, and few elements: the pair list is cut, the matrix is one canvas.
size = os.path.getsize("thousands.html")
assert size <= 40000 + 100 * (2000 + pairs), (size, pairs)
assert before["elements"] <= 3 * 2000, before["elements"]
# The overview holds the 1200 files with pairs, the other 800 are counted
# and listed; each family's files sit side by side.
assert before["matrixWidth"] == 1200 and not before["matrixLabelled"] and before["zoomShown"], before
assert before["alone"].startswith("800 of 2000 files share nothing"), before["alone"]
assert len(before["aloneItems"]) == 800
family = [names[f].split("_")[0] for f in data["order"]]
runs = [family[0]] + [b for a, b in zip(family, family[1:]) if a != b]
assert len(runs) == len(set(runs)), "a family is split in the order"
assert len(before["zoomRows"]) == 40 and len(before["zoomCols"]) == 40, before
# The click on the middle row's cell moves the zoom there and opens the pair.
a, b = map(int, after["pair"].split(","))
where = data["order"].index(a), data["order"].index(b)
assert abs(where[0] - out["aimed"]) <= 2 and abs(where[1] - out["aimed"] - 1) <= 2, where
assert names[a] in after["zoomRows"] and names[b] in after["zoomCols"], after["zoomRows"]
# The pair list: the first 100 of all, then only the family asked for, each
# pair spelled out both ways.
assert len(before["pairs"]) == 100 and before["pairCount"].startswith("The first 100 of %d" % pairs)
family10 = [l for l in open("thousands.txt").read().splitlines()[1:] if l.startswith("fam010_")]
assert len(after["pairs"]) == len(family10) > 0, after["pairs"]
for item in after["pairs"]:
    assert re.fullmatch(r"(fam010_\d\.bin) in (fam010_\d\.bin): [01]\.\d{4}; \2 in \1: [01]\.\d{4}", item), item
PYTHON

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "all-pairs browser tests passed"
