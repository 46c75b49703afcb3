'use strict';
// Rasterising SVG text and finding a well-inside point of a binary mask.
const { spawn } = require('child_process');

// Runs a command with the given bytes on standard input and resolves to its
// standard output.
function run(cmd, args, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(cmd, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [], err = [];
    child.stdout.on('data', (b) => out.push(b));
    child.stderr.on('data', (b) => err.push(b));
    child.on('error', reject);
    child.on('close', (code) => {
      if (code === 0) resolve(Buffer.concat(out));
      else reject(new Error(`${cmd} exited with ${code}: ${Buffer.concat(err).toString().trim()}`));
    });
    child.stdin.on('error', () => {});
    child.stdin.end(input);
  });
}

// Renders SVG text to a PNG of exactly width x height pixels on white.
function renderPng(svgText, width, height) {
  return run('rsvg-convert', ['-b', 'white', '-w', String(width), '-h', String(height), '-f', 'png'], Buffer.from(svgText));
}

// Renders SVG text to an 8-bit grey raster: { width, height, data }.
async function renderGrey(svgText, width, height) {
  const png = await renderPng(svgText, width, height);
  const raw = await run('convert', ['png:-', '-alpha', 'off', '-colorspace', 'Gray', '-depth', '8', 'gray:-'], png);
  if (raw.length !== width * height) throw new Error(`raster is ${raw.length} bytes, expected ${width * height}`);
  return { width, height, data: new Uint8Array(raw.buffer, raw.byteOffset, raw.length) };
}

// Pixels darker than the threshold are inside.
function maskFromGrey(grey, threshold = 128) {
  const m = new Uint8Array(grey.data.length);
  for (let i = 0; i < m.length; i++) m[i] = grey.data[i] < threshold ? 1 : 0;
  return { width: grey.width, height: grey.height, data: m };
}

// One-dimensional squared distance transform: lower envelope of parabolas
// rooted at every sample (outside samples are 0, inside ones FAR).
const FAR = 1e20;
function dt1d(f, n, d, v, z) {
  let k = 0;
  v[0] = 0; z[0] = -Infinity; z[1] = Infinity;
  for (let q = 1; q < n; q++) {
    let s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2 * q - 2 * v[k]);
    while (s <= z[k]) {
      k--;
      s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2 * q - 2 * v[k]);
    }
    k++; v[k] = q; z[k] = s; z[k + 1] = Infinity;
  }
  k = 0;
  for (let q = 0; q < n; q++) {
    while (z[k + 1] < q) k++;
    d[q] = (q - v[k]) * (q - v[k]) + f[v[k]];
  }
}

// Squared Euclidean distance from every inside pixel to the nearest outside
// pixel; the raster's border counts as outside, so a shape cut by the crop
// edge is measured from that edge too.
function distanceSquared(mask) {
  const W = mask.width + 2, H = mask.height + 2;
  const g = new Float64Array(W * H);
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const inside = x > 0 && y > 0 && x < W - 1 && y < H - 1 && mask.data[(y - 1) * mask.width + (x - 1)];
      g[y * W + x] = inside ? FAR : 0;
    }
  }
  const n = Math.max(W, H);
  const f = new Float64Array(n), d = new Float64Array(n), v = new Int32Array(n), z = new Float64Array(n + 1);
  for (let x = 0; x < W; x++) {
    for (let y = 0; y < H; y++) f[y] = g[y * W + x];
    dt1d(f, H, d, v, z);
    for (let y = 0; y < H; y++) g[y * W + x] = d[y];
  }
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) f[x] = g[y * W + x];
    dt1d(f, W, d, v, z);
    for (let x = 0; x < W; x++) g[y * W + x] = d[x];
  }
  const out = new Float64Array(mask.width * mask.height);
  for (let y = 0; y < mask.height; y++) {
    for (let x = 0; x < mask.width; x++) out[y * mask.width + x] = g[(y + 1) * W + (x + 1)];
  }
  return out;
}

// The inside pixel farthest from the shape's edge, among the pixels `allowed` lets a pin stand on
// (all, when it is not given; the distance is still measured to the shape's own edge). Ties go to
// the pixel nearest the centroid of the tied set's mean, then to the first in raster order, so the
// result depends on the masks alone.
function poleOfInaccessibility(mask, allowed) {
  const d2 = distanceSquared(mask);
  const ok = (i) => !allowed || allowed[i];
  let best = 0;
  for (let i = 0; i < d2.length; i++) if (d2[i] > best && ok(i)) best = d2[i];
  if (best === 0) return null;
  let sx = 0, sy = 0, n = 0, area = 0;
  for (let i = 0; i < d2.length; i++) {
    if (mask.data[i]) area++;
    if (d2[i] === best && ok(i)) { sx += i % mask.width; sy += Math.floor(i / mask.width); n++; }
  }
  const cx = sx / n, cy = sy / n;
  let pick = -1, pickD = Infinity;
  for (let i = 0; i < d2.length; i++) {
    if (d2[i] !== best || !ok(i)) continue;
    const dx = (i % mask.width) - cx, dy = Math.floor(i / mask.width) - cy;
    const dd = dx * dx + dy * dy;
    if (dd < pickD) { pickD = dd; pick = i; }
  }
  return { x: pick % mask.width, y: Math.floor(pick / mask.width), radius: Math.sqrt(best), area };
}

function maskBounds(mask) {
  let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let y = 0; y < mask.height; y++) {
    for (let x = 0; x < mask.width; x++) {
      if (!mask.data[y * mask.width + x]) continue;
      if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y;
    }
  }
  return x1 < 0 ? null : { x0, y0, x1, y1 };
}

module.exports = { run, renderPng, renderGrey, maskFromGrey, distanceSquared, poleOfInaccessibility, maskBounds };
