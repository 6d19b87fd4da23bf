// The game's side of the page, inside the emscripten module: saves kept in IndexedDB, web
// requests through fetch, and the host calls handed to the page's host object.

// Saves: the files under /save live in memory while the game runs. They are read back from
// IndexedDB before the game starts, and after every commit the save and its WAL are put into
// IndexedDB in one transaction; the game's frames wait while one is on its way.
var VelmoraStore = {
  folder: "/save",
  db: null,
  inFlight: 0,
  failed: false,

  open: function () {
    return new Promise(function (resolve, reject) {
      if (typeof indexedDB === "undefined") return reject(new Error("this browser has no IndexedDB"));
      var request = indexedDB.open("velmora-drive", 1);
      request.onupgradeneeded = function () { request.result.createObjectStore("files"); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  },

  // Before main: every stored file back into the in-memory folder.
  load: function () {
    FS.mkdirTree(VelmoraStore.folder);
    return VelmoraStore.open().then(function (db) {
      VelmoraStore.db = db;
      return new Promise(function (resolve, reject) {
        var tx = db.transaction("files", "readonly");
        var files = tx.objectStore("files");
        var cursor = files.openCursor();
        var count = 0;
        cursor.onsuccess = function () {
          var c = cursor.result;
          if (!c) return;
          if (typeof c.key === "string" && c.key.indexOf(VelmoraStore.folder + "/") === 0) {
            FS.writeFile(c.key, new Uint8Array(c.value));
            if (/\.log(\.1)?$/.test(c.key)) VelmoraStore.logSizes[c.key] = c.value.byteLength;
            count++;
          }
          c.continue();
        };
        tx.oncomplete = function () { resolve(count); };
        tx.onerror = function () { reject(tx.error); };
      });
    });
  },

  save: function (path) {
    if (!VelmoraStore.db || path.indexOf(VelmoraStore.folder + "/") !== 0) return;
    var tx;
    try {
      tx = VelmoraStore.db.transaction("files", "readwrite");
      var files = tx.objectStore("files");
      // The WAL holds the latest commits until a checkpoint folds them into the file: the
      // two are stored together, so what is stored is always one consistent save.
      [path, path + "-wal"].forEach(function (name) {
        if (FS.analyzePath(name).exists) files.put(FS.readFile(name).slice().buffer, name);
        else files.delete(name);
      });
    } catch (e) {
      VelmoraStore.report(e);
      return;
    }
    if (!VelmoraStore.inFlight) VelmoraStore.since = performance.now();
    VelmoraStore.inFlight++;
    tx.oncomplete = function () {
      VelmoraStore.inFlight--;
      VelmoraStore.slow = false;
      if (VelmoraStore.failed) console.info("saves: the browser's storage takes writes again");
      VelmoraStore.failed = false;
    };
    tx.onerror = tx.onabort = function () {
      VelmoraStore.inFlight--;
      VelmoraStore.report(tx.error);
    };
  },

  // The game's log (and the one it rotated out) outlives the page too: put into IndexedDB
  // every few seconds while it grows. What the last few seconds added is kept in localStorage
  // as the page is hidden or left (IndexedDB may not finish then; localStorage writes at once),
  // and laid back onto the end of the stored log when the next page starts.
  logSizes: {},
  logNames: function () {
    try {
      return FS.readdir(VelmoraStore.folder).filter(function (n) { return /\.log(\.1)?$/.test(n); })
        .map(function (n) { return VelmoraStore.folder + "/" + n; });
    } catch (e) {
      return [];
    }
  },
  keepLog: function () {
    if (!VelmoraStore.db) return;
    VelmoraStore.logNames().forEach(function (name) {
      var size = FS.stat(name).size;
      if (VelmoraStore.logSizes[name] === size) return;
      try {
        var tx = VelmoraStore.db.transaction("files", "readwrite");
        tx.objectStore("files").put(FS.readFile(name).slice().buffer, name);
        tx.oncomplete = function () { VelmoraStore.logSizes[name] = size; };
      } catch (e) {
        // The log is worth less than the saves: a refused write is tried again next time.
      }
    });
  },
  keepLogTail: function () {
    VelmoraStore.keepLog();
    var name = VelmoraStore.folder + "/velmora-drive.log";
    try {
      if (!FS.analyzePath(name).exists) return;
      var from = VelmoraStore.logSizes[name] || 0, bytes = FS.readFile(name);
      if (bytes.length <= from || bytes.length - from > 262144) return;
      localStorage.setItem("velmora-log-tail", JSON.stringify({ from: from, text: new TextDecoder().decode(bytes.subarray(from)) }));
    } catch (e) {
      // No room or no localStorage: the tail since the last store is lost, the rest is kept.
    }
  },
  restoreLogTail: function () {
    var name = VelmoraStore.folder + "/velmora-drive.log";
    try {
      var tail = JSON.parse(localStorage.getItem("velmora-log-tail") || "null");
      localStorage.removeItem("velmora-log-tail");
      var size = FS.analyzePath(name).exists ? FS.stat(name).size : 0;
      // Only onto the very log it was cut from.
      if (tail && tail.from === size) FS.writeFile(name, new TextEncoder().encode(tail.text), { flags: "a" });
    } catch (e) {
      // A broken tail is dropped; the stored log stands.
    }
  },

  report: function (error) {
    if (!VelmoraStore.failed) console.error("saves: the browser's storage refused a save (" + error + "); the game keeps it in memory");
    VelmoraStore.failed = true;
  },

  // A storage that never answers must not freeze the game: after two seconds it plays on (the
  // save still completes whenever the browser gets to it).
  since: 0,
  pending: function () {
    if (!VelmoraStore.inFlight) return false;
    if (performance.now() - VelmoraStore.since < 2000) return true;
    if (!VelmoraStore.slow) console.warn("saves: the browser's storage is slow to answer; the game goes on meanwhile");
    VelmoraStore.slow = true;
    return false;
  }
};

// Web requests: the browser's fetch, with the game's time and size limits.
var VelmoraWeb = {
  answer: function (id, status, bytes, error) {
    var body = 0, length = 0, why = 0;
    if (bytes) {
      length = bytes.length;
      body = _malloc(Math.max(1, length));
      HEAPU8.set(bytes, body);
    }
    if (error) {
      var size = lengthBytesUTF8(error) + 1;
      why = _malloc(size);
      stringToUTF8(error, why, size);
    }
    _velmora_web_answer(id, status, body, length, why);
    if (body) _free(body);
    if (why) _free(why);
  },

  fetch: function (id, url, timeoutMs, maxBytes) {
    var abort = typeof AbortController !== "undefined" ? new AbortController() : null;
    var timer = setTimeout(function () { if (abort) abort.abort(); }, timeoutMs);
    var status = 0;
    fetch(url, { redirect: "follow", credentials: "omit", signal: abort ? abort.signal : undefined })
      .then(function (response) {
        status = response.status;
        var declared = Number(response.headers.get("content-length") || 0);
        if (declared > maxBytes) throw new Error("the answer is larger than " + maxBytes + " bytes");
        return response.arrayBuffer();
      })
      .then(function (buffer) {
        clearTimeout(timer);
        if (buffer.byteLength > maxBytes) throw new Error("the answer is larger than " + maxBytes + " bytes");
        VelmoraWeb.answer(id, status, new Uint8Array(buffer), "");
      })
      .catch(function (e) {
        clearTimeout(timer);
        VelmoraWeb.answer(id, status, null, abort && abort.signal.aborted ? "timed out" : String(e && e.message || e));
      });
  }
};

// Host calls go to window.VelmoraHost.call(method, args); it answers true when it handled the
// call, a string when the call failed (why), or undefined to leave it to the game's stand-in.
var VelmoraHostBridge = {
  call: function (method, args) {
    var host = typeof window !== "undefined" ? window.VelmoraHost : null;
    if (!host || typeof host.call !== "function") return undefined;
    try {
      return host.call(method, args);
    } catch (e) {
      return "the page's host failed: " + e;
    }
  }
};

// Sound may only start after the player touches the page: every audio context is resumed then.
Module["resumeAudio"] = function () {
  if (typeof AL === "undefined" || !AL.contexts) return;
  for (var id in AL.contexts) {
    var context = AL.contexts[id];
    if (context && context.audioCtx && context.audioCtx.state !== "running") context.audioCtx.resume();
  }
};

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  addRunDependency("velmora-saves");
  VelmoraStore.load()
    .then(function (count) { console.info("saves: " + count + " files read from the browser's storage"); })
    .catch(function (e) { console.error("saves: the browser's storage cannot be opened (" + e + "); this run saves nothing"); })
    .then(function () {
      VelmoraStore.restoreLogTail();
      removeRunDependency("velmora-saves");
      setInterval(VelmoraStore.keepLog, 5000);
      document.addEventListener("visibilitychange", function () { if (document.hidden) VelmoraStore.keepLogTail(); });
      window.addEventListener("pagehide", VelmoraStore.keepLogTail);
    });
  // The host's settings: host.json beside the page, and the query string over it.
  var config = Module["velmoraHostConfig"];
  if (config) {
    FS.writeFile("/host.json", JSON.stringify(config));
    Module["arguments"].push("--host-config", "/host.json");
  }
});
