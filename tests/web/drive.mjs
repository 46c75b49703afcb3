// A game page that asks the harness for things on the console, line by line:
//   "shot NAME"     a screenshot now, kept as NAME.png (the script holds still meanwhile)
//   "tap NAME"      then a line "X Y W H" (print rect): a real touch at that rectangle's centre
//   "targets NAME"  then one line per control (print targets) up to the line "end"
//   "labels NAME"   then one line per label (print labels) up to the line "end"
//   any other line  handed to `on(line)`, which may return a promise the reading waits for
// Rectangles come in the canvas's pixels; touches and measures are in CSS pixels.
import { join } from "node:path";

export async function drive(page, url, { shots, on = () => {}, timeoutMs = 180000 } = {}) {
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => { if (e.message !== "ExitStatus") lines.push("page error: " + e.message); });
  await page.goto(url);
  const targets = {}, labels = {};
  const deadline = Date.now() + timeoutMs;
  let at = 0;
  const next = async () => {
    for (;;) {
      if (at < lines.length) return lines[at++];
      if (Date.now() > deadline) throw new Error("the game did not finish in time:\n" + lines.join("\n"));
      if (await page.evaluate(() => window.velorinExit !== null)) return null;
      await new Promise((ok) => setTimeout(ok, 50));
    }
  };
  const cssPerPixel = () => page.evaluate(() => {
    const c = document.getElementById("canvas");
    return c.clientWidth / c.width;
  });
  for (let line = await next(); line !== null; line = await next()) {
    let m;
    if ((m = /^shot (\S+)$/.exec(line)) && shots) {
      await page.screenshot({ path: join(shots, m[1] + ".png") });
    } else if ((m = /^tap (\S+)$/.exec(line))) {
      let rect = "";
      while ((rect = await next()) !== null && !/^-?\d+ -?\d+ \d+ \d+$/.test(rect));  // skip log lines
      const [x, y, w, h] = (rect || "").split(" ").map(Number);
      if (![x, y, w, h].every(Number.isFinite)) throw new Error(`tap ${m[1]}: no rectangle but "${rect}"`);
      await on(`before tap ${m[1]}`);
      const k = await cssPerPixel();
      await page.touchscreen.tap((x + w / 2) * k, (y + h / 2) * k);
    } else if ((m = /^targets (\S+)$/.exec(line))) {
      const k = await cssPerPixel();
      const found = (targets[m[1]] = []);
      for (let t = await next(); t !== null && t !== "end"; t = await next()) {
        const parts = /^"(.*)" (-?\d+) (-?\d+) (\d+) (\d+)$/.exec(t);
        if (!parts) continue;  // a log line in between
        found.push({ path: parts[1], width: Number(parts[4]) * k, height: Number(parts[5]) * k });
      }
    } else if ((m = /^labels (\S+)$/.exec(line))) {
      const k = await cssPerPixel();
      const found = (labels[m[1]] = []);
      for (let t = await next(); t !== null && t !== "end"; t = await next()) {
        const parts = /^"(.*)" (\d+)$/.exec(t);
        if (parts) found.push({ path: parts[1], size: Number(parts[2]) * k });
      }
    } else {
      await on(line);
    }
  }
  return { code: await page.evaluate(() => window.velorinExit), lines, targets, labels };
}

// Counts WebGL's drawing calls on every canvas of the page, in window.velorinDraws.
export function countDraws() {
  window.velorinDraws = 0;
  for (const proto of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!proto) continue;
    for (const name of ["drawArrays", "drawElements", "clear"]) {
      const original = proto.prototype[name];
      proto.prototype[name] = function (...args) {
        window.velorinDraws++;
        return original.apply(this, args);
      };
    }
  }
}

// Makes the page look hidden (or shown again) to the game, as a phone does when the player
// switches apps: document.hidden, visibilityState and the visibilitychange event.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}
