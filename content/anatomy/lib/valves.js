'use strict';
// Our own drawing of the base of the heart seen from above with the atria and great arteries cut
// away, in the drawings' layout (LAYER_OUTLINE: the base and its coronary arteries, never pinned;
// LAYER_EFO: one shape per structure). The front of the body is at the top and the patient's right on the viewer's left,
// as in the anatomy texts: the pulmonary valve lies in front and to the left, the aortic valve behind
// it in the middle, wedged between the mitral valve (behind, on the left) and the tricuspid valve
// (on the right). The semilunar valves show their three cusps, the tricuspid its three leaflets,
// the mitral its anterior and posterior leaflets. Units are millimetres; y grows downwards (backwards).

const U = (n) => `UBERON_${n}`;
const f = (v) => v.toFixed(2);

// Points on an ellipse at an angle in degrees (0 = viewer's right, 90 = down).
function at(cx, cy, rx, ry, deg) {
  const a = (deg * Math.PI) / 180;
  return [cx + rx * Math.cos(a), cy + ry * Math.sin(a)];
}

// A valve of n leaflets meeting in its centre: one closed sector per leaflet.
function leaflets(cx, cy, rx, ry, n, start) {
  const parts = [];
  for (let i = 0; i < n; i++) {
    const [x0, y0] = at(cx, cy, rx, ry, start + (360 / n) * i);
    const [x1, y1] = at(cx, cy, rx, ry, start + (360 / n) * (i + 1));
    parts.push(`M${f(cx)} ${f(cy)}L${f(x0)} ${f(y0)}A${f(rx)} ${f(ry)} 0 0 1 ${f(x1)} ${f(y1)}Z`);
  }
  return parts.join('');
}

// The mitral valve: an oval whose closure line bows backwards, the anterior leaflet in front of it.
function mitral(cx, cy, rx, ry) {
  const [lx, ly] = at(cx, cy, rx, ry, 200);
  const [rx2, ry2] = at(cx, cy, rx, ry, 340);
  const L = `${f(lx)} ${f(ly)}`, R = `${f(rx2)} ${f(ry2)}`, bow = `${f(cx)} ${f(cy + ry * 0.9)}`;
  const anterior = `M${L}A${f(rx)} ${f(ry)} 0 0 1 ${R}Q${bow} ${L}Z`;
  const posterior = `M${R}A${f(rx)} ${f(ry)} 0 1 1 ${L}Q${bow} ${R}Z`;
  return anterior + posterior;
}

const SHAPES = [
  [U('0002146'), leaflets(58, 21, 10, 10, 3, 90)],
  [U('0002137'), leaflets(44, 45, 10.5, 10.5, 3, 30)],
  [U('0002135'), mitral(68, 64, 17, 12)],
  [U('0002134'), leaflets(27, 62, 14, 13, 3, 200)],
];

// The fibrous skeleton and the ventricular base around the valves, in grey, and on it the coronary
// arteries leaving the aortic sinuses: the right one round the tricuspid valve in the right
// atrioventricular groove, the left one to the left of the pulmonary valve.
const BASE = 'M10 58C8 44 18 34 30 32C32 20 42 8 58 8C72 8 80 18 78 32C90 38 96 52 92 68'
  + 'C88 82 74 88 60 86C50 88 40 88 30 86C16 84 10 72 10 58Z';
const CORONARIES = [
  'M36 42C28 40 19 45 14 53C11 61 12 71 17 79',
  'M52 39C60 35 70 35 78 40C86 46 89 56 89 66',
];

function valvesSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  const vessels = CORONARIES.map((d) => `<path d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="95" viewBox="0 0 100 95">'
    + `<g id="LAYER_OUTLINE"><path style="fill:#dcdcdc;stroke:#2b2b2b;stroke-width:0.3" d="${BASE}"/>`
    + `<g style="fill:none;stroke:#b0443a;stroke-width:1.8;stroke-linecap:round">${vessels}</g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { valvesSvg };
