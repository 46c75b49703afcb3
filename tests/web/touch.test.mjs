// Real fingers and a page that goes out of sight, in the game on a phone profile: a swipe in the
// search preview moves between the rows, and a hidden page stops the frame loop and pauses the
// open question as the pause button does.
import { test } from "node:test";
import assert from "node:assert/strict";
import { onPhone, withStaticSite } from "./browser.mjs";
import { countDraws, drive, setHidden } from "./drive.mjs";

const env = withStaticSite();

// A finger's drag across the screen, in CSS pixels, through the DevTools protocol's touch
// events (what a phone's touchscreen sends): down, ten moves a frame apart, up.
async function swipe(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const point = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(0) });
  for (let i = 1; i <= 10; i++) {
    await new Promise((ok) => setTimeout(ok, 30));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(i / 10) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

test("a real swipe in the search preview shows the next row, and one back the previous", async () => {
  await onPhone(env.browser, async (context) => {
    const page = await context.newPage();
    // Across the picture, in the middle of the screen.
    const left = { x: 300, y: 420 }, right = { x: 90, y: 420 };
    const { code, lines } = await drive(page, `${env.base}/velorin.html?script=/tests/web/scripts/search_swipe.script&offline=1`, {
      on: async (line) => {
        if (line === "swipe left") await swipe(page, left, right);
        if (line === "swipe right") await swipe(page, right, left);
      },
    });
    assert.equal(code, 0, lines.join("\n"));
  });
});

test("a hidden page stops the frame loop and pauses the open question", async () => {
  await onPhone(env.browser, async (context) => {
    await context.addInitScript(countDraws);
    const page = await context.newPage();
    let hiddenDraws = null, shownDraws = null;
    const { code, lines } = await drive(page, `${env.base}/velorin.html?script=/tests/web/scripts/quiz_away.script&offline=1`, {
      on: async (line) => {
        if (line !== "hide") return;
        // The question's clock and its pulsing pin draw while the page shows.
        let before = await page.evaluate(() => window.velorinDraws);
        await new Promise((ok) => setTimeout(ok, 1000));
        shownDraws = (await page.evaluate(() => window.velorinDraws)) - before;
        await setHidden(page, true);
        await new Promise((ok) => setTimeout(ok, 300));
        before = await page.evaluate(() => window.velorinDraws);
        await new Promise((ok) => setTimeout(ok, 2000));
        hiddenDraws = (await page.evaluate(() => window.velorinDraws)) - before;
        await setHidden(page, false);
      },
    });
    assert.equal(code, 0, lines.join("\n"));
    assert.ok(shownDraws > 10, `the open question drew ${shownDraws} times in a second`);
    assert.equal(hiddenDraws, 0, "nothing is drawn while the page is hidden");
    // The clock held through the pause: the two prints after the page came back agree.
    const clock = lines.filter((l) => /^\d+$/.test(l));
    assert.equal(clock.length, 2, lines.join("\n"));
    assert.equal(clock[0], clock[1]);
  });
});
