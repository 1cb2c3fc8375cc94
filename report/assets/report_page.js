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
