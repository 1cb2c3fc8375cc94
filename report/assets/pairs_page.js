"use strict";
(function () {
  var data = JSON.parse(document.getElementById("zentor-pairs").textContent);
  var files = data.files, order = data.order, m = order.length;
  var position = {}, byKey = {};
  order.forEach(function (f, k) { position[f] = k; });
  data.pairs.forEach(function (p) { byKey[p[0] + "," + p[1]] = p; });
  var LABELLED = 60, OVERVIEW = 480, ZOOM = 40, ZOOM_CELL = 14;
  var shown = null;  // the pair on show, [a, b]

  function pairOf(a, b) { return byKey[Math.min(a, b) + "," + Math.max(a, b)]; }
  // The share of a's bytes that lie in b.
  function share(a, b) {
    if (a === b) return 1;
    var p = pairOf(a, b);
    return p ? (a < b ? p[2] : p[3]) : 0;
  }
  function colour(value) {
    var t = Math.max(0, Math.min(1, value));
    return "rgb(" + Math.round(255 - 242 * t) + "," + Math.round(255 - 184 * t) + "," + Math.round(255 - 63 * t) + ")";
  }
  function clamp(k, size) { return Math.max(0, Math.min(k, m - size)); }

  // A view of the matrix: the rows from r0 and the columns from c0 of the
  // order, size of each, cells of cell pixels, names beside it when labelled.
  function View(prefix, size, cell, labelled) {
    this.canvas = document.getElementById(prefix);
    this.rows = document.getElementById(prefix + "-rows");
    this.cols = document.getElementById(prefix + "-cols");
    this.size = size; this.cell = cell; this.labelled = labelled;
    this.r0 = 0; this.c0 = 0;
    this.canvas.width = this.canvas.height = Math.max(1, size * cell);
  }
  View.prototype.fill = function (g, row, col, value) {
    var i = row - this.r0, j = col - this.c0;
    if (i < 0 || j < 0 || i >= this.size || j >= this.size) return;
    g.fillStyle = colour(value);
    g.fillRect(j * this.cell, i * this.cell, this.cell, this.cell);
  };
  View.prototype.draw = function () {
    var g = this.canvas.getContext("2d"), view = this, c = this.cell;
    g.fillStyle = "#fff";
    g.fillRect(0, 0, this.canvas.width, this.canvas.height);
    g.fillStyle = "#9e9e9e";
    for (var k = Math.max(this.r0, this.c0); k < Math.min(this.r0, this.c0) + this.size; ++k) {
      g.fillRect((k - this.c0) * c, (k - this.r0) * c, c, c);
    }
    data.pairs.forEach(function (p) {
      var i = position[p[0]], j = position[p[1]];
      view.fill(g, i, j, p[2]);
      view.fill(g, j, i, p[3]);
    });
    if (shown && shown[0] in position && shown[1] in position) {
      g.strokeStyle = "#ef6c00";
      g.lineWidth = Math.max(1, c / 4);
      g.strokeRect((position[shown[1]] - this.c0) * c, (position[shown[0]] - this.r0) * c, c, c);
    }
    if (this.labelled) this.label();
  };
  View.prototype.label = function () {
    var view = this;
    function fill(box, start) {
      box.textContent = "";
      for (var k = start; k < Math.min(start + view.size, m); ++k) {
        var d = document.createElement("div"), f = files[order[k]];
        d.textContent = f[2];
        d.title = f[0];
        d.style[box === view.rows ? "height" : "width"] = view.cell + "px";
        d.style.lineHeight = view.cell + "px";
        box.appendChild(d);
      }
    }
    fill(this.rows, this.r0);
    fill(this.cols, this.c0);
  };
  // The files under a mouse event, [row file, column file], or null.
  View.prototype.at = function (event) {
    var r = this.canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - r.left) * this.canvas.width / r.width / this.cell);
    var y = Math.floor((event.clientY - r.top) * this.canvas.height / r.height / this.cell);
    if (x < 0 || y < 0 || x >= this.size || y >= this.size) return null;
    var i = this.r0 + y, j = this.c0 + x;
    return i < m && j < m ? [order[i], order[j]] : null;
  };
  View.prototype.listen = function () {
    var view = this;
    this.canvas.addEventListener("click", function (e) {
      var f = view.at(e);
      if (f && f[0] !== f[1]) showPair(f[0], f[1]);
    });
    this.canvas.addEventListener("mousemove", function (e) {
      var f = view.at(e);
      if (f) view.canvas.title = files[f[0]][0] + " in " + files[f[1]][0] + ": " + share(f[0], f[1]).toFixed(4);
    });
  };

  // Up to LABELLED files the matrix has the names beside it; past that it is
  // an overview of OVERVIEW pixels at most beside the labelled zoom.
  var labelled = m <= LABELLED, side = labelled ? 720 : OVERVIEW;
  var matrix = new View("matrix", m, Math.max(1, Math.min(16, Math.floor(side / Math.max(m, 1)))), labelled);
  var zoom = null;
  if (!labelled) {
    document.getElementById("matrix-rows").hidden = document.getElementById("matrix-cols").hidden = true;
    document.querySelector("#matrix-grid .corner").hidden = true;
    document.getElementById("zoom-section").hidden = false;
    zoom = new View("zoom", ZOOM, ZOOM_CELL, true);
    // Past its pixels the overview is scaled down on the screen, its cells
    // blended rather than dropped.
    if (matrix.canvas.width > OVERVIEW) {
      matrix.canvas.style.width = matrix.canvas.style.height = OVERVIEW + "px";
      matrix.canvas.className = "scaled";
    }
    zoom.listen();
  }
  matrix.listen();
  document.getElementById("matrix-grid").hidden = !m;
  function drawAll() {
    matrix.draw();
    if (zoom) {
      zoom.draw();
      document.getElementById("zoom-range").textContent = "rows " + (zoom.r0 + 1) + " to " + Math.min(zoom.r0 + ZOOM, m) +
        " and columns " + (zoom.c0 + 1) + " to " + Math.min(zoom.c0 + ZOOM, m);
      var g = matrix.canvas.getContext("2d");
      g.strokeStyle = "#ef6c00";
      g.lineWidth = 1;
      g.strokeRect(zoom.c0 * matrix.cell + 0.5, zoom.r0 * matrix.cell + 0.5, ZOOM * matrix.cell - 1, ZOOM * matrix.cell - 1);
    }
  }
  // Moves the zoom so that it holds the cell of row file a and column file b.
  function zoomTo(a, b) {
    if (!zoom || !(a in position) || !(b in position)) return;
    var i = position[a], j = position[b];
    if (i >= zoom.r0 && i < zoom.r0 + ZOOM && j >= zoom.c0 && j < zoom.c0 + ZOOM) return;
    if (Math.abs(i - j) < ZOOM) {
      // Near the diagonal: one block of files for the rows and the columns.
      zoom.r0 = zoom.c0 = clamp(Math.round((i + j) / 2) - ZOOM / 2, ZOOM);
    } else {
      zoom.r0 = clamp(i - ZOOM / 2, ZOOM);
      zoom.c0 = clamp(j - ZOOM / 2, ZOOM);
    }
  }

  function text(id, value) { document.getElementById(id).textContent = value; }
  // A byte count as people read it: bytes, then KiB, MiB, GiB.
  function human(n) {
    if (n < 1024) return n + " B";
    var units = ["KiB", "MiB", "GiB"], v = n / 1024, u = 0;
    while (v >= 1024 && u < units.length - 1) { v /= 1024; ++u; }
    return (v < 100 ? v.toFixed(1) : String(Math.round(v))) + " " + units[u];
  }
  function strip(canvas, pixels) {
    canvas.width = data.w;
    var s = canvas.getContext("2d");
    s.fillStyle = "#e3e8ee";
    s.fillRect(0, 0, canvas.width, canvas.height);
    s.fillStyle = "#1565c0";
    for (var k = 0; k + 1 < pixels.length; k += 2) s.fillRect(pixels[k], 0, pixels[k + 1] - pixels[k], canvas.height);
  }
  // The offsets 0, a quarter, a half, three quarters and the end of a file
  // under its strip.
  function scale(id, length) {
    var box = document.getElementById(id);
    box.textContent = "";
    box.style.width = data.w + "px";
    for (var q = 0; q <= 4; ++q) {
      var offset = Math.round(length * q / 4), s = document.createElement("span");
      s.textContent = q === 0 ? "0" : human(offset);
      s.title = "byte " + offset;
      s.style.left = q * 25 + "%";
      box.appendChild(s);
    }
  }

  // Shows the pair of files a and b (numbers of the run's list), A first.
  function showPair(a, b) {
    var p = pairOf(a, b), swap = a > b;
    text("pair-a", files[a][0]); text("pair-a-len", files[a][1]);
    text("pair-b", files[b][0]); text("pair-b-len", files[b][1]);
    text("pair-a-in", files[a][0] + " in " + files[b][0]);
    text("pair-b-in", files[b][0] + " in " + files[a][0]);
    text("pair-a-share", share(a, b).toFixed(4)); text("pair-b-share", share(b, a).toFixed(4));
    strip(document.getElementById("strip-a"), p ? (swap ? p[5] : p[4]) : []);
    strip(document.getElementById("strip-b"), p ? (swap ? p[4] : p[5]) : []);
    scale("scale-a", files[a][1]);
    scale("scale-b", files[b][1]);
    document.getElementById("pair-none").hidden = true;
    document.getElementById("pair-shown").hidden = false;
    shown = [a, b];
    zoomTo(a, b);
    drawAll();
    document.body.setAttribute("data-pair", a + "," + b);
  }

  function button(label, onClick) {
    var b = document.createElement("button");
    b.type = "button";
    b.textContent = label;
    b.addEventListener("click", onClick);
    return b;
  }

  text("alone-count", data.alone.length + " of " + files.length + " files share nothing at this threshold and are left out of the matrix.");
  var aloneList = document.querySelector("#alone ol");
  data.alone.forEach(function (f) {
    var li = document.createElement("li");
    li.textContent = files[f][0];
    aloneList.appendChild(li);
  });
  if (!data.alone.length) document.querySelector("#alone details").hidden = true;

  var familyList = document.querySelector("#families ol");
  data.families.forEach(function (family) {
    var li = document.createElement("li");
    li.appendChild(document.createTextNode(family.length + " files: "));
    family.forEach(function (f, k) {
      if (k > 0) li.appendChild(document.createTextNode(", "));
      var next = family[(k + 1) % family.length];
      li.appendChild(button(files[f][0], function () { showPair(f, next); }));
    });
    familyList.appendChild(li);
  });
  if (!data.families.length) familyList.parentNode.appendChild(document.createTextNode("None."));

  // The pair list: filtered by a part of either name, sorted, the first
  // LISTED shown.
  var LISTED = 100;
  var pairList = document.querySelector("#strongest ol");
  var filter = document.getElementById("pair-filter"), sortBy = document.getElementById("pair-order");
  var byStrength = data.pairs.slice().sort(function (x, y) {
    return Math.max(y[2], y[3]) - Math.max(x[2], x[3]) || x[0] - y[0] || x[1] - y[1];
  });
  var byName = null;
  function listPairs() {
    if (sortBy.value === "name" && !byName) {
      byName = data.pairs.slice().sort(function (x, y) {
        var a = files[x[0]][0], b = files[y[0]][0], c = files[x[1]][0], d = files[y[1]][0];
        return a < b ? -1 : a > b ? 1 : c < d ? -1 : c > d ? 1 : 0;
      });
    }
    var wanted = filter.value.toLowerCase(), matching = 0;
    pairList.textContent = "";
    (sortBy.value === "name" ? byName : byStrength).forEach(function (p) {
      var a = files[p[0]][0], b = files[p[1]][0];
      if (wanted && a.toLowerCase().indexOf(wanted) < 0 && b.toLowerCase().indexOf(wanted) < 0) return;
      if (++matching > LISTED) return;
      var li = document.createElement("li");
      li.appendChild(button(a + " in " + b + ": " + p[2].toFixed(4) + "; " + b + " in " + a + ": " + p[3].toFixed(4),
                            function () { showPair(p[0], p[1]); }));
      pairList.appendChild(li);
    });
    text("pair-count", matching > LISTED ? "The first " + LISTED + " of " + matching + " pairs; narrow them with the filter."
                                         : matching + (matching === 1 ? " pair." : " pairs."));
  }
  filter.addEventListener("input", listPairs);
  sortBy.addEventListener("change", listPairs);
  listPairs();

  drawAll();
  var asked = /^#pair=(\d+),(\d+)$/.exec(location.hash);
  if (asked && +asked[1] < files.length && +asked[2] < files.length && asked[1] !== asked[2]) showPair(+asked[1], +asked[2]);
  document.body.setAttribute("data-drawn-ms", String(Math.round(performance.now())));
})();
