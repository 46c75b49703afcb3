// The game in the browser against a real velorin-server on 127.0.0.1, which serves the page and
// the API from one origin (as scripts/run --web does): every request goes through the browser's
// fetch. As the online end-to-end tests check it headless: a social login through the device
// flow, then a quiz whose score lands once on the category board and the total, and the
// leaderboard that shows it. On the way, what only the browser does: the login's verification
// page and the rate prompt's store page open in new tabs with no handle on the game's page, and
// the brag card is shared as a PNG file through the Web Share API, or downloaded where the
// browser has no share. Then each of home, the search preview, the leaderboard, a quiz question
// and the results in English, Arabic and Chinese (and the rate prompt and the brag card in
// English): a screenshot under build/web/screens/ for a person to look at, every control a finger
// can reach there measured at least 44 CSS pixels each way, and every label's text at least 12
// CSS pixels (the least a phone's browser calls legible).
import { before, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { noServer, phone, root, withServer } from "./browser.mjs";
import { drive } from "./drive.mjs";

const shots = join(root, "build/web/screens");
const minTarget = 44;
const minText = 12;

// The web root: the whole site as built (linked, not copied, where the file system allows), with
// the pictures and fonts fetched on first use, and the scripts the tests write. The server's
// access log is kept as build/web/online-server.log.
const env = withServer({ name: "web-online", args: ["--dev-auto-approve", "Ada"], link: true,
  log: join(root, "build/web/online-server.log") });
before(() => {
  if (!env.work) return;
  mkdirSync(join(env.work, "site/scripts"), { recursive: true });
  mkdirSync(shots, { recursive: true });
});

const inspect = (...what) => env.server.inspect(...what);
const rows = (listing) => listing.split("\n").slice(1).filter(Boolean);

// Script parts. A line "shot NAME", "tap NAME" or "targets NAME" is asked of the harness
// (drive.mjs); the script holds still for a screenshot and waits for what a tap brings.
const ask = (what) => `pref set Step "${what}"\nprint pref Step\n`;
const shot = (name) => ask(`shot ${name}`) + "wait 2\n";
const targets = (name) => ask(`targets ${name}`) + "print targets\n" + ask("end") +
  ask(`labels ${name}`) + "print labels\n" + ask("end");
const tap = (name, path) => ask(`tap ${name}`) + `print rect ${path}\n`;
const parts = {
  home: "wait-until 8 **/Home/Title active true\nonline-idle 20\nwait 1.5\nonline-idle 20\n",
  login: tap("login", "**/homeFBLoginButton") +
    "wait-until 30 **/homeFBLoginButton/Text text \"Ada\"\nonline-idle 30\n",
  quizStart: `tap "**/Home/**/AN02 Thorax"
wait-until 5 "Canvas/Popup - StartQuiz/**/startQuizButton" active true
wait 0.5
tap "Canvas/Popup - StartQuiz/**/startQuizButton"
wait-until 5 "Canvas/Popup - QuizSelection/**/Content/#0" active true
wait 0.5
tap "Canvas/Popup - QuizSelection/**/Content/#0"
wait-until 3 Canvas/Quiz active true
wait-until 3 Canvas/Quiz/question text-contains "1 of 10"
wait 0.6
`,
  answers: Array.from({ length: 10 }, (_, i) =>
    (i ? `wait-until 3 Canvas/Quiz/question text-contains "${i + 1} of 10"\nwait 0.6\n` : "") + "key 1\n").join("") +
    "wait-until 4 Canvas/Quiz/GameOverFailed active true\nwait 4\n",
  leaderboard: "tap **/OpenMenu\nwait 0.5\ntap **/MenuLeaderboard\nonline-idle 30\nwait 3\nonline-idle 30\n",
  search: "tap **/OpenMenu\nwait 0.5\ntap **/MenuSearch\nwait-until 5 **/Search/Results/Content/#0 active true\n" +
    "wait 0.7\ntap **/Search/Results/Content/#0\nwait 1\n",
  homeAgain: "tap **/OpenMenu\nwait 0.5\ntap **/MenuHome\nwait-until 5 **/Home/Title active true\nwait 1\n",
};

function writeScript(name, text) {
  writeFileSync(join(env.work, "site/scripts", name + ".script"), text + "quit\n");
  return `${env.server.base}/velorin.html?script=scripts/${name}.script&seed=7&backend=${
    encodeURIComponent(env.server.base)}`;
}

// A new tab the game opened: its address once it has one, and whether it can reach the game's page.
async function newTab(context, opening) {
  const tab = await opening;
  await tab.waitForLoadState("domcontentloaded").catch(() => {});
  const result = { url: tab.url(), opener: await tab.evaluate(() => window.opener !== null).catch(() => null) };
  await tab.close();
  return result;
}

let context, score;
// The picture's credit line under a question, measured on the way (see the last test).
const credits = [];
test("a quiz played in the browser with the server up lands on the leaderboard", { skip: noServer }, async () => {
  context = await env.browser.newContext(phone);
  // The store page is outside this machine: the browser is answered here.
  await context.route("https://velorin.example/**", (r) => r.fulfill({ contentType: "text/html", body: "store" }));
  const page = await context.newPage();
  const tabs = {};
  let download = null, shared = null;
  const url = writeScript("quiz_online", "pref set LanguageTag \"en\"\n" + parts.home + parts.login +
    parts.quizStart + parts.answers + "print Canvas/Quiz/GameOverFailed/**/GOscore\n" +
    "expect Canvas/Quiz/RateDialog active true\n" + shot("rate-en") + tap("store", "Canvas/Quiz/RateDialog/**/RateButton") +
    "wait-until 10 Canvas/Quiz/RateDialog active false\n" +
    "tap Canvas/Quiz/GameOverFailed/**/gameOverNextButton\nwait-until 2 **/GameOverComplete active true\n" +
    "expect **/bragName text \"Ada\"\nwait 1\n" + shot("brag-en") +
    tap("share", "**/bragButton") + "wait 3\n" + tap("share-sheet", "**/bragButton") + "wait 3\n" +
    // What the line under the card says: the share is the browser's, not a file the game kept.
    "expect **/GameOverComplete/bigDeal text \"Can you beat my score on Velorin?\"\n" + "online-idle 30\n");
  const { code, lines } = await drive(page, url, {
    shots,
    on: async (line) => {
      if (line === "before tap login") tabs.login = newTab(context, context.waitForEvent("page"));
      if (line === "before tap store") tabs.store = newTab(context, context.waitForEvent("page"));
      if (line === "before tap share") download = page.waitForEvent("download");
      if (line === "before tap share-sheet") {
        // A phone's browser: it can share files, and says what it was handed.
        await page.evaluate(() => {
          navigator.canShare = (data) => Array.isArray(data.files) && data.files.length > 0;
          navigator.share = async (data) => {
            const file = data.files[0];
            const head = Array.from(new Uint8Array(await file.slice(0, 8).arrayBuffer()));
            window.velorinShared = { name: file.name, type: file.type, size: file.size, head, title: data.title };
          };
        });
      }
    },
  });
  assert.equal(code, 0, lines.join("\n"));

  // The device flow's page and the store's, each in a tab of its own with no opener.
  const login = await tabs.login, store = await tabs.store;
  assert.match(login.url, new RegExp(`^http://127\\.0\\.0\\.1:${env.server.port}/social/`), JSON.stringify(login));
  assert.equal(login.opener, false);
  assert.equal(store.url, "https://velorin.example/store/android?action=write-review");
  assert.equal(store.opener, false);

  // Without a share the picture is downloaded; with one it goes as a PNG file.
  const file = await download;
  assert.match(file.suggestedFilename(), /^brag-\d{8}-\d{6}-\d{3}\.png$/);
  const png = readFileSync(await file.path());
  assert.deepEqual([...png.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10]);
  shared = await page.evaluate(() => window.velorinShared);
  assert.ok(shared, "the share sheet was not used:\n" + lines.filter((l) => l.startsWith("Share")).join("\n"));
  assert.match(shared.name, /^brag-.*\.png$/);
  assert.equal(shared.type, "image/png");
  assert.deepEqual(shared.head, [137, 80, 78, 71, 13, 10, 26, 10]);
  assert.ok(shared.size > 1000);
  await page.close();

  // What the server stored, as the online end-to-end test checks it.
  score = lines.map((l) => /^Score: (\d+)$/.exec(l)).filter(Boolean).map((m) => m[1]).pop();
  assert.ok(score, lines.join("\n"));
  await env.server.stop();
  assert.match(inspect("board", "CategoryLeaderboard.category.Thorax"), new RegExp(`\\t${score}$`, "m"));
  assert.match(inspect("board", "quizRankingsTotal"), new RegExp(`\\tAda\\t${score}$`, "m"));
  assert.equal(rows(inspect("events")).length, 1, inspect("events"));
  const players = rows(inspect("players"));
  assert.equal(players.length, 1, players.join("\n"));
  assert.match(players[0], /\tAda\tFB:/);
  await env.server.start();
});

for (const [lang, tag] of [["en", "en"], ["ar", "ar"], ["zh", "zh-Hans"]]) {
  test(`the screens in ${lang}: screenshots, tap targets of ${minTarget} and text of ${minText} CSS pixels`, {
    skip: noServer }, async (t) => {
    if (!score) return t.skip("needs the quiz played online first");
    const page = await context.newPage();
    // The board holds Ada alone, first, with what she has played so far.
    const checks = lang === "en"
      ? `expect **/GlobalList/**/Content children 1\nexpect **/GlobalList/**/Content/#0/Rank text "1"\n` +
        `expect **/GlobalList/**/Content/#0/Name text "Ada"\n`
      : `expect **/GlobalList/**/Content children 1\n`;
    const url = writeScript(`tour_${lang}`, `pref set LanguageTag "${tag}"\n` + parts.home +
      shot(`home-${lang}`) + targets("home") +
      parts.search + shot(`search-preview-${lang}`) + targets("search preview") +
      parts.leaderboard + checks + shot(`leaderboard-${lang}`) + targets("leaderboard") +
      parts.homeAgain + parts.quizStart + shot(`question-${lang}`) + targets("question") +
      parts.answers + shot(`results-${lang}`) + targets("results") + "online-idle 30\n");
    const { code, lines, targets: found, labels } = await drive(page, url, { shots });
    await page.close();
    assert.equal(code, 0, lines.join("\n"));
    // Every picture and font the screens asked for arrived: none is drawn missing.
    assert.deepEqual(lines.filter((l) => /could not fetch/i.test(l)), []);
    const small = [];
    for (const [screen, controls] of Object.entries(found)) {
      assert.ok(controls.length > 0, `no controls measured on ${screen}`);
      for (const c of controls)
        if (c.width < minTarget || c.height < minTarget)
          small.push(`${screen}: ${c.path} ${c.width.toFixed(1)}×${c.height.toFixed(1)}`);
    }
    for (const [screen, shown] of Object.entries(labels)) {
      assert.ok(shown.length > 0, `no labels measured on ${screen}`);
      for (const l of shown) {
        const what = `${lang} ${screen}: the text of ${l.path} at ${l.size.toFixed(1)}`;
        if (l.path.startsWith("Canvas/Quiz/Credit/")) credits.push({ what, size: l.size });
        else if (l.size < minText) small.push(what);
      }
    }
    assert.deepEqual(small, [], `smaller than ${minTarget} CSS pixels a control, ${minText} a text:\n${small.join("\n")}`);
  });
}

// The credit line under a question's picture is the smallest text of the game.
test(`the picture credit is drawn at least ${minText} CSS pixels`, { skip: noServer }, () => {
  assert.ok(credits.length > 0, "the credit was not measured");
  const small = credits.filter((c) => c.size < minText).map((c) => c.what);
  assert.deepEqual(small, []);
});
