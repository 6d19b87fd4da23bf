// Where a browser frame goes: every WebGL call counted by name over a few seconds of a scene
// (the context's methods wrapped before the game makes it), and the page's own time per frame.
//   node profile.mjs [SITE] [SCENE] [QUERY]
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, phonePage, waitForLine } from "./browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, "../../build-web/site"));
const scene = process.argv[3] || "FreeMap";
const extra = process.argv[4] || "";

const server = await serve(site);
const browser = await launch();
try {
  const page = await phonePage(browser);
  await page.evaluateOnNewDocument(() => {
    const counts = {};
    window.velmoraGlCounts = counts;
    for (const Context of [window.WebGL2RenderingContext]) {
      for (const name of Object.getOwnPropertyNames(Context.prototype)) {
        const d = Object.getOwnPropertyDescriptor(Context.prototype, name);
        if (!d || typeof d.value !== "function") continue;
        const real = d.value;
        Context.prototype[name] = function (...args) { counts[name] = (counts[name] || 0) + 1; return real.apply(this, args); };
      }
    }
  });
  await page.goto(`${server.url}?network=offline&scene=${scene}${extra}`);
  await waitForLine(page, /First frame drawn/, 60000);
  await new Promise((r) => setTimeout(r, 2000));
  const result = await page.evaluate(() => new Promise((done) => {
    for (const k of Object.keys(window.velmoraGlCounts)) delete window.velmoraGlCounts[k];
    let frames = 0;
    const start = performance.now();
    const tick = (t) => {
      frames++;
      if (t - start < 4000) requestAnimationFrame(tick);
      else done({ frames, ms: t - start, counts: { ...window.velmoraGlCounts } });
    };
    requestAnimationFrame(tick);
  }));
  const perFrame = Object.entries(result.counts).map(([k, v]) => [k, v / result.frames]).sort((a, b) => b[1] - a[1]);
  const total = perFrame.reduce((s, [, v]) => s + v, 0);
  console.log(`${scene}: ${(result.frames / (result.ms / 1000)).toFixed(1)} fps, ${total.toFixed(0)} GL calls a frame`);
  for (const [k, v] of perFrame) console.log(`  ${v.toFixed(1).padStart(8)}  ${k}`);
  const lines = page.lines.filter((l) => /3D view|Window/.test(l));
  console.log(lines.join("\n"));
  await page.close();
} finally {
  await browser.close();
  await server.close();
}
