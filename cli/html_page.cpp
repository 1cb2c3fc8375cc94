// The page's markup, style and script. Colours: a target's shared runs blue
// on grey in the upper band of its strip, the source that windows shared
// with it cover amber in the lower band, the source covered by any target
// green, by how many targets purple (darker: more), the plot's dots red. The
// page fits a window 1400 pixels wide: long names and messages wrap, and the
// column names may break after an underscore.
//
// The script sorts the table when a column's button is pressed (first press:
// largest numbers or A to Z first; next press: the other way). A link may ask
// for a sorted view: "#sort=cc" presses cc's button once when the page opens,
// "#sort=cc,cc" twice.
#include "cli/html_page.h"

namespace zentor::cli {

// Leaves the head element open: kPageStyle closes it and opens the body, so what is written
// between the two pieces lands in the head. This piece has to be the very first output, because a
// browser that meets other text before the doctype falls back to quirks mode, and the charset
// declaration counts only near the start of the document. File names in the page are read as UTF-8
// on its account. In C++ a const array at namespace scope is private to its file unless an earlier
// declaration says extern, so these definitions depend on one to be usable elsewhere.
const char kPageStart[] = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";

// The literal is raw so that CSS escapes survive: in an ordinary literal \25B2 would be read as
// the octal character \25 followed by "B2". The arrows hang on aria-sort, which sortBy() in
// kPageScript sets on each header: a number column pressed first becomes "descending", pressed
// again "ascending", and the other columns get "none" and no arrow. The legend's colours are
// written a second time in the script's drawing code, so a colour changed here alone makes the
// legend disagree with the strips. "pixelated" keeps the one-pixel columns sharp when the browser
// scales a canvas.
const char kPageStyle[] = R"page(<style>
body { font: 14px/1.4 sans-serif; margin: 16px; color: #222; background: #fff; }
h1 { font-size: 20px; margin: 0 0 8px; }
h2 { font-size: 16px; margin: 16px 0 4px; }
dl.job { display: grid; grid-template-columns: max-content auto; gap: 2px 12px; margin: 0; }
dl.job dt { font-weight: bold; }
dl.job dd { margin: 0; overflow-wrap: anywhere; }
canvas { display: block; image-rendering: pixelated; }
.overview p { margin: 6px 0 2px; }
.scale { display: flex; justify-content: space-between; font-size: 12px; color: #555; }
table { border-collapse: collapse; margin-top: 8px; }
th, td { padding: 2px 4px; border-bottom: 1px solid #ddd; text-align: right; white-space: nowrap; }
th { vertical-align: bottom; white-space: normal; }
td:first-child, th.text { text-align: left; }
td.file { white-space: normal; overflow-wrap: anywhere; min-width: 11em; max-width: 16em; }
td.file small { color: #555; }
td.msg { text-align: left; white-space: normal; overflow-wrap: anywhere; min-width: 8em; }
th.axes { font-weight: normal; font-size: 12px; white-space: nowrap; }
th .scale { display: grid; grid-template-columns: 1fr auto 1fr; font-weight: normal;
            border-top: 1px solid #999; margin-top: 2px; }
th .scale span:last-child { text-align: right; }
.legend { display: flex; flex-wrap: wrap; gap: 4px 16px; margin-top: 16px; font-size: 13px; }
.legend i { display: inline-block; width: 14px; height: 10px; margin-right: 4px; vertical-align: -1px; }
.legend .run { background: #1565c0; }
.legend .span { background: #f9a825; }
.legend .none { background: #e3e8ee; }
.legend .dot { background: #c62828; width: 4px; height: 4px; vertical-align: 2px; margin: 0 9px 0 5px; }
th button { font: inherit; font-weight: bold; background: none; border: 0; padding: 2px; cursor: pointer; }
th button:focus-visible { outline: 2px solid #1565c0; }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
td.strip, td.plot { padding: 3px 6px; }
</style>
</head>
<body>
)page";

const char kPageOverview[] = R"page(<section class="overview">
<h2>Where the source is shared</h2>
<p>Covered by any target <span id="left-out"></span></p>
<canvas id="any" height="14" role="img" aria-label="Source covered by any target"></canvas>
<p>Covered by how many targets <span id="most"></span></p>
<canvas id="many" height="14" role="img" aria-label="Source covered by how many targets"></canvas>
<div class="scale"><span>0</span><span id="length"></span></div>
</section>
)page";

// Fixed text that the script never touches, so its wording and its classes must be kept in step
// with drawRow(). There the runs fill pixel rows 0 to 9 of a strip, row 10 is the white line, and
// the covered source starts at row 11. The two bands can differ at one place, because the runs are
// found greedily while the lower band shows every byte in a shared window. A plot dot is one
// number i that holds both offsets: across i % side, down floor(i / side), so with a side of 100
// the number 250 is drawn at 50 across and 2 down.
const char kPageLegend[] = R"page(<div class="legend" role="note">
<span><i class="run"></i>a shared run (behind cc)</span>
<span><i class="span"></i>source bytes in windows of n bytes that the target also holds (src_shared)</span>
<span><i class="none"></i>not shared</span>
<span><i class="dot"></i>plot: each run drawn from its source offset (across) and target offset (down)</span>
</div>
)page";

// Runs as soon as it is parsed, so the JSON element "zentor-data" and the table "rows" must stand
// before it. A row's data-i is its index in data.rows; it finds the drawing data after a sort and
// breaks ties in the original order. Empty data-v values become null and sort last in both
// directions, because way is not applied to them. The sort asked for in the link comes before the
// snapshot of rows, so the first 60 drawn are those on top. The literal needs the delimiter "page"
// since the script holds a parenthesis followed by a quote.
const char kPageScript[] = R"page(<script>
"use strict";
(function () {
  var data = JSON.parse(document.getElementById("zentor-data").textContent);
  var width = data.w, side = data.p;

  function strip(canvas, background) {
    var g = canvas.getContext("2d");
    g.fillStyle = background;
    g.fillRect(0, 0, canvas.width, canvas.height);
    return g;
  }

  // [1, first pixel, end pixel, source, target, length] of one run, or
  // [runs, first pixel, end pixel, source begin, source end] of several.
  function stretchText(s) {
    return s[0] === 1
        ? "source " + s[3] + " to " + (s[3] + s[5]) + ", target " + s[4] + " to " + (s[4] + s[5]) +
              ", " + s[5] + " bytes"
        : s[0] + " runs within source " + s[3] + " to " + s[4];
  }

  // [first pixel, end pixel, source begin, source end] of covered source.
  function spanText(c) {
    return "source " + c[2] + " to " + c[3] + " lies in windows shared with the target";
  }

  // The upper band holds the runs behind cc, the lower band (below a white
  // line) the source that shared windows cover.
  var runBand = 10, spanTop = 11;
  function drawRow(row, cells) {
    var stripCanvas = cells[1].firstChild, plotCanvas = cells[2].firstChild;
    var g = strip(stripCanvas, "#e3e8ee");
    g.fillStyle = "#ffffff";
    g.fillRect(0, runBand, width, spanTop - runBand);
    g.fillStyle = "#1565c0";
    row.s.forEach(function (s) { g.fillRect(s[1], 0, s[2] - s[1], runBand); });
    g.fillStyle = "#f9a825";
    row.c.forEach(function (c) { g.fillRect(c[0], spanTop, c[1] - c[0], stripCanvas.height - spanTop); });
    stripCanvas.title = row.s.length ? row.s.length + " shared stretches; point at one for its offsets"
                                     : "nothing shared";
    stripCanvas.setAttribute("role", "img");
    var said = row.s.slice(0, 20).map(stretchText).concat(row.c.slice(0, 20).map(spanText));
    stripCanvas.setAttribute("aria-label", said.length
        ? "Shared: " + said.join("; ") + (row.s.length > 20 || row.c.length > 20 ? "; ..." : "")
        : "Nothing shared");
    stripCanvas.addEventListener("mousemove", function (e) {
      var x = Math.floor(e.offsetX * width / stripCanvas.clientWidth);
      var y = e.offsetY * stripCanvas.height / stripCanvas.clientHeight;
      var hit;
      if (y >= spanTop) {
        hit = row.c.filter(function (c) { return x >= c[0] && x < c[1]; })[0];
        stripCanvas.title = hit ? spanText(hit) : "no shared window here";
      } else {
        hit = row.s.filter(function (s) { return x >= s[1] && x < s[2]; })[0];
        stripCanvas.title = hit ? stretchText(hit) : "nothing shared here";
      }
    });
    var p = strip(plotCanvas, "#f3f3f3");
    p.fillStyle = "#c62828";
    row.d.forEach(function (i) { p.fillRect(i % side, Math.floor(i / side), 1, 1); });
    plotCanvas.title = "source offset left to right, target offset top to bottom";
  }

  function drawOverview() {
    var most = Math.max.apply(null, data.cover.concat([0]));
    ["any", "many"].forEach(function (id) { document.getElementById(id).width = width; });
    document.querySelector(".scale").style.width = width + "px";
    var any = strip(document.getElementById("any"), "#e3e8ee");
    var many = strip(document.getElementById("many"), "#e3e8ee");
    data.cover.forEach(function (n, x) {
      if (n === 0) return;
      any.fillStyle = "#2e7d32";
      any.fillRect(x, 0, 1, 14);
      many.fillStyle = "rgba(106, 27, 154, " + (0.15 + 0.85 * n / most).toFixed(3) + ")";
      many.fillRect(x, 0, 1, 14);
    });
    document.getElementById("most").textContent = "(darkest: " + most + ")";
    document.getElementById("left-out").textContent = data.self === 0 ? ""
        : data.self === 1 ? "(but the source itself, which is among the targets)"
        : "(but the " + data.self + " targets that are the source itself)";
    document.getElementById("length").textContent = data.len + " bytes";
  }

  var body = document.getElementById("rows").tBodies[0];
  var buttons = Array.prototype.slice.call(document.querySelectorAll("#rows thead button"));
  var sorted = { column: -1, way: 0 };

  function key(tr, column, numeric) {
    var cell = tr.cells[column];
    if (!numeric) return cell.textContent;
    var v = cell.getAttribute("data-v");
    return v === "" ? null : parseFloat(v);
  }

  function sortBy(column, numeric) {
    var way = sorted.column === column ? -sorted.way : (numeric ? -1 : 1);
    sorted = { column: column, way: way };
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = key(a, column, numeric), y = key(b, column, numeric);
      var c = 0;
      if (x === null || y === null) c = (x === null) - (y === null);
      else c = way * (numeric ? x - y : x.localeCompare(y));
      return c || a.getAttribute("data-i") - b.getAttribute("data-i");
    });
    var fragment = document.createDocumentFragment();
    rows.forEach(function (r) { fragment.appendChild(r); });
    body.appendChild(fragment);
    buttons.forEach(function (b) {
      var th = b.parentNode;
      th.setAttribute("aria-sort", th.cellIndex !== column ? "none" : way > 0 ? "ascending" : "descending");
    });
  }

  buttons.forEach(function (b) {
    b.addEventListener("click", function () {
      sortBy(b.parentNode.cellIndex, b.getAttribute("data-type") === "number");
    });
  });
  var asked = /^#sort=(.*)$/.exec(location.hash);
  if (asked) {
    decodeURIComponent(asked[1]).split(",").forEach(function (name) {
      buttons.forEach(function (b) { if (b.textContent === name) b.click(); });
    });
  }
  // The first rows are drawn at once, the others in batches that let the
  // page answer meanwhile.
  var rows = Array.prototype.slice.call(body.rows), drawn = 0;
  function drawSome(count) {
    for (var end = Math.min(rows.length, drawn + count); drawn < end; ++drawn) {
      drawRow(data.rows[+rows[drawn].getAttribute("data-i")], rows[drawn].cells);
    }
    if (drawn < rows.length) {
      setTimeout(function () { drawSome(200); }, 0);
    } else {
      document.body.setAttribute("data-drawn-ms", String(Math.round(performance.now())));
    }
  }
  drawOverview();
  drawSome(60);
  document.body.setAttribute("data-shown-ms", String(Math.round(performance.now())));
})();
</script>
</body>
</html>
)page";

}  // namespace zentor::cli
