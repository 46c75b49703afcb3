'use strict';
// Our own drawings of the male and the female pelvis cut in the midline, the front to the viewer's
// left, in the drawings' layout (LAYER_OUTLINE: the body's profile and the lower spine in grey;
// LAYER_EFO: one shape per structure, keyed by its id). Units are about 2.5 mm; y grows down.
//
// Both: the pubic symphysis in front, the sacrum and the coccyx behind, the rectum curving down in
// front of the sacrum to the anorectal junction, where the anal canal turns down and back to the
// anus. The urinary bladder lies behind the symphysis.
// Male: the prostate below the bladder's neck, the seminal vesicles behind the bladder above the
// prostate, the urethra from the bladder through the prostate and the perineum into the penis; the
// testis in the scrotum below the penis.
// Female: the uterus bent forwards over the bladder (anteverted), its cervix in the top of the
// vagina, which runs down and forwards between the urethra in front and the rectum behind; the
// rectouterine pouch, the lowest recess of the peritoneal cavity, between the uterus and the rectum.

const { pts, ellipse } = require('./skeleton');
const { cord } = require('./limb_nerves');

// A rotated ellipse as a polygon (angle in degrees, clockwise on the screen).
function tilted(cx, cy, rx, ry, angle) {
  const a = (angle * Math.PI) / 180;
  return pts(Array.from({ length: 36 }, (_, i) => {
    const t = (i * Math.PI) / 18, x = rx * Math.cos(t), y = ry * Math.sin(t);
    return [cx + x * Math.cos(a) - y * Math.sin(a), cy + x * Math.sin(a) + y * Math.cos(a)];
  }));
}

// A pear along the line from (x0, y0) to (x1, y1): round and w0 wide at its start, narrowing to w1.
function pear(x0, y0, x1, y1, w0, w1) {
  const len = Math.hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
  const at = (along, across) => [x0 + ux * along - uy * across, y0 + uy * along + ux * across];
  const side = [];
  for (let i = 0; i <= 16; i++) {
    const t = i / 16, half = (w0 / 2) * (1 - t) + (w1 / 2) * t;
    side.push([t * len, half]);
  }
  const cap = Array.from({ length: 11 }, (_, i) => {
    const a = Math.PI / 2 + (i * Math.PI) / 10;
    return [(w0 / 2) * Math.cos(a), (w0 / 2) * Math.sin(a)];
  });
  return pts([...cap.map(([a, b]) => at(a, b)), ...side.slice(1).map(([a, b]) => at(a, -b)),
    ...side.slice(1).reverse().map(([a, b]) => at(a, b))]);
}

const SPINE = [
  ['VLB_sacrum', cord([[74, 2], [79, 14], [82, 28], [81.4, 40], [78.6, 48]], 9)],
  ['VLB_coccyx', cord([[79.6, 47.2], [76.4, 54.4], [71.6, 59.6]], 4.4)],
  ['VLP_pubic_symphysis', tilted(22, 52, 4.4, 8.6, -18)],
];
const RECTUM = cord([[63, 4], [68.4, 16], [72, 30], [70, 44], [63.4, 56]], 8);
const ANAL_CANAL = cord([[63.8, 54], [64.6, 63], [66.6, 71], [67.4, 76.6]], 5);

const MALE = [
  ...SPINE,
  [U('0001255'), pts([[26, 36], [33, 32.6], [41, 33.4], [46, 38], [46.6, 46], [43, 53.4], [37.6, 57.4], [33.4, 57.2], [28.6, 53],
    [26, 45]])],
  [U('0000998'), tilted(49.6, 53.6, 6, 2.4, -34)],
  [U('0002367'), ellipse(36.6, 62.6, 6, 5)],
  [U('0000989'), cord([[27, 66.6], [22, 71.6], [15.6, 78.6], [10.4, 86], [8, 92]], 8.4) + ellipse(7.6, 93, 4.8, 4.4)],
  ['VLP_urethra', cord([[35.8, 57.4], [36, 63], [35.4, 69.4], [32, 72.4], [26.6, 70.2], [21.8, 73.4], [15.4, 80.6], [10.2, 88],
    [7.6, 96]], 2.4)],
  [U('0000473'), tilted(24.6, 88, 5.2, 7.2, 14)],
  [U('0001052'), RECTUM],
  ['VLP_anal_canal', ANAL_CANAL],
];

const FEMALE = [
  ...SPINE,
  [U('0001255'), pts([[26, 40], [32, 36.6], [39, 37.4], [43.6, 42], [44, 49], [41, 55], [36, 58], [31.6, 57.6], [28, 54], [26, 47]])],
  ['VLP_urethra', cord([[33.6, 57.6], [32.4, 63], [30.4, 68], [27.8, 73.6]], 2.6)],
  [U('0000995'), pear(39.6, 30.6, 58.4, 48.6, 14, 5.4)],
  [U('0000996'), cord([[58, 47.4], [54, 55], [49, 62.6], [44, 69.6], [39.4, 78]], 4.6)],
  ['VLP_rectouterine_pouch', pts([[58, 39.8], [63.6, 43.2], [63, 49.6], [60.4, 53.6], [59.2, 48]])],
  [U('0001052'), RECTUM],
  ['VLP_anal_canal', ANAL_CANAL],
];

function U(n) { return `UBERON_${n}`; }

const PROFILE = {
  // The front of the belly, the pubic region, the perineum between the thighs and the buttock.
  male: 'M8 0L8 40C8 48 12 56 20 62C14 72 4 84 2 94C2 100 12 100 14 96C16 92 18 90 18 96C20 102 30 102 31 92'
    + 'C31 84 29 78 32 76C42 80 54 80 64 78C70 76 80 70 88 60C94 52 96 40 96 30L96 0Z',
  female: 'M8 0L8 40C8 50 12 60 22 68C26 72 32 76 38 78C46 80 56 80 64 78C70 76 80 70 88 60C94 52 96 40 96 30L96 0Z',
};
// The last lumbar vertebra on the sacrum.
const LUMBAR = pts([[66, -6], [76, -8], [78, 0], [70, 2]]);

function pelvisSagittalSvg(sex) {
  const shapes = sex === 'male' ? MALE : FEMALE;
  const efo = shapes.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="104" viewBox="0 -4 100 104">'
    + '<g id="LAYER_OUTLINE"><g style="fill:#eceef0;stroke:#9aa0a6;stroke-width:0.5">'
    + `<path d="${PROFILE[sex]}"/></g><g style="fill:#d6d8da;stroke:#8a8f94;stroke-width:0.4"><path d="${LUMBAR}"/></g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = {
  pelvisSagittalSvg,
  PELVIS_SAGITTAL_MALE: MALE.map(([id]) => id),
  PELVIS_SAGITTAL_FEMALE: FEMALE.map(([id]) => id),
};
