// The phone page around the game: a canvas over the whole screen at the device's pixel ratio,
// touch that never scrolls or zooms the page, landscape, fullscreen, sound after the first
// touch, tilt from the device's motion sensors, the browser's back as the game's back key, and
// the host object a publisher may replace.
(function () {
  "use strict";
  var pageStart = performance.now();
  var canvas = document.getElementById("canvas");
  var status = document.getElementById("status");
  var query = new URLSearchParams(location.search);

  // The default host: everything is left to the game's own stand-in (its advert card, its
  // answers to the panel requests). A publisher sets window.VelmoraHost before this script, with
  // call(method, args) answering true, an error text, or undefined; its messages go back with
  // VelmoraHost.send(object, method, arg).
  var host = window.VelmoraHost || { call: function () { return undefined; } };
  host.send = function (object, method, arg) {
    if (!window.Module || !Module.calledRun) return false;
    Module.ccall("velmora_host_message", null, ["string", "string", "string"], [String(object), String(method), String(arg || "")]);
    return true;
  };
  window.VelmoraHost = host;

  // The page never scrolls, zooms or selects under a thumb.
  ["touchmove", "gesturestart", "gesturechange", "dblclick", "contextmenu"].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });

  // The first touch (or key) may start sound, ask for the sensors and turn the screen sideways.
  var started = false;
  function firstTouch() {
    if (window.Module && Module.resumeAudio) Module.resumeAudio();
    if (started) return;
    started = true;
    askForTilt();
    lockLandscape();
  }
  ["touchstart", "pointerdown", "keydown"].forEach(function (name) {
    window.addEventListener(name, firstTouch, { capture: true, passive: true });
  });

  function lockLandscape() {
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function () {});
  }

  var fullscreen = document.getElementById("fullscreen");
  function showFullscreenButton() {
    var can = document.fullscreenEnabled || document.webkitFullscreenEnabled;
    fullscreen.hidden = !can || !!(document.fullscreenElement || document.webkitFullscreenElement);
  }
  fullscreen.addEventListener("click", function () {
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    var done = request.call(root, { navigationUI: "hide" });
    if (done && done.then) done.then(lockLandscape).catch(function () {});
  });
  document.addEventListener("fullscreenchange", showFullscreenButton);
  document.addEventListener("webkitfullscreenchange", showFullscreenButton);
  showFullscreenButton();

  // The button keeps off whatever the game shows on the screen at hand: its texts, controls,
  // bars, signs and the mirror. The game says where those are; the button takes the first free
  // spot along the top edge (from the middle outwards), then the bottom, then the sides, and
  // stays put while its spot is free. With no free spot on a screen it waits for the next one.
  var SIZE = 36, GAP = 8, STEP = 8;
  function shownBoxes() {
    var text = Module.ccall("velmora_shown_boxes", "string", [], []);
    var ratio = canvas.height / Math.max(1, canvas.clientHeight);
    return text.split("\n").filter(Boolean).map(function (line) {
      var v = line.split(" ").map(Number);
      // Touch pixels rise from the bottom; the page's fall from the top.
      return { left: v[0] / ratio, right: v[2] / ratio, top: canvas.clientHeight - v[3] / ratio, bottom: canvas.clientHeight - v[1] / ratio };
    });
  }
  function spotIsFree(spot, boxes) {
    return boxes.every(function (b) {
      return spot.x + SIZE + GAP <= b.left || b.right + GAP <= spot.x || spot.y + SIZE + GAP <= b.top || b.bottom + GAP <= spot.y;
    });
  }
  function spots() {
    var w = window.innerWidth, h = window.innerHeight, list = [], d;
    var across = function (y) {
      for (d = 0; d <= w / 2; d += STEP) {
        list.push({ x: Math.round(w / 2 - SIZE / 2 - d), y: y });
        if (d) list.push({ x: Math.round(w / 2 - SIZE / 2 + d), y: y });
      }
    };
    across(GAP);
    across(h - SIZE - GAP);
    for (d = GAP; d + SIZE <= h; d += STEP) list.push({ x: GAP, y: d }, { x: w - SIZE - GAP, y: d });
    return list.filter(function (s) { return s.x >= 0 && s.x + SIZE <= w; });
  }
  var placed = null;
  function placeFullscreenButton() {
    if (fullscreen.hidden || !window.Module || !Module.calledRun) return;
    var boxes = shownBoxes();
    if (placed && spotIsFree(placed, boxes)) return;
    placed = spots().find(function (s) { return spotIsFree(s, boxes); }) || null;
    fullscreen.style.visibility = placed ? "visible" : "hidden";
    if (placed) {
      fullscreen.style.left = placed.x + "px";
      fullscreen.style.top = placed.y + "px";
    }
  }
  setInterval(placeFullscreenButton, 250);
  window.addEventListener("resize", function () { placed = null; });

  // Tilt: gravity in the screen's frame, in g, the way the game reads a phone lying flat
  // (0, 0, -1). devicemotion gives it directly; deviceorientation's angles stand in without it.
  var sawMotion = false;
  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
    return typeof window.orientation === "number" ? window.orientation : 0;
  }
  function feedTilt(x, y, z) {
    if (!window.Module || !Module.calledRun) return;
    var a = screenAngle() * Math.PI / 180, c = Math.cos(a), s = Math.sin(a);
    Module._velmora_set_tilt(x * c - y * s, x * s + y * c, z);
  }
  function onMotion(e) {
    var g = e.accelerationIncludingGravity;
    if (!g || g.x === null) return;
    sawMotion = true;
    feedTilt(-g.x / 9.80665, -g.y / 9.80665, -g.z / 9.80665);
  }
  function onOrientation(e) {
    if (sawMotion || e.beta === null) return;
    var b = e.beta * Math.PI / 180, gm = e.gamma * Math.PI / 180;
    feedTilt(Math.cos(b) * Math.sin(gm), -Math.sin(b), -Math.cos(b) * Math.cos(gm));
  }
  function listenForTilt() {
    window.addEventListener("devicemotion", onMotion);
    window.addEventListener("deviceorientation", onOrientation);
  }
  function askForTilt() {
    // Some browsers give the sensors only after the player agrees, asked from a touch.
    var Motion = window.DeviceMotionEvent, Orientation = window.DeviceOrientationEvent;
    var asks = [Motion, Orientation].filter(function (E) { return E && typeof E.requestPermission === "function"; });
    if (!asks.length) return listenForTilt();
    Promise.all(asks.map(function (E) { return E.requestPermission(); }))
      .then(function (answers) { if (answers.indexOf("granted") >= 0) listenForTilt(); })
      .catch(function () {});
  }
  if (!window.DeviceMotionEvent || typeof DeviceMotionEvent.requestPermission !== "function") listenForTilt();

  // The browser's back (gesture, button or key) is the game's back key: one history entry of
  // our own is always there to go back from.
  history.replaceState({ velmora: "base" }, "");
  history.pushState({ velmora: "game" }, "");
  window.addEventListener("popstate", function () {
    if (window.Module && Module.calledRun) Module._velmora_back();
    history.pushState({ velmora: "game" }, "");
  });

  // Saves are worth keeping: ask the browser not to clear them under storage pressure.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

  // The host's settings: host.json beside the page, then the query string over it.
  function hostConfig() {
    return fetch("host.json", { cache: "no-cache" })
      .then(function (r) { return r.ok ? r.json() : {}; })
      .catch(function () { return {}; })
      .then(function (config) {
        if (!config || typeof config !== "object" || Array.isArray(config)) config = {};
        if (query.has("network")) config.network = query.get("network");
        if (query.has("promotionUrl")) config.promotionUrl = query.get("promotionUrl");
        if (query.has("interstitial")) config.interstitial = query.get("interstitial") === "true";
        return Object.keys(config).length ? config : null;
      });
  }

  // The game's log goes to the console; its first drawn frame takes the loading text away.
  function noteLine(text) {
    if (window.velmoraTimes.firstFrame === undefined && text.indexOf("First frame drawn") >= 0) {
      window.velmoraTimes.firstFrame = performance.now();
      status.hidden = true;
    }
  }

  var args = ["--data-dir", "/save"];
  if (query.has("scene")) args.push("--scene", query.get("scene"));
  window.velmoraTimes = { pageStart: pageStart };
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); noteLine(text); },
    printErr: function (text) { console.warn(text); noteLine(text); },
    setStatus: function (text) {
      status.textContent = text;
      status.hidden = !text || text === "Running...";
    },
    onAbort: function (what) { status.hidden = false; status.textContent = "The game stopped: " + what; }
  };
  canvas.addEventListener("webglcontextlost", function (e) {
    e.preventDefault();
    status.hidden = false;
    status.textContent = "The graphics were lost; reload the page to play on.";
  });

  hostConfig().then(function (config) {
    Module.velmoraHostConfig = config;
    var script = document.createElement("script");
    script.src = "velmora-drive.js";
    document.body.appendChild(script);
  });
})();
