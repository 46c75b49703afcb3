// The game's sound and a page that goes out of sight, on a phone profile: the music that plays on
// the home screen falls silent while the page is hidden, with the frame loop and the question's
// clock, and plays on when the page shows again.
import { test } from "node:test";
import assert from "node:assert/strict";
import { onPhone, withStaticSite } from "./browser.mjs";
import { drive, setHidden } from "./drive.mjs";

const env = withStaticSite();

// The state of the audio context SDL plays through ("running", "suspended"), or "none".
const audioState = (page) => page.evaluate(() => window.Module?.SDL2?.audioContext?.state || "none");

async function until(page, state) {
  for (const end = Date.now() + 5000; Date.now() < end;) {
    if ((await audioState(page)) === state) return state;
    await new Promise((ok) => setTimeout(ok, 50));
  }
  return audioState(page);
}

test("a hidden page silences the music, which plays on when the page shows again", async () => {
  await onPhone(env.browser, async (context) => {
    const page = await context.newPage();
    const seen = {};
    const { code, lines } = await drive(page, `${env.base}/velorin.html?script=/tests/web/scripts/music_away.script&offline=1`, {
      on: async (line) => {
        if (line !== "en") return;
        // Browsers start sound on the first touch: one in the empty band at the top.
        await page.touchscreen.tap(195, 4);
        seen.touched = await until(page, "running");
        await setHidden(page, true);
        seen.hidden = await until(page, "suspended");
        await new Promise((ok) => setTimeout(ok, 500));
        seen.stillHidden = await audioState(page);
        await setHidden(page, false);
        seen.shown = await until(page, "running");
      },
    });
    assert.equal(code, 0, lines.join("\n"));
    assert.deepEqual(seen, { touched: "running", hidden: "suspended", stillHidden: "suspended", shown: "running" });
  });
});
