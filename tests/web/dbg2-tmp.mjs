import { serve, launch, phonePage, waitForLine } from "./browser.mjs";
const site = await serve("/work/wt-web/build-web/site");
const browser = await launch();
const page = await phonePage(browser);
await page.goto(site.url + "?network=offline");
await waitForLine(page, /First frame drawn/);
const p = (n) => page.evaluate((n) => Module.ccall("velmora_probe", "string", ["string"], [n]), n);
for (let i = 0; i < 5; i++) { console.log(Date.now() % 100000, await p("time.time"), await p("time.frameCount")); await new Promise(r => setTimeout(r, 500)); }
await browser.close(); await site.close();
