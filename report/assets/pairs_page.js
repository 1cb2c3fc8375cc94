"use strict";
(function () {
  var data = JSON.parse(document.getElementById("zentor-pairs").textContent);
  var files = data.files, order = data.order, n = files.length;
  var position = new Array(n), byKey = {};
  order.forEach(function (f, k) { position[f] = k; });
  data.pairs.forEach(function (p) { byKey[p[0] + "," + p[1]] = p; });

  var cell = Math.max(1, Math.min(12, Math.floor(720 / Math.max(n, 1))));
  var matrix = document.getElementById("matrix");
  matrix.width = matrix.height = Math.max(1, n * cell);
  var g = matrix.getContext("2d");
  function colour(share) {
    var t = Math.max(0, Math.min(1, share));
    return "rgb(" + Math.round(255 - 242 * t) + "," + Math.round(255 - 184 * t) + "," + Math.round(255 - 63 * t) + ")";
  }
  function drawMatrix() {
    g.fillStyle = "#fff";
    g.fillRect(0, 0, matrix.width, matrix.height);
    g.fillStyle = "#9e9e9e";
    for (var k = 0; k < n; ++k) g.fillRect(k * cell, k * cell, cell, cell);
    data.pairs.forEach(function (p) {
      var i = position[p[0]], j = position[p[1]];
      g.fillStyle = colour(p[2]);
      g.fillRect(j * cell, i * cell, cell, cell);
      g.fillStyle = colour(p[3]);
      g.fillRect(i * cell, j * cell, cell, cell);
    });
  }

  function strip(canvas, pixels) {
    canvas.width = data.w;
    var s = canvas.getContext("2d");
    s.fillStyle = "#e3e8ee";
    s.fillRect(0, 0, canvas.width, canvas.height);
    s.fillStyle = "#1565c0";
    for (var k = 0; k + 1 < pixels.length; k += 2) s.fillRect(pixels[k], 0, pixels[k + 1] - pixels[k], canvas.height);
  }
  function text(id, value) { document.getElementById(id).textContent = value; }

  // Shows the pair of files a and b (numbers of the run's list), A first.
  function showPair(a, b) {
    var p = byKey[Math.min(a, b) + "," + Math.max(a, b)];
    var swap = a > b;
    var share = p ? (swap ? p[3] : p[2]) : 0, other = p ? (swap ? p[2] : p[3]) : 0;
    text("pair-a", files[a][0]); text("pair-a-len", files[a][1]);
    text("pair-b", files[b][0]); text("pair-b-len", files[b][1]);
    text("pair-a-share", share.toFixed(4)); text("pair-b-share", other.toFixed(4));
    strip(document.getElementById("strip-a"), p ? (swap ? p[5] : p[4]) : []);
    strip(document.getElementById("strip-b"), p ? (swap ? p[4] : p[5]) : []);
    document.getElementById("pair-none").hidden = true;
    document.getElementById("pair-shown").hidden = false;
    drawMatrix();
    g.strokeStyle = "#ef6c00";
    g.lineWidth = Math.max(1, cell / 4);
    g.strokeRect(position[b] * cell, position[a] * cell, cell, cell);
    document.body.setAttribute("data-pair", a + "," + b);
  }

  function fileAt(event) {
    var r = matrix.getBoundingClientRect();
    var x = Math.floor((event.clientX - r.left) * matrix.width / r.width / cell);
    var y = Math.floor((event.clientY - r.top) * matrix.height / r.height / cell);
    return x >= 0 && y >= 0 && x < n && y < n ? [order[y], order[x]] : null;
  }
  matrix.addEventListener("click", function (e) {
    var f = fileAt(e);
    if (f && f[0] !== f[1]) showPair(f[0], f[1]);
  });
  matrix.addEventListener("mousemove", function (e) {
    var f = fileAt(e);
    if (!f) return;
    var p = byKey[Math.min(f[0], f[1]) + "," + Math.max(f[0], f[1])];
    var share = f[0] === f[1] ? 1 : p ? (f[0] < f[1] ? p[2] : p[3]) : 0;
    matrix.title = files[f[0]][0] + " in " + files[f[1]][0] + ": " + share.toFixed(4);
  });

  function button(label, onClick) {
    var b = document.createElement("button");
    b.type = "button";
    b.textContent = label;
    b.addEventListener("click", onClick);
    return b;
  }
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

  var strongest = data.pairs.slice().sort(function (x, y) {
    return Math.max(y[2], y[3]) - Math.max(x[2], x[3]) || x[0] - y[0] || x[1] - y[1];
  }).slice(0, 50);
  var strongestList = document.querySelector("#strongest ol");
  strongest.forEach(function (p) {
    var li = document.createElement("li");
    li.appendChild(button(files[p[0]][0] + " and " + files[p[1]][0] + ": " + p[2].toFixed(4) + " / " + p[3].toFixed(4),
                          function () { showPair(p[0], p[1]); }));
    strongestList.appendChild(li);
  });

  drawMatrix();
  var asked = /^#pair=(\d+),(\d+)$/.exec(location.hash);
  if (asked && +asked[1] < n && +asked[2] < n && asked[1] !== asked[2]) showPair(+asked[1], +asked[2]);
  document.body.setAttribute("data-drawn-ms", String(Math.round(performance.now())));
})();
