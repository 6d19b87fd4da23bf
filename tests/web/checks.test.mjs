// The browser build in headless Chromium, held like a phone (844x390 CSS pixels, pixel ratio 2,
// touch): it draws, two thumbs drive, and a purchase outlives a reload.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { inflateSync } from "node:zlib";
import { resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, phonePage, waitForLine, PHONE } from "./browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(here, "../..", process.env.WEB_BUILD || "build-web", "site");
// Offline: no test reaches outside this machine, and the menu asks for no promotion.
const OFFLINE = "?network=offline";
let server, browser;

before(async () => {
  server = await serve(site);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function open(query, page) {
  page = page || (await phonePage(browser));
  page.lines.length = 0;
  await page.goto(server.url + query);
  await waitForLine(page, /First frame drawn/);
  return page;
}

const probe = (page, name) => page.evaluate((n) => Module.ccall("velmora_probe", "string", ["string"], [n]), name);
const pref = (page, key) => page.evaluate((k) => Module.ccall("velmora_pref_int", "number", ["string", "number"], [k, -1]), key);
const number = async (page, name) => Number(await probe(page, name));

// Where the game would tap the named object, in CSS pixels of the page.
async function locate(page, path) {
  const answer = await page.evaluate((p) => Module.ccall("velmora_locate", "string", ["string"], [p]), path);
  assert.ok(!answer.startsWith("!"), `${path}: ${answer.slice(1)}`);
  const [x, y] = answer.split(" ").map(Number);
  const height = await page.evaluate(() => Module.canvas.height);
  return { x: x / PHONE.deviceScaleFactor, y: (height - y) / PHONE.deviceScaleFactor };
}

async function frames(page, n) {
  const start = await number(page, "time.frameCount");
  const deadline = Date.now() + 20000;
  while ((await number(page, "time.frameCount")) < start + n) {
    if (Date.now() > deadline) throw new Error(`the game did not draw ${n} frames`);
    await new Promise((r) => setTimeout(r, 30));
  }
}

// A PNG screenshot as RGBA rows (8-bit RGB or RGBA, not interlaced: what Chromium writes).
function decodePng(buffer) {
  const width = buffer.readUInt32BE(16), height = buffer.readUInt32BE(20), type = buffer[25];
  const channels = type === 6 ? 4 : 3;
  const chunks = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at), kind = buffer.toString("ascii", at + 4, at + 8);
    if (kind === "IDAT") chunks.push(buffer.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks)), stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[y * stride + i] = (row[i] + predictor) & 255;
    }
  }
  return { width, height, channels, pixels };
}

test("the first frame is drawn at the phone's full resolution and is not blank", async () => {
  const page = await open(OFFLINE);
  await frames(page, 5);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor]);
  const shot = decodePng(await page.screenshot({ type: "png" }));
  const colours = new Set();
  let bright = 0;
  for (let i = 0; i < shot.pixels.length; i += shot.channels * 7) {
    const [r, g, b] = [shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]];
    colours.add((r >> 4) * 256 + (g >> 4) * 16 + (b >> 4));
    if (r + g + b > 600) bright++;
  }
  // The menu's sky, floor, car, coloured buttons and white letters.
  assert.ok(colours.size > 40, `only ${colours.size} colours on screen`);
  assert.ok(bright > 200, "no white text or car on screen");
  // The interface is drawn where it is laid out, at the screen's own pixels: the green Play
  // button and the last button of the right-hand column are where the game says they are.
  for (const name of ["Play", "More"]) {
    const at = await locate(page, name);
    const i = (Math.round(at.y * PHONE.deviceScaleFactor) * shot.width + Math.round(at.x * PHONE.deviceScaleFactor)) * shot.channels;
    const [r, g, b] = [shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]];
    assert.ok(at.x > 0 && at.x < PHONE.width && at.y > 0 && at.y < PHONE.height, `${name} is off the screen at ${at.x}, ${at.y}`);
    assert.ok(Math.max(r, g, b) - Math.min(r, g, b) > 20 || r + g + b > 400, `${name} is not drawn at ${at.x}, ${at.y}: rgb ${r} ${g} ${b}`);
  }
  assert.equal(await probe(page, "scene.name"), "MainMenu");
  await page.close();
});

test("two thumbs at once: one holds the pedal, one turns the wheel, and the car drives round a bend", async () => {
  const page = await open(OFFLINE + "&scene=FreeMap");
  await frames(page, 10);
  const pedal = await locate(page, "Gaz");
  // The wheel: a square a quarter of the screen wide at the bottom left (the default scheme).
  const side = PHONE.width * 0.25, wheel = { x: (PHONE.width - side) * 0.01 + side / 2, y: PHONE.height - 2.5 - side / 2 };
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const x0 = await number(page, "car.x"), z0 = await number(page, "car.z");

  const top = { x: wheel.x, y: wheel.y - side * 0.35, id: 1 };
  await touch("touchStart", [top, { ...pedal, id: 2 }]);
  await frames(page, 3);
  assert.equal(await probe(page, "steer.wheelBeingHeld"), "true");
  // A quarter turn to the right, the pedal held all the while.
  for (let step = 1; step <= 6; step++) {
    const a = (step / 6) * (Math.PI / 2), r = side * 0.35;
    await touch("touchMove", [{ x: wheel.x + r * Math.sin(a), y: wheel.y - r * Math.cos(a), id: 1 }, { ...pedal, id: 2 }]);
    await frames(page, 1);
  }
  assert.ok((await number(page, "steer.wheelAngle")) < -45, "the wheel did not turn right");
  const heading0 = await number(page, "car.heading");
  // Where the car is, every quarter second for a second and a half of holding on.
  const path = [{ x: x0, z: z0 }];
  let fastest = 0;
  for (let i = 0; i < 6; i++) {
    await new Promise((r) => setTimeout(r, 250));
    path.push({ x: await number(page, "car.x"), z: await number(page, "car.z") });
    fastest = Math.max(fastest, await number(page, "car.speed"));
  }
  // The car's own heading, read before and after the hold: a bend taken while the wheel is held.
  let turned = Math.abs((await number(page, "car.heading")) - heading0);
  if (turned > 180) turned = 360 - turned;
  await touch("touchEnd", []);
  const moved = Math.hypot(path[6].x - x0, path[6].z - z0);
  const trace = path.map((p) => `(${p.x.toFixed(1)}, ${p.z.toFixed(1)})`).join(" ");
  assert.ok(fastest > 1, `the car never got going: ${trace}`);
  assert.ok(moved > 3, `the car moved only ${moved.toFixed(2)} m: ${trace}`);
  assert.ok(turned > 5, `the car's heading changed by only ${turned.toFixed(1)} degrees: ${trace}`);
  await page.close();
});

// A finger down on the object, held for two frames, then lifted.
async function tap(page, path) {
  const at = await locate(page, path);
  const cdp = await page.createCDPSession();
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...at, id: 7 }] });
  await frames(page, 2);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await frames(page, 3);
  await cdp.detach();
}

test("rims bought in the garage are still owned and fitted after a reload", async () => {
  const page = await open(OFFLINE);
  await frames(page, 3);
  await tap(page, "Garage");
  await new Promise((r) => setTimeout(r, 1200));
  await tap(page, "Jant");
  await new Promise((r) => setTimeout(r, 1200));
  const coins = await pref(page, "money");
  await tap(page, "JantClick_1");
  await tap(page, "BuyYes");
  assert.equal(await pref(page, "j_1"), 1, "rims 1 not owned");
  const left = await pref(page, "money");
  assert.ok(left >= 0 && (coins < 0 || left < coins), `the purchase cost nothing (${coins} -> ${left})`);

  // Straight after the tap: whatever the game considers saved must already be stored.
  page.lines.length = 0;
  await page.reload();
  await waitForLine(page, /First frame drawn/);
  await frames(page, 3);
  assert.match(page.lines.find((l) => /files read from the browser's storage/.test(l)) || "", /saves: [1-9]/);
  assert.equal(await pref(page, "j_1"), 1);
  assert.equal(await pref(page, "jant"), 1);
  assert.equal(await pref(page, "money"), left);
  await page.close();
});

test("a publisher's host object takes the host calls and answers through the page; the promotion comes by fetch", async () => {
  const extra = {
    "/host.json": ["application/json", JSON.stringify({ network: "online", promotionUrl: "PROMO" })],
    "/promo.json": ["application/json", "not a record"],
  };
  const hosted = await serve(site, extra);
  extra["/host.json"][1] = JSON.stringify({ network: "online", promotionUrl: hosted.url + "promo.json" });
  const page = await phonePage(browser);
  // The publisher's host answers the support-mail request itself and leaves the rest.
  await page.evaluateOnNewDocument(() => {
    window.VelmoraHost = {
      calls: [],
      call(method, args) {
        this.calls.push(method);
        if (method !== "SetEmail") return undefined;
        setTimeout(() => this.send(args[0], args[1], "help"), 0);
        return true;
      },
    };
  });
  await page.goto(hosted.url + "?scene=MainMenu");
  await waitForLine(page, /First frame drawn/);
  await waitForLine(page, /Promotion record from http:\/\/127\.0\.0\.1:\d+\/promo\.json is not usable/);
  await frames(page, 5);
  const calls = await page.evaluate(() => window.VelmoraHost.calls);
  assert.ok(calls.includes("SetEmail") && calls.includes("SetMoreGame"), `calls: ${calls}`);
  assert.ok(!page.lines.some((l) => l.includes("隐藏EmailPanel")), "the page's answer did not reach the panel");
  assert.ok(page.lines.some((l) => l.includes("隐藏MoreGamePanel")), "the stand-in did not answer what the page left");
  await page.close();
  await hosted.close();
});

test("the browser's back is the game's back key: the main menu asks whether to quit, and the page stays", async () => {
  const page = await open(OFFLINE);
  await frames(page, 3);
  const url = page.url();
  assert.equal(await probe(page, "Menu.confirmation.x"), "1.92e+03", "the quit question is already showing");
  await page.evaluate(() => history.back());
  await new Promise((r) => setTimeout(r, 1500));
  assert.equal(await probe(page, "Menu.confirmation.x"), "0", "back did not bring the quit question");
  await locate(page, "Quit");
  assert.equal(page.url(), url);
  await page.close();
});

// The game's shown boxes (texts, controls, bars and signs, the mirror) in CSS pixels of the page.
async function shownBoxes(page) {
  const text = await page.evaluate(() => Module.ccall("velmora_shown_boxes", "string", [], []));
  const height = await page.evaluate(() => Module.canvas.height);
  const r = PHONE.deviceScaleFactor;
  return text.split("\n").filter(Boolean).map((line) => {
    const [x0, y0, x1, y1, ...name] = line.split(" ");
    return { name: name.join(" "), left: x0 / r, right: x1 / r, top: (height - y1) / r, bottom: (height - y0) / r };
  });
}

async function buttonClearOfTheGame(page, screen) {
  // The page looks for a spot four times a second.
  await new Promise((r) => setTimeout(r, 700));
  const button = await page.evaluate(() => {
    const b = document.getElementById("fullscreen");
    const r = b.getBoundingClientRect();
    return { shown: !b.hidden && getComputedStyle(b).visibility === "visible", left: r.left, right: r.right, top: r.top, bottom: r.bottom };
  });
  assert.ok(button.shown, `${screen}: no fullscreen button`);
  const boxes = await shownBoxes(page);
  assert.ok(boxes.length > 3, `${screen}: the game reports only ${boxes.length} things on screen`);
  const under = boxes.filter((b) => !(button.right <= b.left || b.right <= button.left || button.bottom <= b.top || b.bottom <= button.top));
  assert.deepEqual(under.map((b) => b.name), [], `${screen}: the fullscreen button at ${button.left},${button.top} covers them`);
  return boxes;
}

test("the fullscreen button covers no text, control, bar or mirror on the menu, a level selection, the garage and behind the wheel", async () => {
  const page = await open(OFFLINE);
  await frames(page, 3);
  await buttonClearOfTheGame(page, "main menu");
  await tap(page, "Garage");
  await new Promise((r) => setTimeout(r, 1200));
  await buttonClearOfTheGame(page, "garage");
  for (const [scene, must] of [["SelectParking", null], ["FreeMap", "image_Mirror"], ["Parking", "image_Mirror"], ["Parking", "TimeBarBack"]]) {
    await open(OFFLINE + "&scene=" + scene, page);
    await frames(page, 5);
    const boxes = await buttonClearOfTheGame(page, scene);
    if (must) assert.ok(boxes.some((b) => b.name.endsWith(must)), `${scene}: ${must} is not among ${boxes.map((b) => b.name)}`);
  }
  await page.close();
});

test("tilt steering: the phone's motion sensor, through the browser, steers the car", async () => {
  const page = await open(OFFLINE);
  await frames(page, 3);
  await tap(page, "Settings");
  await new Promise((r) => setTimeout(r, 800));
  await tap(page, "Tilt");
  assert.equal(await pref(page, "control"), 3, "tilt steering was not chosen");
  await open(OFFLINE + "&scene=FreeMap", page);
  await frames(page, 5);
  assert.ok(Math.abs(await number(page, "steer.wheelAngle")) < 1, "the wheel is turned before any tilt");
  // The phone held in landscape (turned a quarter to the left), tipped to the right. The
  // accelerometer reads the push that holds the phone up, against gravity, in m/s² along the
  // device's own axes; turned so, the screen's right is along the device's -y. Headless
  // Chromium has no sensors of its own, so the events come as the browser would send them.
  const tipRight = async (share) => {
    await page.evaluate((share) => {
      const g = 9.80665;
      const reading = { x: 0, y: share * g, z: Math.sqrt(1 - share * share) * g };
      window.dispatchEvent(new DeviceMotionEvent("devicemotion", { accelerationIncludingGravity: reading, interval: 16 }));
    }, share);
    await frames(page, 3);
  };
  // The first touch asks for the sensors (the browser wants a touch before it gives them); the
  // pedal is held from then on.
  const cdp = await page.createCDPSession();
  const pedal = await locate(page, "Gaz");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...pedal, id: 3 }] });
  await new Promise((r) => setTimeout(r, 300));
  await tipRight(0.5);
  const x = await number(page, "input.acceleration.x");
  assert.ok(Math.abs(x - 0.5) < 0.05, `the game reads ${x} g sideways for half a g to the right`);
  const right = await number(page, "steer.wheelAngle");
  assert.ok(right < -150, `the wheel turned to ${right} for a tip to the right`);
  await tipRight(-0.3);
  const left = await number(page, "steer.wheelAngle");
  assert.ok(left > 60, `the wheel turned to ${left} for a tip to the left`);
  // Tipped right with the pedal held: the car drives round a bend to the right (until the
  // kerb; the fastest speed on the way and the heading tell).
  await tipRight(0.3);
  const heading0 = await number(page, "car.heading");
  // A second and a half of the game's own time, however slowly a loaded machine draws.
  const t0 = await number(page, "time.time");
  const deadline = Date.now() + 30000;
  let fastest = 0;
  while ((await number(page, "time.time")) < t0 + 1.5 && Date.now() < deadline) {
    fastest = Math.max(fastest, await number(page, "car.speed"));
    await new Promise((r) => setTimeout(r, 100));
  }
  let turned = (await number(page, "car.heading")) - heading0;
  if (turned > 180) turned -= 360;
  if (turned < -180) turned += 360;
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  assert.ok(fastest > 1, `the car did not get going (${fastest} m/s at most)`);
  assert.ok(turned > 5, `the car's heading changed by ${turned.toFixed(1)} degrees`);

  // A browser without motion events has the orientation's angles: tipped right by 30 degrees,
  // the phone's front-to-back angle as the landscape screen's sideways one.
  await open(OFFLINE + "&scene=FreeMap", page);
  await frames(page, 5);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...pedal, id: 4 }] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await new Promise((r) => setTimeout(r, 300));
  await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent("deviceorientation", { alpha: 0, beta: 30, gamma: 0 })));
  await frames(page, 3);
  const tipped = await number(page, "input.acceleration.x");
  assert.ok(Math.abs(tipped - 0.5) < 0.05, `the game reads ${tipped} g sideways for a 30 degree tip to the right`);
  assert.ok((await number(page, "steer.wheelAngle")) < -150, "the orientation's tip did not turn the wheel");
  await page.close();
});

test("frames that come late in the browser draw the 3D view smaller; the canvas keeps the phone's resolution", async () => {
  const page = await open(OFFLINE + "&scene=FreeMap");
  await frames(page, 5);
  // The page itself holds every animation frame up for 40 ms, so frames come at most 25 times a
  // second however fast the machine draws; the game's own share of each frame stays small.
  await page.evaluate(() => {
    const hold = () => {
      const until = performance.now() + 40;
      while (performance.now() < until);
      requestAnimationFrame(hold);
    };
    requestAnimationFrame(hold);
  });
  const line = await waitForLine(page, /3D view drawn at \d+ %/, 30000);
  assert.ok(Number(line.match(/(\d+) %/)[1]) < 100, line);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor]);
  await page.close();
});

test("once frames come on time again in the browser, the 3D view climbs back to full resolution", async () => {
  // The menu's turntable costs little, so every frame fits a refresh once the hold is lifted;
  // a frame that fits reads as one refresh however little it asked.
  const page = await open(OFFLINE);
  await frames(page, 5);
  await page.evaluate(() => {
    window.holdFrames = true;
    const hold = () => {
      const until = performance.now() + 40;
      while (window.holdFrames && performance.now() < until);
      if (window.holdFrames) requestAnimationFrame(hold);
    };
    requestAnimationFrame(hold);
  });
  const down = await waitForLine(page, /3D view drawn at \d+ %/, 30000);
  assert.ok(Number(down.match(/(\d+) %/)[1]) < 100, down);
  await page.evaluate(() => { window.holdFrames = false; });
  await waitForLine(page, /3D view drawn at 100 %/, 60000);
  await page.close();
});

test("the game's log outlives a reload: the lines from before it are still in the file after", async () => {
  const page = await open(OFFLINE);
  await frames(page, 3);
  const log = () => page.evaluate(() => FS.readFile("/save/velmora-drive.log", { encoding: "utf8" }));
  const starts = (text) => text.split("\n").filter((l) => l.includes("First frame drawn")).length;
  const before = starts(await log());
  assert.ok(before >= 1, "the log has no first frame");
  await open(OFFLINE, page);
  await frames(page, 3);
  assert.equal(starts(await log()), before + 1, "the log lost the lines from before the reload");
  await page.close();
});
