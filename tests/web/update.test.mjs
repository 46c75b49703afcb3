// The service worker's versions: an update whose files cannot all be fetched leaves the old
// version whole and playable offline; one that can replaces the old version whole once no page of
// it is open. The site is a copy of the build served by velorin-server, changed between visits
// the way a new build changes it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { noServer, onPhone, withServer } from "./browser.mjs";

// Copied, not linked: publish() below writes the pages and the service worker anew.
const env = withServer({ name: "update" });

// A new build of the site: the version changed in the page and the service worker, whose list of
// files `files` may change.
function publish(from, to, files = (list) => list) {
  const sitePath = (name) => join(env.work, "site", name);
  for (const page of ["index.html", "velorin.html"]) {
    writeFileSync(sitePath(page), readFileSync(sitePath(page), "utf8").replaceAll(from, to));
    rmSync(sitePath(page) + ".br", { force: true });
    rmSync(sitePath(page) + ".gz", { force: true });
  }
  let sw = readFileSync(sitePath("sw.js"), "utf8").replace(`const VERSION = "${from}"`, `const VERSION = "${to}"`);
  sw = sw.replace(/^const FILES = (.*);$/m, (_, list) => `const FILES = ${JSON.stringify(files(JSON.parse(list)))};`);
  writeFileSync(sitePath("sw.js"), sw);
  rmSync(sitePath("sw.js") + ".br", { force: true });
  rmSync(sitePath("sw.js") + ".gz", { force: true });
}

// What the page sees: its build's version, the controlling worker's caches, and the outcome of
// asking for an update (the new worker's last state, or null when there was none).
const look = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.ready;
  let outcome = null;
  await registration.update().catch(() => {});
  const worker = registration.installing;
  if (worker) {
    outcome = await new Promise((ok) => {
      const settle = () => { if (worker.state === "installed" || worker.state === "redundant") ok(worker.state); };
      worker.addEventListener("statechange", settle);
      settle();
    });
  } else if (registration.waiting) {
    outcome = "installed";
  }
  return { version: window.velorinBuild.version, caches: (await caches.keys()).sort(), outcome };
});

async function open(context) {
  const page = await context.newPage();
  await page.goto(`${env.base}/?offline=1`);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 120000 });
  return page;
}

test("a failed update keeps the old version whole; a good one replaces it whole",
  { skip: noServer }, async () => {
    await onPhone(env.browser, async (context) => {
      let page = await open(context);
      const first = await look(page);
      assert.deepEqual(first.caches, [`velorin-${first.version}`], JSON.stringify(first));

      // A build one of whose files the server does not have: the update fails, the old version
      // stays and plays offline.
      const missing = "missing.0123456789ab.js";
      publish(first.version, "0badbadbad00", (list) => [...list, missing]);
      const failed = await look(page);
      assert.equal(failed.outcome, "redundant", JSON.stringify(failed));
      assert.deepEqual(failed.caches, first.caches, "the failed version left nothing behind");
      await page.close();
      await context.setOffline(true);
      page = await open(context);
      assert.equal(await page.evaluate(() => window.velorinBuild.version), first.version);
      await page.close();
      await context.setOffline(false);

      // A good build: it waits while a page of the old one is open, then takes over alone.
      publish("0badbadbad00", "600d600d600d", (list) => list.filter((f) => f !== missing));
      page = await open(context);
      const good = await look(page);
      assert.equal(good.outcome, "installed", JSON.stringify(good));
      assert.equal(good.version, first.version, "the open page keeps its version");
      // The old worker lets go once its last page has closed, which takes the browser a moment.
      await page.close();
      for (let i = 0; i < 20; i++) {
        page = await open(context);
        if (await page.evaluate(() => window.velorinBuild.version) === "600d600d600d") break;
        await page.close();
        await new Promise((r) => setTimeout(r, 250));
      }
      const after = await look(page);
      assert.equal(after.version, "600d600d600d", JSON.stringify(after));
      assert.deepEqual(after.caches, ["velorin-600d600d600d"], "the old version's files are gone");
    });
  });
