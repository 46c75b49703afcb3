'use strict';
// Draws a strip as SVG on standard ECG paper: 1 mm small squares, 5 mm large squares,
// 25 mm/s and 10 mm/mV, a 1 mV calibration pulse at the start and the lead label.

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

// Pin positions in pixels and as fractions of the picture.
function pinPoints(picture) {
  const g = geometry(picture.strip, picture.baseY);
  return picture.pins.map((p) => {
    const v = p.on === 'baseline' ? picture.strip.baseline(p.t) : picture.strip.value(p.t);
    const px = g.x(p.t);
    const py = g.y(v);
    return { id: p.id, px, py, x: px / WIDTH, y: py / HEIGHT };
  });
}

function svg(picture, { overlay = false } = {}) {
  const g = geometry(picture.strip, picture.baseY);
  const lead = `M14 14V36M22 14V36`;
  const out = [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${WIDTH}" height="${HEIGHT}" viewBox="0 0 ${WIDTH} ${HEIGHT}">`,
    `<rect width="${WIDTH}" height="${HEIGHT}" fill="${PAPER}"/>`,
    `<path d="${gridPath(g.pxPerMm, 5, false)}" stroke="${MINOR}" stroke-width="${g.pxPerMm >= 8 ? 1 : 0.8}" fill="none"/>`,
    `<path d="${gridPath(g.pxPerMm, 5, true)}" stroke="${MAJOR}" stroke-width="1.6" fill="none"/>`,
    `<path d="${lead}" stroke="${INK}" stroke-width="2.4" fill="none"/>`,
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

module.exports = { WIDTH, HEIGHT, svg, pinPoints };
