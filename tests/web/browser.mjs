// What the browser tests share: a static server for the web build and the test scripts, or the
// native build's velorin-server with the build as its web root; Debian's chromium, headless, with
// a phone's profile (390×844 CSS pixels at pixel ratio 3, touch); and the before and after of a
// test file that sets them up once for its tests and closes them after.
import { after, before } from "node:test";
import { createServer } from "node:http";
import { closeSync, copyFileSync, createReadStream, existsSync, linkSync, mkdirSync, mkdtempSync, openSync,
  readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { execFileSync, spawn } from "node:child_process";
import { tmpdir } from "node:os";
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

// Runs `body` with a new browser context of the phone's profile, closed after it however it ends.
export async function onPhone(browser, body) {
  const context = await browser.newContext(phone);
  try {
    return await body(context);
  } finally {
    await context.close();
  }
}

// Opens the page at `url`, keeps its console, and waits until the game exits.
export async function runGame(context, url, timeoutMs = 120000) {
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => { if (e.message !== "ExitStatus") lines.push("page error: " + e.message); });
  await page.goto(url);
  await page.waitForFunction(() => window.velorinExit !== null, null, { timeout: timeoutMs });
  const code = await page.evaluate(() => window.velorinExit);
  return { page, code, lines };
}

// A test file's static server and browser, started before its tests and closed after them:
// `base` (the server's address) and `browser` are set once the tests run.
export function withStaticSite() {
  const env = {};
  before(async () => {
    env.server = await serve();
    env.base = `http://127.0.0.1:${env.server.address().port}`;
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    env.server?.close();
  });
  return env;
}

// The native build's server: VELORIN_SERVER, else that of the preset scripts/test builds (ci-dev
// on CI, dev elsewhere), else the other.
const presets = process.env.CI === "true" ? ["ci-dev", "dev"] : ["dev", "ci-dev"];
export const serverBinary = process.env.VELORIN_SERVER ||
  presets.map((p) => join(root, `build/${p}/server/velorin-server`)).find((f) => existsSync(f)) ||
  join(root, "build/dev/server/velorin-server");
// What a test that needs the server gives as its `skip` where it is not built.
export const noServer = !existsSync(serverBinary) && `no velorin-server at ${serverBinary} (build the dev preset)`;

// The site as built, placed at `to` without the build's own CMakeFiles: hard-linked where `link`
// is set and the file system allows (for a test that only adds files beside it), else copied (for
// one that changes them).
function placeSite(from, to, link) {
  mkdirSync(to, { recursive: true });
  for (const entry of readdirSync(from, { withFileTypes: true })) {
    if (entry.name === "CMakeFiles") continue;
    const [source, target] = [join(from, entry.name), join(to, entry.name)];
    if (entry.isDirectory()) {
      placeSite(source, target, link);
      continue;
    }
    if (link) {
      try {
        linkSync(source, target);
        continue;
      } catch {}
    }
    copyFileSync(source, target);
  }
}

// velorin-server on 127.0.0.1 with a web root and a database of its own. `start()` waits until it
// has told its port, a free one the first time and the same one after a `stop()`, which waits
// until it has ended; `base` is its address, and `inspect(...)` reads its database through the
// operator's `velorin-server inspect`.
class Server {
  constructor({ webRoot, db, args = [], log = null }) {
    Object.assign(this, { webRoot, db, args, log, port: 0, child: null });
  }

  get base() {
    return `http://127.0.0.1:${this.port}`;
  }

  start() {
    const portFile = `${this.db}.port`;
    rmSync(portFile, { force: true });
    const args = ["--listen", `127.0.0.1:${this.port}`, "--port-file", portFile, "--db", this.db,
      "--web-root", this.webRoot, ...this.args];
    // Its access log, where one is asked for, is appended to across starts.
    const out = this.log ? openSync(this.log, "a") : "ignore";
    const child = spawn(serverBinary, args, { stdio: ["ignore", out, out] });
    if (this.log) closeSync(out);
    let failed = null;
    child.once("error", (e) => { failed = e; });
    return new Promise((ok, no) => {
      const started = Date.now();
      const poll = () => {
        if (existsSync(portFile) && readFileSync(portFile, "utf8").trim()) {
          this.port = Number(readFileSync(portFile, "utf8").trim());
          this.child = child;
          ok(this);
        } else if (failed || child.exitCode !== null || Date.now() - started > 10000) {
          child.kill();
          no(new Error(`velorin-server did not start${failed ? ": " + failed.message : ""}`));
        } else {
          setTimeout(poll, 50);
        }
      };
      poll();
    });
  }

  async stop() {
    const child = this.child;
    this.child = null;
    if (!child || child.exitCode !== null || child.signalCode !== null) return;
    const ended = new Promise((ok) => child.once("exit", ok));
    child.kill("SIGTERM");
    await ended;
  }

  inspect(...what) {
    return execFileSync(serverBinary, ["inspect", ...what, "--db", this.db]).toString();
  }
}

// A test file's velorin-server and browser, set up before its tests and closed after them: the
// site as built placed in a fresh folder (`work`), `site` there its web root (`link`: see
// placeSite), the server started on it with `args` and a database in the folder, and the browser.
// Set once the tests run: `work`, `server` (a Server, `base` its address) and `browser`. Nothing
// is started where the server is not built: the tests skip with `noServer`.
export function withServer({ name, args = [], link = false, log = null }) {
  const env = {};
  before(async () => {
    if (noServer) return;
    env.work = mkdtempSync(join(tmpdir(), `velorin-${name}-`));
    placeSite(site, join(env.work, "site"), link);
    if (log) rmSync(log, { force: true });
    env.server = new Server({ webRoot: join(env.work, "site"), db: join(env.work, "server.db"), args, log });
    await env.server.start();
    env.base = env.server.base;
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.stop();
    if (env.work) rmSync(env.work, { recursive: true, force: true });
  });
  return env;
}
