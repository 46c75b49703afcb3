'use strict';
// Draws a strip as SVG on standard ECG paper: 1 mm small squares, 5 mm large squares,
// 25 mm/s and 10 mm/mV, a 1 mV calibration pulse at the start, the lead label and the calipers of
// the intervals that are pinned.

const WIDTH = 1000;
const HEIGHT = 500;
const PAPER = '#fff8f6';
const MINOR = '#f6c9c4';
const MAJOR = '#e68c84';
const INK = '#1b1b1f';

function geometry(strip, baseY) {
  const pxPerSec = WIDTH / strip.duration;
  const pxPerMm = pxPerSec / 25;
  const pxPerMv = 10 * pxPerMm;
  const base = baseY * HEIGHT;
  return {
    pxPerMm,
    x: (t) => t * pxPerSec,
    y: (mv) => base - mv * pxPerMv,
  };
}

const f2 = (n) => (Math.round(n * 100) / 100).toString();

function gridPath(step, every, keep) {
  const parts = [];
  for (let i = 0, x = 0; x <= WIDTH + 0.01; i++, x = i * step) {
    if ((i % every === 0) === keep) parts.push(`M${f2(x)} 0V${HEIGHT}`);
  }
  for (let i = 0, y = 0; y <= HEIGHT + 0.01; i++, y = i * step) {
    if ((i % every === 0) === keep) parts.push(`M0 ${f2(y)}H${WIDTH}`);
  }
  return parts.join('');
}

// The trace: calibration pulse (0.2 s at 1 mV), then the signal sampled every millisecond.
function tracePath(strip, g) {
  const pts = [];
  const b0 = strip.baseline(0);
  const cal = [[0, b0], [0.06, b0], [0.06, b0 + 1], [0.26, b0 + 1], [0.26, b0], [strip.calEnd, strip.baseline(strip.calEnd)]];
  for (const [t, v] of cal) pts.push([g.x(t), g.y(v)]);
  const steps = Math.round((strip.duration - strip.calEnd) * 1000);
  for (let i = 1; i <= steps; i++) {
    const t = strip.calEnd + i / 1000;
    pts.push([g.x(t), g.y(strip.value(t))]);
  }
  return 'M' + pts.map(([x, y]) => `${f2(x)} ${f2(y)}`).join('L');
}

// How far below the isoelectric line an interval's caliper bar is drawn, in millivolts: below the
// deepest S wave of the strips, above the bottom edge.
const CALIPER_MV = 0.8;
const CALIPER_INK = '#1f4e9e';

const caliperY = (picture, g, p) => g.y(picture.strip.baseline(p.t) - CALIPER_MV);

// Pin positions in pixels and as fractions of the picture.
function pinPoints(picture) {
  const g = geometry(picture.strip, picture.baseY);
  return picture.pins.map((p) => {
    const px = g.x(p.t);
    let py;
    if (p.on === 'caliper') py = caliperY(picture, g, p);
    else py = g.y(p.on === 'baseline' ? picture.strip.baseline(p.t) : picture.strip.value(p.t));
    return { id: p.id, px, py, x: px / WIDTH, y: py / HEIGHT };
  });
}

// An interval's span: a bar with end ticks under the trace and thin guide lines from its ends up to
// the trace, so the player sees where the interval starts and stops.
function caliperPaths(picture, g) {
  const out = [];
  for (const p of picture.pins.filter((q) => q.on === 'caliper')) {
    const y = caliperY(picture, g, p);
    const x0 = g.x(p.from), x1 = g.x(p.to);
    const guides = [p.from, p.to].map((t) => `M${f2(g.x(t))} ${f2(y)}V${f2(g.y(picture.strip.value(t)) + 6)}`).join('');
    out.push(`<path d="${guides}" stroke="${CALIPER_INK}" stroke-width="1.2" stroke-dasharray="4 3" fill="none"/>`);
    out.push(`<path d="M${f2(x0)} ${f2(y)}H${f2(x1)}M${f2(x0)} ${f2(y - 9)}V${f2(y + 9)}M${f2(x1)} ${f2(y - 9)}V${f2(y + 9)}" stroke="${CALIPER_INK}" stroke-width="2.4" fill="none"/>`);
  }
  return out;
}

// The lead name at the top left, in strokes (no font needed): "II", "V1" or "V6".
const LEAD_PATHS = {
  II: 'M14 14V36M22 14V36',
  V1: 'M10 14L17 36L24 14M30 19L35 14V36',
  V6: 'M10 14L17 36L24 14M38 15C33 13 29 18 29 27C29 33 31 36 34 36C37 36 39 33 39 30C39 27 37 25 34 25C31 25 29 27 29 29',
};

function svg(picture, { overlay = false } = {}) {
  const g = geometry(picture.strip, picture.baseY);
  const lead = LEAD_PATHS[picture.lead || 'II'];
  if (!lead) throw new Error(`${picture.name}: no drawing for lead ${picture.lead}`);
  const out = [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${WIDTH}" height="${HEIGHT}" viewBox="0 0 ${WIDTH} ${HEIGHT}">`,
    `<rect width="${WIDTH}" height="${HEIGHT}" fill="${PAPER}"/>`,
    `<path d="${gridPath(g.pxPerMm, 5, false)}" stroke="${MINOR}" stroke-width="${g.pxPerMm >= 8 ? 1 : 0.8}" fill="none"/>`,
    `<path d="${gridPath(g.pxPerMm, 5, true)}" stroke="${MAJOR}" stroke-width="1.6" fill="none"/>`,
    `<path d="${lead}" stroke="${INK}" stroke-width="2.4" fill="none"/>`,
    ...caliperPaths(picture, g),
    `<path d="${tracePath(picture.strip, g)}" stroke="${INK}" stroke-width="2.2" fill="none" stroke-linejoin="round" stroke-linecap="round"/>`,
  ];
  if (overlay) {
    pinPoints(picture).forEach((p, i) => {
      const ly = 60 + (i % 8) * 22;
      out.push(`<circle cx="${f2(p.px)}" cy="${f2(p.py)}" r="5" fill="none" stroke="#0a58ff" stroke-width="2"/>`);
      out.push(`<circle cx="${f2(p.px)}" cy="${f2(p.py)}" r="1.5" fill="#0a58ff"/>`);
      out.push(`<line x1="${f2(p.px)}" y1="${f2(p.py)}" x2="${f2(p.px + 40)}" y2="${ly}" stroke="#0a58ff" stroke-width="0.8"/>`);
      out.push(`<text x="${f2(p.px + 42)}" y="${ly + 4}" font-family="DejaVu Sans" font-size="13" fill="#0a3aaa">${p.id}</text>`);
    });
    out.push(`<text x="40" y="490" font-family="DejaVu Sans" font-size="14" fill="#333">${picture.name}  (${picture.strip.duration} s)</text>`);
  }
  out.push('</svg>');
  return out.join('\n') + '\n';
}

module.exports = { WIDTH, HEIGHT, svg, pinPoints, LEAD_PATHS };
