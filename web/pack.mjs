// Turns the linked web build into the site a server hands to phones, in the build's own folder:
//   velorin.HASH.js/.wasm/.data  the game under names that change with their content (the
//                                server lets browsers keep those for a year)
//   res/NAME.HASH.EXT            the resource files left out of velorin.data
//                                (web/lazy-resources.txt), fetched when the game first reads one
//   app.HASH.js                  the page's own script (web/app/app.js)
//   index.html, velorin.html     the page, naming all of the above
//   manifest.webmanifest, icons/ what installs the game on a phone's home screen
//   sw.js                        the service worker, versioned by the hash of every file above
//   FILE.br, FILE.gz             compressed twins of what compresses, served to browsers that
//                                take them
// Usage: node web/pack.mjs BUILD_DIR RESOURCE_DIR
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const [out, resources] = process.argv.slice(2).map((p) => path.resolve(p));
if (!out || !resources) {
  console.error("usage: node web/pack.mjs BUILD_DIR RESOURCE_DIR");
  process.exit(2);
}
const web = import.meta.dirname;
const hashOf = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 12);
const withHash = (name, bytes) => {
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${hashOf(bytes)}${ext}`;
};

// Every run starts from what emcc left: the page as linked is kept aside the first time.
const linked = path.join(out, "velorin-linked.html");
const emitted = fs.readFileSync(path.join(out, "velorin.html"), "utf8");
if (!emitted.includes("velorinBuild")) fs.writeFileSync(linked, emitted);
const shell = fs.readFileSync(linked, "utf8");
for (const name of fs.readdirSync(out)) {
  if (/^(velorin|app)\.[0-9a-f]{12}\./.test(name) || /\.(br|gz)$/.test(name) || name === "sw.js")
    fs.rmSync(path.join(out, name));
}
for (const folder of ["res", "icons"]) fs.rmSync(path.join(out, folder), { recursive: true, force: true });

const written = [];  // the site's files, relative to `out`
function write(name, bytes) {
  fs.mkdirSync(path.dirname(path.join(out, name)), { recursive: true });
  fs.writeFileSync(path.join(out, name), bytes);
  written.push(name);
}

// The game's files under hashed names.
const files = {};
for (const name of ["velorin.js", "velorin.wasm", "velorin.data"]) {
  const bytes = fs.readFileSync(path.join(out, name));
  files[name] = withHash(name, bytes);
  write(files[name], bytes);
}

// The resource files left out of velorin.data, as web/velorin_web.cmake leaves them out.
function globToRegExp(glob) {
  return new RegExp("^" + glob.split("*").map((s) => s.replace(/[.+?^${}()|[\]\\]/g, "\\$&")).join(".*") + "$");
}
const patterns = fs.readFileSync(path.join(web, "lazy-resources.txt"), "utf8").split("\n")
  .map((l) => l.trim()).filter((l) => l && !l.startsWith("#")).map(globToRegExp);
const lazy = {};
function walk(folder) {
  for (const entry of fs.readdirSync(path.join(resources, folder), { withFileTypes: true })) {
    const relative = folder ? `${folder}/${entry.name}` : entry.name;
    if (entry.isDirectory()) walk(relative);
    else if (entry.isFile() && patterns.some((p) => p.test(relative))) {
      const bytes = fs.readFileSync(path.join(resources, relative));
      const name = `res/${withHash(entry.name.replace(/[^A-Za-z0-9._-]/g, "_"), bytes)}`;
      write(name, bytes);
      lazy[`/_App/Resources/${relative}`] = [name, bytes.length];
    }
  }
}
walk("");

const app = fs.readFileSync(path.join(web, "app/app.js"));
files["app.js"] = withHash("app.js", app);
write(files["app.js"], app);

// The manifest and its icons.
for (const icon of fs.readdirSync(path.join(web, "icons")).filter((n) => n.endsWith(".png")))
  write(`icons/${icon}`, fs.readFileSync(path.join(web, "icons", icon)));
const theme = "#17324d";  // the theme's background (src/scenes/theme.h, Palette::kNavy)
const manifest = {
  name: "Velorin",
  short_name: "Velorin",
  description: "An anatomy quiz game",
  id: "./",
  start_url: "./",
  scope: "./",
  display: "standalone",
  orientation: "portrait",
  background_color: theme,
  theme_color: theme,
  icons: [
    { src: "icons/velorin-192.png", sizes: "192x192", type: "image/png", purpose: "any" },
    { src: "icons/velorin-512.png", sizes: "512x512", type: "image/png", purpose: "any" },
    { src: "icons/velorin-maskable-512.png", sizes: "512x512", type: "image/png", purpose: "maskable" },
  ],
};
write("manifest.webmanifest", JSON.stringify(manifest, null, 2) + "\n");

// The version: every file of the site but the page, which names it.
const version = hashOf(written.map((n) => n + ":" + hashOf(fs.readFileSync(path.join(out, n)))).join("\n"));
const build = { version, files, lazy };
const head = [
  `<link rel="manifest" href="manifest.webmanifest">`,
  `<link rel="icon" href="icons/velorin-192.png" sizes="192x192">`,
  `<link rel="apple-touch-icon" href="icons/velorin-180.png">`,
  `<meta name="description" content="Velorin, an anatomy quiz game">`,
].join("\n");
const script = `<script async type="text/javascript" src="velorin.js"></script>`;
if (!shell.includes(script) || !shell.includes("</head>")) throw new Error("velorin.html does not look as emcc writes it");
const page = shell.replace("</head>", `${head}\n</head>`).replace(script, [
  `<script>var velorinBuild = ${JSON.stringify(build)};</script>`,
  `<script src="${files["app.js"]}"></script>`,
  `<script async src="${files["velorin.js"]}"></script>`,
].join("\n"));
write("index.html", page);
write("velorin.html", page);

const sw = `const VERSION = ${JSON.stringify(version)};\nconst FILES = ${JSON.stringify(written)};\n` +
  fs.readFileSync(path.join(web, "app/sw.js"), "utf8");
write("sw.js", sw);

// Compressed twins, where they save something. Brotli at its best takes most of a minute on the
// wasm, and saves a sixth of it over the next quality down: worth it for what every phone
// downloads first.
for (const name of [...written]) {
  if (!/\.(html|js|wasm|data|json|webmanifest|txt|ttf|svg)$/.test(name)) continue;
  const bytes = fs.readFileSync(path.join(out, name));
  const br = zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
  const gz = zlib.gzipSync(bytes, { level: 9 });
  if (br.length < bytes.length * 0.9) fs.writeFileSync(path.join(out, name + ".br"), br);
  if (gz.length < bytes.length * 0.9) fs.writeFileSync(path.join(out, name + ".gz"), gz);
}
console.log(`web/pack.mjs: version ${version}, ${written.length} files, ${Object.keys(lazy).length} fetched on first use`);
