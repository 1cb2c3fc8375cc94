#!/usr/bin/env bash
# The HTML report in a real browser, headless Chromium, opened from a file:
# a screenshot shows the runs a target shares filled where they lie in the
# source, and below them the source that shared windows cover; pressing a
# column's button (through the page's "#sort=" link) reorders the rows; names
# with a tab, quotes, markup characters and a byte that is not UTF-8 show
# readably in the page and in valid JSON rows; a page of long names and
# messages fits a window 1400 pixels wide, and a target that is the source
# itself is said to be left out of the overview.
# Usage: html_browser_test.sh ZENTOR. Exits 77 (skipped) without chromium.
set -euo pipefail
browser=$(command -v chromium || true)
if [ -z "$browser" ]; then
  echo "chromium is not installed: the browser tests are skipped"
  exit 77
fi
zentor=$(realpath "$1")
tests=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$tests/seeded_text.sh"

# browse OUTPUT-OPTION URL: one headless Chromium run with a fresh profile,
# tried again (up to three times) when it leaves no output. The window is
# $size pixels, its scroll bars hidden while $bars says so.
size=1400,900
bars=--hide-scrollbars
browse() {
  local attempt
  for attempt in 1 2 3; do
    rm -rf "$work/profile"
    if timeout 120 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$work/profile" --force-device-scale-factor=1 $bars \
      --window-size="$size" "$@" 2>>"$work/browser.log"; then
      return 0
    fi
    echo "chromium attempt $attempt failed" >&2
  done
  tail -20 "$work/browser.log" >&2
  return 1
}

text 1 20000 >a.txt
text 2 20000 >b.txt
cat a.txt b.txt >source.txt
mkdir one several
# Shares exactly the source's second half: the byte before it differs.
{ text 3 19999; printf '#'; cat b.txt; } >one/second_half.bin

# 1. The filled half of the target's strip, read from a screenshot: each row
# of pixels through the strip's upper band holds its grey and blue only, 400
# pixels in all, grey first and blue from the middle on. The lower band shows
# the source that shared windows cover in amber where the page's data gives
# it (the second half), else grey throughout.
"$zentor" --window 64 --html one.html --output one.txt source.txt one >/dev/null 2>&1
if grep -q '"c":\[\]' one.html; then spans=0; else spans=200; fi
browse --screenshot="$work/shot.png" "file://$work/one.html" >/dev/null
convert shot.png txt:- | awk -F'[,: ]+' -v spans="$spans" '
  / #1565C0 / { blue[$2] = blue[$2] " " $1 }
  / #E3E8EE / { grey[$2] = grey[$2] " " $1 }
  / #F9A825 / { amber[$2] = amber[$2] " " $1 }
  END {
    for (y in blue) {
      n = split(grey[y], g, " "); m = split(blue[y], b, " ")
      if (n + m != 400) continue
      ++bands; if (last == "" || y + 0 > last) last = y + 0
      for (i = 1; i <= n; i++) if (g[i] + 0 >= b[1] + 0) { print "grey right of blue"; exit 1 }
      if (n != 200 || m != 200) { print n " grey and " m " blue pixels, not 200 each"; exit 1 }
      if (b[m] - g[1] != 399) { print "the strip is not one stretch"; exit 1 }
    }
    if (bands < 8) { print "no strip of 400 grey and blue pixels in the screenshot"; exit 1 }
    for (y = last + 2; y <= last + 6; y++) {
      n = split(grey[y], g, " "); m = split(amber[y], a, " ")
      if (n + m != 400 || m != spans) { print "row " y ": " n " grey and " m " amber, not " spans " amber"; exit 1 }
      if (m > 0 && (a[1] + 0 != g[n] + 1 || a[1] + 0 != g[1] + 200)) { print "amber not on the second half"; exit 1 }
    }
  }' || fail "the second half of the strip is not the filled one"

# 2. Sorting by cc through the browser: the rows come in name order; one
# press of cc puts the largest first, a second press the smallest.
cp source.txt several/copy.bin
head -c 10000 source.txt >several/first_quarter.bin
cp one/second_half.bin several/
text 4 30000 >several/unrelated.bin
"$zentor" --window 64 --html several.html --output several.txt source.txt several >/dev/null 2>&1
rows() {  # FRAGMENT: the File cells of the table's rows, in the page's order
  browse --dump-dom "file://$work/several.html$1" |
    grep -o '<tr data-i="[0-9]*"><td class="file">[^<]*' | sed 's/.*<td class="file">//' | tr '\n' ' '
}
expect_rows() {  # FRAGMENT EXPECTED
  local got
  got=$(rows "$1")
  [ "$got" = "$2" ] || fail "rows after '$1': '$got', expected '$2'"
}
expect_rows "" "copy.bin first_quarter.bin second_half.bin unrelated.bin "
expect_rows "#sort=cc" "copy.bin second_half.bin first_quarter.bin unrelated.bin "
expect_rows "#sort=cc,cc" "unrelated.bin first_quarter.bin second_half.bin copy.bin "
browse --dump-dom "file://$work/several.html#sort=cc" | grep -q 'aria-sort="descending"><button type="button" data-type="number">cc<' ||
  fail "the cc column is not marked as sorted"

# 3. A name with a tab, quotes, markup characters and a byte that is not
# UTF-8: the page shows it as text (the tab as its picture, the byte as
# U+FFFD), the JSON rows are valid JSON with the same repair, and the list
# of runs writes it as the report does.
odd=$(printf 'odd\t"q" <b>&amp; \xff.bin')
mkdir odd
cp one/second_half.bin "odd/$odd"
"$zentor" --window 64 --json --segments odd-runs.txt --html odd.html --output odd.txt \
  source.txt odd >odd.json 2>/dev/null || fail "the run with an odd name failed"
shown=$(printf 'odd\xe2\x90\x89"q" &lt;b&gt;&amp;amp; \xef\xbf\xbd.bin')
browse --dump-dom "file://$work/odd.html" >odd.dom
grep -qF "<td class=\"file\">$shown</td>" odd.dom || fail "the odd name is not shown as text in the page"
grep -q '<b>' odd.dom && fail "markup of a name became an element"
python3 - odd.json <<'PYTHON' || fail "the JSON rows are not valid or lost the name"
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert len(rows) == 1, rows
assert rows[0]["File"] == 'odd\t"q" <b>&amp; \ufffd.bin', rows[0]["File"]
assert rows[0]["nseg"] == 1 and rows[0]["max_seg"] == 20000, rows[0]
PYTHON
reported=$(printf 'odd?"q" <b>&amp; \xff.bin')
[ "$(sed -n 2p odd-runs.txt | cut -f1)" = "$reported" ] || fail "the list of runs names the target otherwise"
[ "$(sed -n 10p odd.txt | cut -f1)" = "$reported" ] || fail "the report names the target otherwise"

# 4. A page of long names, a long message and the source itself among the
# targets: 1400 pixels wide, its vertical scroll bar shown, it needs no
# horizontal one (a script added to a copy of the page measures it), it
# names the source itself, leaves it out of the overview and labels the
# strips and the plot.
long=long_names
mkdir "$long"
for name in an_uncommonly_long_file_name_that_goes_on_and_on_and_on_for_a_while.txt \
  another_file_whose_name_will_not_fit_in_any_reasonable_column_at_all.bin; do
  cp source.txt "$long/$name"
done
{ ls -d "$long"/*; echo source.txt; echo "$long/a_missing_file_with_a_long_name_that_makes_a_long_message.txt"; } >long.txt
"$zentor" --window 64 --html long.html --output long-report.txt --targets-from long.txt source.txt \
  >/dev/null 2>&1 && fail "a missing target did not fail the run"
sed 's#</body>#<script>document.body.setAttribute("data-fit", document.documentElement.scrollWidth + " " + document.documentElement.clientWidth)</script></body>#' \
  long.html >long-fit.html
bars='' size=1400,400 browse --dump-dom "file://$work/long-fit.html" >long.dom
read -r scroll client < <(grep -o 'data-fit="[0-9]* [0-9]*"' long.dom | tr -dc '0-9 \n')
[ -n "$client" ] && [ "$client" -lt 1400 ] || fail "no vertical scroll bar: $client pixels inside"
[ -n "$client" ] && [ "$scroll" -le "$client" ] ||
  fail "the page is $scroll pixels wide in a window of $client"
for part in '<small>the source itself</small>' '(but the source itself, which is among the targets)' \
  'Source across' 'target down' '<span>20000</span><span>40000 bytes</span>' 'a shared run (behind cc)' '(src_shared)'; do
  grep -qF "$part" long.dom || fail "the page does not show '$part'"
done

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "browser tests passed"
