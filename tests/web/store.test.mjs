// The player's store in the browser (IndexedDB under the game's files): a best score the game
// has stored is there after the tab is closed straight away, with no page-hide save on the way
// out, and the store keeps no write-ahead log or index beside its file.
import { test } from "node:test";
import assert from "node:assert/strict";
import { onPhone, withStaticSite } from "./browser.mjs";

const env = withStaticSite();

// Opens the game with a script; resolves with the console lines up to the first line `until`
// accepts (then the page is left as it is) or to the game's exit.
async function open(context, script, until = () => false) {
  const page = await context.newPage();
  const lines = [];
  const done = new Promise((ok) => page.on("console", (m) => {
    lines.push(m.text());
    if (until(m.text()) || /^velorin: exit/.test(m.text())) ok();
  }));
  await page.goto(`${env.base}/velorin.html?script=/tests/web/scripts/${script}.script&offline=1`);
  await Promise.race([done, new Promise((ok) => setTimeout(ok, 180000))]);
  return { page, lines };
}

// The files IndexedDB holds for the game's data folder.
const storedFiles = (page) => page.evaluate(() => new Promise((ok, fail) => {
  const request = indexedDB.open("/home/web_user/.local/share/velorin");
  request.onerror = () => fail(request.error);
  request.onsuccess = () => {
    const db = request.result;
    const keys = db.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
    keys.onsuccess = () => ok(keys.result.map(String).map((k) => k.split("/").pop()));
    keys.onerror = () => fail(keys.error);
  };
}));

test("a best score is kept when the tab is closed right after the game stored it", async () => {
  await onPhone(env.browser, async (context) => {
    const first = await open(context, "best_score_close", (line) => /^[1-9][0-9]*$/.test(line));
    const best = first.lines.find((line) => /^[1-9][0-9]*$/.test(line));
    assert.ok(best, "a best score:\n" + first.lines.join("\n"));
    // Closed as a player closes the tab: no unload handlers, no page-hide save.
    await first.page.close({ runBeforeUnload: false });

    const second = await open(context, "best_score_read");
    assert.ok(second.lines.includes("velorin: exit 0"), second.lines.join("\n"));
    assert.ok(second.lines.includes(best), `the best score ${best} after the reload:\n` + second.lines.join("\n"));
    const files = await storedFiles(second.page);
    assert.ok(files.includes("preferences.db"), files.join(" "));
    assert.deepEqual(files.filter((f) => /-(wal|shm|journal)$/.test(f)), [], files.join(" "));
  });
});
