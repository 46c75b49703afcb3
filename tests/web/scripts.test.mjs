// Every automation script under tests/app that runs offline, in the web build in headless
// Chromium, as CTest runs them headless: each on a browser profile of its own (an empty store),
// the second starts on the first starts'.
import { test } from "node:test";
import assert from "node:assert/strict";
import { onPhone, runGame, withStaticSite } from "./browser.mjs";

const env = withStaticSite();

// As tests/CMakeLists.txt runs them: the script, and the seed of those that need one.
const scripts = [
  ["splash"], ["unknown_tag"], ["menu"], ["home"], ["sound"], ["sound_unreadable"], ["about_language"],
  ["popup_start_quiz"], ["quiz_road", 7], ["search_pages"], ["search_preview"], ["review", 7],
  ["search_languages"], ["control_sounds", 7], ["quiz_pause", 7], ["review_preview", 5],
];

async function passes(context, name, seed) {
  const query = `script=/tests/app/${name}.script&headless=1&offline=1` + (seed ? `&seed=${seed}` : "");
  const { page, code, lines } = await runGame(context, `${env.base}/velorin.html?${query}`);
  await page.close();
  assert.equal(code, 0, `${name}.script in the browser:\n${lines.join("\n")}`);
}

for (const [name, seed] of scripts) {
  test(`${name}.script passes in the browser`, async () => {
    await onPhone(env.browser, (context) => passes(context, name, seed));
  });
}

// A second start on the store the first left: a reload keeps the language and the progress.
for (const [first, second] of [["first_run", "second_start"], ["first_run_continue", "second_start_english"]]) {
  test(`${second}.script passes on the store ${first}.script left`, async () => {
    await onPhone(env.browser, async (context) => {
      await passes(context, first);
      await passes(context, second);
    });
  });
}
