// What a phone asks of the page: its safe-area insets (env(safe-area-inset-*), which the page takes
// with viewport-fit=cover) keep the game's screens clear of the notch; a field that wants text
// gives the focus to a text field of the page at the same place, so the phone's keyboard shows
// and the field stays in view above it; a control drawn smaller than a fingertip takes a touch
// within 44 CSS pixels around its centre.
import { test } from "node:test";
import assert from "node:assert/strict";
import { onPhone, withStaticSite } from "./browser.mjs";
import { drive } from "./drive.mjs";

const env = withStaticSite();

// The rectangles the script prints, in CSS pixels, on a phone with these insets (CSS pixels).
function placesWith(insets) {
  return onPhone(env.browser, async (context) => {
    const page = await context.newPage();
    if (insets) {
      const cdp = await context.newCDPSession(page);
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    }
    const { code, lines } = await drive(page, `${env.base}/velorin.html?script=/tests/web/scripts/safe_area.script&offline=1`);
    assert.equal(code, 0, lines.join("\n"));
    const rects = lines.filter((l) => /^-?\d+ -?\d+ \d+ \d+$/.test(l)).map((l) => l.split(" ").map((n) => Number(n) / 3));
    assert.equal(rects.length, 2, lines.join("\n"));
    return { title: rects[0], menu: rects[1] };
  });
}

test("the notch's safe-area insets move the screens clear of it", async () => {
  const plain = await placesWith(null);
  const notched = await placesWith({ top: 47, bottom: 34, left: 0, right: 0 });
  // Without insets the page has the whole screen; with them, everything moves down by the top one.
  assert.ok(plain.menu[1] < 47, `the menu button starts at ${plain.menu[1]} without insets`);
  assert.ok(notched.menu[1] >= 47, `the menu button starts at ${notched.menu[1]} under a 47 px notch`);
  assert.ok(Math.abs(notched.title[1] - plain.title[1] - 47) <= 1,
    `the title moved from ${plain.title[1]} to ${notched.title[1]}`);
  assert.ok(Math.abs(notched.menu[1] - plain.menu[1] - 47) <= 1);
});

test("the search field takes text through the page's own field, which a phone's keyboard types into", async () => {
  await onPhone(env.browser, async (context) => {
    const page = await context.newPage();
    let field = null, focused = null, rect = false, again = false, refocused = null;
    const { code, lines } = await drive(page, `${env.base}/velorin.html?script=/tests/web/scripts/search_keyboard.script&offline=1`, {
      on: async (line) => {
        if (line === "field") rect = true;
        else if (line === "again") again = true;
        else if (rect && /^\d+ \d+ \d+ \d+$/.test(line)) {
          field = line.split(" ").map((n) => Number(n) / 3);
          rect = false;
        } else if (again && /^\d+ \d+ \d+ \d+$/.test(line)) {
          again = false;
          await page.evaluate(() => document.activeElement.blur());
          const blurred = await page.evaluate(() => document.activeElement.id);
          await page.touchscreen.tap(field[0] + field[2] / 2, field[1] + field[3] / 2);
          refocused = { blurred, now: await page.evaluate(() => document.activeElement.id) };
        } else if (line === "type") {
          focused = await page.evaluate(() => {
            const f = document.activeElement;
            const r = f.getBoundingClientRect();
            return { id: f.id, rect: [r.x, r.y, r.width, r.height] };
          });
          // What a phone's keyboard or an input method commits, then real keys.
          await page.keyboard.insertText("livex");
          await page.keyboard.press("Backspace");
          await page.keyboard.type("r");
        }
      },
    });
    assert.equal(code, 0, lines.join("\n"));
    assert.equal(focused?.id, "velorin-text");
    for (let i = 0; i < 4; i++) assert.ok(Math.abs(focused.rect[i] - field[i]) <= 1, JSON.stringify({ focused, field }));
    assert.deepEqual(refocused, { blurred: "", now: "velorin-text" });
    // A phone's keyboard covers at most the lower half of a portrait screen.
    assert.ok(field[1] + field[3] <= 844 / 2, `the field ends ${field[1] + field[3]} px down`);
  });
});

test("a touch just outside the small menu button's drawing opens the menu", async () => {
  await onPhone(env.browser, async (context) => {
    const page = await context.newPage();
    let edge = false, drawn = null;
    const { code, lines } = await drive(page, `${env.base}/velorin.html?script=/tests/web/scripts/menu_edge.script&offline=1`, {
      on: async (line) => {
        if (line === "edge") edge = true;
        else if (edge && /^\d+ \d+ \d+ \d+$/.test(line)) {
          edge = false;
          drawn = line.split(" ").map((n) => Number(n) / 3);
          // 3 CSS pixels below the drawn icon, still within 44 around its centre.
          assert.ok(drawn[3] < 44 - 6, `the icon is drawn ${drawn[3]} px high`);
          await page.touchscreen.tap(drawn[0] + drawn[2] / 2, drawn[1] + drawn[3] + 3);
        }
      },
    });
    assert.ok(drawn, lines.join("\n"));
    assert.equal(code, 0, lines.join("\n"));
  });
});
