import { serve, launch, phonePage, waitForLine } from "./browser.mjs";
const site = await serve("/work/wt-web/build-web/site");
const browser = await launch();
const page = await phonePage(browser);
await page.goto(site.url + "?network=offline");
await waitForLine(page, /First frame drawn/);
await new Promise(r => setTimeout(r, 1000));
const loc = await page.evaluate(() => Module.ccall("velmora_locate", "string", ["string"], ["Garage"]));
console.log("Garage at", loc, await page.evaluate(() => [Module.canvas.width, Module.canvas.height]));
const [x, y] = loc.split(" ").map(Number);
const cdp = await page.createCDPSession();
await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: x/2, y: (780-y)/2, id: 7 }] });
await new Promise(r => setTimeout(r, 200));
await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
await new Promise(r => setTimeout(r, 1500));
for (const name of ["Jant"]) {
const l2 = await page.evaluate((n) => Module.ccall("velmora_locate", "string", ["string"], [n]), name);
console.log(name, l2);
const [x2, y2] = l2.split(" ").map(Number);
await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: x2/2, y: (780-y2)/2, id: 8 }] });
await new Promise(r => setTimeout(r, 200));
await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
await new Promise(r => setTimeout(r, 1500));
}
console.log(await page.evaluate(() => Module.ccall("velmora_locate", "string", ["string"], ["JantClick_1"])));
await page.screenshot({ path: "/tmp/dbg.png" });
console.log(page.lines.slice(-8).join("\n"));
await browser.close(); await site.close();
