// The game as a phone keeps it: served by velorin-server (the build as its web root, the API
// beside it), installed by its service worker on a first visit online, then played with the
// network cut (the page and the game come from the service worker; the score waits in the
// outbox), then online again: the score reaches the server, and is counted once however often
// the game starts after that.
import { before, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { noServer, onPhone, root, runGame, withServer } from "./browser.mjs";

const env = withServer({ name: "offline", args: ["--dev-auto-approve", "Ada"] });
// The test's scripts in a folder of their own in the site (the web root serves no link that
// leads out of it).
before(() => {
  if (env.work) mkdirSync(join(env.work, "site/tests"));
});

// A script put together from the online end-to-end tests' parts, served beside the game.
function script(name, parts) {
  const text = parts.map((p) => readFileSync(join(root, "tests/app/online", `${p}.part`), "utf8")).join("\n")
    .replaceAll("@LANG@", "en").replaceAll("@NAME@", "Ada");
  writeFileSync(join(env.work, "site/tests", `${name}.script`), text + "\nquit\n");
  return `/tests/${name}.script`;
}

// Opens the game's page with a script and waits until the game exits; its console lines. The
// game runs in the page's canvas at the browser's pace: the headless form's frames do not leave
// the browser room to send requests.
async function play(context, path) {
  const { page, code, lines } = await runGame(context, `${env.base}/?script=${path}&seed=7`, 180000);
  assert.equal(code, 0, `${path}:\n${lines.join("\n")}`);
  return { page, lines };
}

test("a quiz played offline is counted once on the server when the network is back",
  { skip: noServer }, async () => {
    const login = script("login", ["en", "home", "login", "idle"]);
    const quiz = script("quiz", ["en", "home", "quiz"]);
    const back = script("back", ["en", "home", "idle"]);
    await onPhone(env.browser, async (context) => {
      // First visit, online: the player logs in; the service worker keeps the whole game.
      const first = await play(context, login);
      const kept = await first.page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        // The script for the offline run is asked for once online, as a page's file would be.
        await fetch("/tests/quiz.script");
        const names = await caches.keys();
        const game = names.find((n) => n !== "velorin-other");
        return { names, files: game ? (await (await caches.open(game)).keys()).length : 0 };
      });
      assert.ok(kept.files > 50, `the service worker keeps the game: ${JSON.stringify(kept)}`);
      await first.page.close();

      // The network cut: the page, the game and its content come from the service worker, and
      // the quiz's score waits in the outbox.
      await context.setOffline(true);
      const offline = await play(context, quiz);
      const score = offline.lines.map((l) => /^Score: (\d+)$/.exec(l)).find(Boolean)?.[1];
      assert.ok(score, `the quiz printed its score:\n${offline.lines.join("\n")}`);
      await offline.page.close();
      assert.equal(env.server.inspect("events").trim().split("\n").length - 1, 0, "nothing reached the server offline");

      // Online again: the next start delivers the score; one more start sends nothing again.
      await context.setOffline(false);
      await (await play(context, back)).page.close();
      await (await play(context, back)).page.close();
      const events = env.server.inspect("events").trim().split("\n").slice(1);
      assert.equal(events.length, 1, `one event on the server:\n${events.join("\n")}`);
      assert.match(env.server.inspect("board", "quizRankingsTotal"), new RegExp(`\\t${score}$`, "m"));
    });
  });
