// The resource files the first download leaves out: the Chinese font comes only when Chinese is
// first drawn, and on a slow network a progress bar shows while it comes and goes once it is
// there; English never asks for it. (The service worker stays out: its copy of every file would
// race the game for the font.)
import { test } from "node:test";
import assert from "node:assert/strict";
import { onPhone, withStaticSite } from "./browser.mjs";

const env = withStaticSite();

// Runs a home screen script in a language, on a network as slow as `kbps` once the game has
// started; the resource files it asked for and what the progress bar did.
async function home(lang, kbps) {
  return onPhone(env.browser, async (context) => {
    const page = await context.newPage();
    const lines = [], asked = [];
    page.on("console", (m) => lines.push(m.text()));
    page.on("request", (r) => { if (r.url().includes("/res/")) asked.push(r.url().split("/res/")[1]); });
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    // The game's own files come at full speed; the network slows once the game runs.
    page.on("console", (m) => {
      if (m.text().includes("The window of")) {
        cdp.send("Network.emulateNetworkConditions", {
          offline: false, latency: 100, downloadThroughput: (kbps * 1000) / 8, uploadThroughput: (kbps * 1000) / 8,
        }).catch(() => {});
      }
    });
    await page.goto(`${env.base}/velorin.html?script=/tests/web/scripts/home_${lang}.script&offline=1&sw=0`);
    let barShown = false;
    const watch = setInterval(() => {
      page.evaluate(() => { const b = document.getElementById("resourceProgress"); return !!b && !b.hidden; })
        .then((shown) => { barShown ||= shown; }, () => {});
    }, 50);
    await page.waitForFunction(() => window.velorinExit !== null, null, { timeout: 180000 });
    clearInterval(watch);
    const code = await page.evaluate(() => window.velorinExit);
    assert.equal(code, 0, lines.join("\n"));
    const barAtEnd = await page.evaluate(() => { const b = document.getElementById("resourceProgress"); return !!b && !b.hidden; });
    return { asked, barShown, barAtEnd, lines };
  });
}

test("the Chinese font comes when Chinese is drawn, with a progress bar on a slow network", async () => {
  const zh = await home("zh-Hans", 2000);
  assert.ok(zh.asked.some((f) => f.startsWith("WenQuanYiMicroHei.")), `asked for: ${zh.asked.join(", ")}`);
  assert.ok(zh.barShown, "the progress bar showed while the font came");
  assert.equal(zh.barAtEnd, false, "the progress bar went once the font was there");

  const en = await home("en", 2000);
  assert.ok(!en.asked.some((f) => f.startsWith("WenQuanYiMicroHei.")), `asked for: ${en.asked.join(", ")}`);
  assert.equal(en.barShown, false, "nothing to wait for in English");
});
