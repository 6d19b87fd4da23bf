// Figures for the browser build at phone size in headless Chromium (SwiftShader): frames per
// second in a scene (requestAnimationFrame counted over a few seconds, the median of three
// runs), the time from the page's start to the main menu's first frame, and the gzipped size of
// everything the page downloads. Screenshots go to SHOTS (a folder) when it is set; SETTLE is
// how many seconds a scene runs before its frames are counted.
//   node measure.mjs [SITE] [SCENE...]
import { readdir, readFile, stat } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, phonePage, waitForLine } from "./browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, "../../build-web/site"));
const scenes = process.argv.slice(3).length ? process.argv.slice(3) : ["FreeMap"];
// SETTLE (seconds, 8 unless set): how long a scene runs before its frames are counted.
const SETTLE_MS = Number(process.env.SETTLE || 8) * 1000;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function downloadSize() {
  let raw = 0, gz = 0;
  for (const name of await readdir(site)) {
    const body = await readFile(join(site, name));
    if ((await stat(join(site, name))).isFile()) {
      raw += body.length;
      gz += gzipSync(body, { level: 9 }).length;
    }
  }
  return { raw, gz };
}

async function fps(browser, server, scene, seconds = 5) {
  const page = await phonePage(browser);
  await page.goto(`${server.url}?network=offline&scene=${scene}`);
  await waitForLine(page, /First frame drawn/, 60000);
  // Past loading, the first shader builds and the 3D view's scale settling to the frame time.
  await new Promise((r) => setTimeout(r, SETTLE_MS));
  const rate = await page.evaluate((s) => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const tick = (t) => {
      frames++;
      if (t - start < s * 1000) requestAnimationFrame(tick);
      else done(frames / ((t - start) / 1000));
    };
    requestAnimationFrame(tick);
  }), seconds);
  if (process.env.SHOTS) await page.screenshot({ path: join(process.env.SHOTS, `web-${scene}.png`) });
  const scales = page.lines.filter((l) => /3D view drawn at/.test(l)).map((l) => l.match(/(\d+) %/)[1]);
  await page.close();
  return { rate, scale: scales.length ? scales[scales.length - 1] : "100" };
}

async function firstFrame(browser, server) {
  const page = await phonePage(browser);
  await page.goto(`${server.url}?network=offline`);
  await waitForLine(page, /First frame drawn/, 60000);
  const ms = await page.evaluate(() => window.velmoraTimes.firstFrame);
  await page.close();
  return ms;
}

const server = await serve(site);
const browser = await launch();
try {
  const size = await downloadSize();
  console.log(`download: ${(size.raw / 1048576).toFixed(2)} MiB, ${(size.gz / 1048576).toFixed(2)} MiB gzipped`);
  const starts = [];
  for (let i = 0; i < 3; i++) starts.push(await firstFrame(browser, server));
  console.log(`main menu's first frame after page start: ${starts.map((t) => t.toFixed(0)).join(", ")} ms (median ${median(starts).toFixed(0)})`);
  for (const scene of scenes) {
    const runs = [];
    const views = [];
    for (let i = 0; i < 3; i++) {
      const { rate, scale } = await fps(browser, server, scene);
      runs.push(rate);
      views.push(scale);
    }
    console.log(`${scene}: ${runs.map((r) => r.toFixed(1)).join(", ")} fps (median ${median(runs).toFixed(1)}), 3D view at ${views.join(", ")} %`);
  }
} finally {
  await browser.close();
  await server.close();
}
