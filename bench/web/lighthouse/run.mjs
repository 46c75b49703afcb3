// Lighthouse (12.2.3, mobile: a mid-range phone, 4× CPU slowdown, slow 4G simulated) on the
// served game, and whether Chromium finds the game installable (its own check, through the
// DevTools protocol: Lighthouse 12 no longer has an installable category). Writes the report
// (report.html, report.json) and the scores (scores.json) into OUT_DIR and prints the scores.
// Usage: node bench/web/lighthouse/run.mjs URL OUT_DIR
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import lighthouse from "lighthouse";
import * as chromeLauncher from "chrome-launcher";
import puppeteer from "puppeteer-core";

const [url, out] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const chrome = await chromeLauncher.launch({
  chromePath: process.env.VELORIN_CHROMIUM || "/usr/bin/chromium",
  // The machine's network is closed and has no GPU: WebGL through SwiftShader.
  chromeFlags: ["--headless=new", "--no-sandbox", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
let scores;
try {
  const result = await lighthouse(url, { port: chrome.port, output: ["html", "json"], logLevel: "error" }, {
    extends: "lighthouse:default",
    settings: { formFactor: "mobile", onlyCategories: ["performance", "accessibility", "best-practices", "seo"] },
  });
  writeFileSync(join(out, "report.html"), result.report[0]);
  writeFileSync(join(out, "report.json"), result.report[1]);
  scores = Object.fromEntries(Object.entries(result.lhr.categories).map(([k, c]) => [k, Math.round(c.score * 100)]));
  scores.metrics = Object.fromEntries(["first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
    "cumulative-layout-shift", "speed-index"].map((id) => [id, result.lhr.audits[id].displayValue]));

  // Installable: Chromium's own check once the service worker controls the page.
  const browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${chrome.port}` });
  const page = await browser.newPage();
  await page.goto(url);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.reload();
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  const manifest = await cdp.send("Page.getAppManifest");
  scores.installable = installabilityErrors.length === 0;
  scores.installabilityErrors = installabilityErrors.map((e) => e.errorId);
  scores.manifestErrors = (manifest.errors || []).map((e) => e.message);
  await browser.disconnect();
} finally {
  await chrome.kill();
}
writeFileSync(join(out, "scores.json"), JSON.stringify(scores, null, 2) + "\n");
console.log(JSON.stringify(scores));
