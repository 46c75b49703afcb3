// What the browser tests share: a static server for the web build and the test scripts, and
// Debian's chromium, headless, with a phone's profile (390×844 CSS pixels at pixel ratio 3, touch).
import { createServer } from "node:http";
import { createReadStream, existsSync, statSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { extname, join, normalize, resolve } from "node:path";
import { chromium } from "playwright-core";

export const root = resolve(import.meta.dirname, "../..");
export const site = process.env.VELORIN_WEB_BUILD || join(root, "build/web/src/app");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".script": "text/plain; charset=utf-8", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".gif": "image/gif", ".ttf": "font/ttf",
};

// "/" is the build; "/tests/app/" and "/tests/web/" the scripts. Nothing outside those folders.
export function serve() {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const folder = ["/tests/app/", "/tests/web/"].find((f) => path.startsWith(f));
    const [base, rest] = folder ? [join(root, folder), path.slice(folder.length)] : [site, path.slice(1)];
    const file = normalize(join(base, rest));
    if (!file.startsWith(base.replace(/\/$/, "") + "/") || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    // As velorin-server serves the site: compressed twins, hashed names kept for a year.
    const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", "Vary": "Accept-Encoding",
                      "Cache-Control": /\.[0-9a-f]{12}\.[A-Za-z0-9]+$/.test(file) ? "public, max-age=31536000, immutable" : "no-cache" };
    const twin = [["br", ".br"], ["gzip", ".gz"]].find(([coding, suffix]) =>
      (req.headers["accept-encoding"] || "").includes(coding) && existsSync(file + suffix));
    if (twin) headers["Content-Encoding"] = twin[0];
    res.writeHead(200, headers);
    createReadStream(twin ? file + twin[1] : file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

export function chromiumPath() {
  if (process.env.VELORIN_CHROMIUM) return process.env.VELORIN_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // The machine's network is closed: Chromium's own background connections would only fail.
    args: ["--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
}

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Opens the page with a query, keeps its console, and waits until the game exits.
export async function runGame(context, base, query, timeoutMs = 120000) {
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => { if (e.message !== "ExitStatus") lines.push("page error: " + e.message); });
  await page.goto(`${base}/velorin.html?${query}`);
  await page.waitForFunction(() => window.velorinExit !== null, null, { timeout: timeoutMs });
  const code = await page.evaluate(() => window.velorinExit);
  return { page, code, lines };
}
