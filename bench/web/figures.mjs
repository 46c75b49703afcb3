// The web build's figures, measured in Debian's chromium through Playwright and the DevTools
// protocol on the phone profile (390×844, pixel ratio 3, touch). Not a test: it prints what it
// measured, one JSON object, for the goals of the web build to be read against.
//   bytes before home     every byte the page fetched (as sent, compressed or not) until the
//                         game logs that the home screen opened
//   start to home         navigation to that line, at 4× CPU throttling on a 4G-like network
//                         (9 Mbit/s down, 1.5 up, 170 ms round trip), on a first visit and on a
//                         second (the service worker answering)
//   start to window       navigation to the game's window opening (its splash follows, which holds
//                         about three seconds by design before the home screen loads)
//   quiz frame            main-thread task time per displayed frame over a few seconds on a quiz
//                         question
// Usage: node bench/web/figures.mjs [BASE_URL]  (default: a server of its own for build/web)
import { launch, phone, serve } from "../../tests/web/browser.mjs";

let server = null;
let base = process.argv[2];
if (!base) {
  server = await serve();
  base = `http://127.0.0.1:${server.address().port}`;
}
const browser = await launch();

// A first visit in a fresh profile, or (given the profile of a first visit whose service worker
// has taken over) a second one.
async function startToHome(throttled, visited = null) {
  const context = visited || await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  if (throttled) {
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 170, downloadThroughput: (9e6 / 8), uploadThroughput: (1.5e6 / 8),
    });
  }
  let bytes = 0, home = null, game = null;
  cdp.on("Network.loadingFinished", (e) => { if (home === null) bytes += e.encodedDataLength; });
  const start = Date.now();
  const shown = new Promise((ok) => page.on("console", (m) => {
    if (game === null && m.text().includes("The window of")) game = Date.now() - start;
    if (home === null && m.text().includes("Opening screen: Home")) { home = Date.now() - start; ok(); }
  }));
  await page.goto(`${base}/velorin.html?script=/tests/web/scripts/home_en.script&offline=1`);
  await Promise.race([shown, new Promise((r) => setTimeout(r, 120000))]);
  await page.close();
  if (!visited) await context.close();
  return { bytes, ms: home, gameMs: game };
}

// A first visit that stays until the service worker keeps the whole game, for a second visit.
async function visitedProfile() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${base}/velorin.html?offline=1`);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 120000 });
  await page.close();
  return context;
}

async function quizFrame() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const ready = page.waitForEvent("console", { predicate: (m) => m.text() === "en", timeout: 120000 });
  await page.goto(`${base}/velorin.html?script=/tests/web/scripts/quiz_hold.script&offline=1`);
  await ready;
  const metric = async () => Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const frames = () => page.evaluate(() => new Promise((ok) => {
    let n = 0;
    const end = performance.now() + 3000;
    const tick = () => { n++; if (performance.now() < end) requestAnimationFrame(tick); else ok(n); };
    requestAnimationFrame(tick);
  }));
  const before = await metric();
  const n = await frames();
  const after = await metric();
  await context.close();
  return { frames: n, msPerFrame: ((after.TaskDuration - before.TaskDuration) * 1000) / n };
}

const first = await startToHome(false);
const throttled = await startToHome(true);
const visited = await visitedProfile();
const second = await startToHome(true, visited);
await visited.close();
const quiz = await quizFrame();
console.log(JSON.stringify({
  bytesBeforeHome: first.bytes,
  startToHomeMs: first.ms,
  startToHomeMsAt4xCpuOn4g: throttled.ms,
  startToWindowMsAt4xCpuOn4g: throttled.gameMs,
  secondVisitStartToHomeMsAt4xCpuOn4g: second.ms,
  secondVisitStartToWindowMsAt4xCpuOn4g: second.gameMs,
  secondVisitBytesFromNetwork: second.bytes,
  quizFrameMainThreadMs: Number(quiz.msPerFrame.toFixed(2)),
  quizFramesIn3s: quiz.frames,
}));
await browser.close();
server?.close();
