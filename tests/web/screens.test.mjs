// The game in a real canvas (WebGL through SDL's renderer) on a phone profile, with screenshots
// of the home screen in English, Arabic and Chinese under build/web/screens/ for a person to
// look at: crisp text at pixel ratio 3, nothing clipped, Arabic mirrored, Chinese glyphs; and a
// real touch on the screen reaching the game as a tap.
import { before, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { onPhone, root, withStaticSite } from "./browser.mjs";

const shots = join(root, "build/web/screens");
const env = withStaticSite();
before(() => mkdirSync(shots, { recursive: true }));

for (const lang of ["en", "ar", "zh-Hans"]) {
  test(`home in ${lang} fills the phone's screen at its pixel ratio`, async () => {
    await onPhone(env.browser, async (context) => {
      const page = await context.newPage();
      const lines = [];
      page.on("console", (m) => lines.push(m.text()));
      const ready = page.waitForEvent("console", { predicate: (m) => m.text() === lang, timeout: 60000 });
      await page.goto(`${env.base}/velorin.html?script=/tests/web/scripts/home_${lang}.script&offline=1`);
      await ready;
      const canvas = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
      });
      await page.screenshot({ path: join(shots, `home_${lang}.png`) });
      assert.deepEqual(canvas, { width: 1170, height: 2532, cssWidth: 390, cssHeight: 844 },
        "the canvas's backing store is the screen's device pixels\n" + lines.join("\n"));
    });
  });
}

test("a real tap on the phone's screen opens the category under the finger", async () => {
  await onPhone(env.browser, async (context) => {
    const page = await context.newPage();
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    const ready = page.waitForEvent("console", { predicate: (m) => m.text() === "en", timeout: 60000 });
    await page.goto(`${env.base}/velorin.html?script=/tests/web/scripts/touch_category.script&offline=1`);
    await ready;
    // The Head & Neck card, top left of the grid, in CSS pixels.
    await page.touchscreen.tap(108, 167);
    await page.waitForFunction(() => window.velorinExit !== null, null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => window.velorinExit), 0, lines.join("\n"));
  });
});
