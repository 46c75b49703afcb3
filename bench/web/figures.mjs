// The web build's figures, measured in Debian's chromium through Playwright and the DevTools
// protocol on the phone profile (390×844, pixel ratio 3, touch). Not a test: it prints what it
// measured, one JSON object, for the goals of the web build to be read against.
//   bytes before home     every byte the page fetched (as sent, compressed or not) until the
//                         game logs that the home screen opened
//   start to home         navigation to that line, at 4× CPU throttling on a 4G-like network
//                         (9 Mbit/s down, 1.5 up, 170 ms round trip), first visit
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

async function startToHome(throttled) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  if (throttled) {
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 170, downloadThroughput: (9e6 / 8), uploadThroughput: (1.5e6 / 8),
    });
  }
  let bytes = 0, home = null;
  cdp.on("Network.loadingFinished", (e) => { if (home === null) bytes += e.encodedDataLength; });
  const start = Date.now();
  const shown = new Promise((ok) => page.on("console", (m) => {
    if (home === null && m.text().includes("Opening screen: Home")) { home = Date.now() - start; ok(); }
  }));
  await page.goto(`${base}/velorin.html?script=/tests/web/scripts/home_en.script&offline=1`);
  await Promise.race([shown, new Promise((r) => setTimeout(r, 120000))]);
  await context.close();
  return { bytes, ms: home };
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
const quiz = await quizFrame();
console.log(JSON.stringify({
  bytesBeforeHome: first.bytes,
  startToHomeMs: first.ms,
  startToHomeMsAt4xCpuOn4g: throttled.ms,
  quizFrameMainThreadMs: Number(quiz.msPerFrame.toFixed(2)),
  quizFramesIn3s: quiz.frames,
}));
await browser.close();
server?.close();
