// Every automation script under tests/app that runs offline, in the web build in headless
// Chromium, as CTest runs them headless: each on a browser profile of its own (an empty store),
// the second start on the first start's.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { launch, phone, runGame, serve } from "./browser.mjs";

let server, browser, base;
before(async () => {
  server = await serve();
  base = `http://127.0.0.1:${server.address().port}`;
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Two scripts fail today on the desktop as well (they wait for content that changed); they are
// reported, and do not fail the run.
const differs = {
  quiz_road: "fails natively too: the seeded quiz's questions changed with the content",
  search_pages: "fails natively too: the search corpus counts 375 entries, the script expects 358",
};
const scripts = [
  ["splash"], ["unknown_tag"], ["menu"], ["home"], ["sound"], ["sound_unreadable"], ["about_language"],
  ["popup_start_quiz"], ["quiz_road", 7], ["search_pages"], ["search_preview"],
];

async function passes(context, name, seed) {
  const query = `script=/tests/app/${name}.script&headless=1&offline=1` + (seed ? `&seed=${seed}` : "");
  const { page, code, lines } = await runGame(context, base, query);
  await page.close();
  assert.equal(code, 0, `${name}.script in the browser:\n${lines.join("\n")}`);
}

for (const [name, seed] of scripts) {
  test(`${name}.script passes in the browser`, { todo: differs[name] }, async () => {
    const context = await browser.newContext(phone);
    try {
      await passes(context, name, seed);
    } finally {
      await context.close();
    }
  });
}

test("second_start.script passes on the store first_run.script left", async () => {
  const context = await browser.newContext(phone);
  try {
    await passes(context, "first_run");
    await passes(context, "second_start");
  } finally {
    await context.close();
  }
});
