// Where the main thread's time goes from navigation to the home screen, or over a few seconds
// of a quiz question: a sampling profile through the DevTools protocol on the phone profile at
// 4× CPU throttling, printed as the functions with the most self time. Function names of the
// game need a build linked with --profiling-funcs (the shipped build has none).
// Usage: node bench/web/profile.mjs [home|quiz] [BASE_URL]
import { launch, phone, serve } from "../../tests/web/browser.mjs";

const what = process.argv[2] || "home";
let server = null;
let base = process.argv[3];
if (!base) {
  server = await serve();
  base = `http://127.0.0.1:${server.address().port}`;
}
const browser = await launch();
const context = await browser.newContext(phone);
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
await cdp.send("Profiler.enable");
await cdp.send("Profiler.setSamplingInterval", { interval: 500 });

const start = Date.now();
const marks = [];
page.on("console", (m) => marks.push([Date.now() - start, m.text().slice(0, 100)]));
if (what === "home") {
  await cdp.send("Profiler.start");
  const shown = page.waitForEvent("console", { predicate: (m) => m.text().includes("Opening screen: Home"), timeout: 180000 });
  await page.goto(`${base}/velorin.html?script=/tests/web/scripts/home_en.script&offline=1`);
  await shown;
} else {
  const ready = page.waitForEvent("console", { predicate: (m) => m.text() === "en", timeout: 180000 });
  await page.goto(`${base}/velorin.html?script=/tests/web/scripts/quiz_hold.script&offline=1`);
  await ready;
  await cdp.send("Profiler.start");
  await new Promise((r) => setTimeout(r, 3000));
}
const { profile } = await cdp.send("Profiler.stop");
await browser.close();
server?.close();

// Self time per function, from the samples' time deltas.
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const self = new Map();
let total = 0;
profile.samples.forEach((id, i) => {
  const dt = profile.timeDeltas[i] || 0;
  const f = byId.get(id).callFrame;
  const key = `${f.functionName || "(anonymous)"} ${f.url.split("/").pop()}`;
  self.set(key, (self.get(key) || 0) + dt);
  total += dt;
});
console.log(`profiled ${(total / 1000).toFixed(0)} ms (4x CPU), ${what}`);
for (const [key, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 40))
  console.log(`${(us / 1000).toFixed(1).padStart(9)} ms  ${key.slice(0, 140)}`);
console.log("console, ms after navigation:");
for (const [ms, text] of marks.slice(0, 40)) console.log(`${String(ms).padStart(7)}  ${text}`);
