'use strict';
// Our own drawing of the bony pelvis from the front, in the drawings' layout (LAYER_OUTLINE: the
// fifth lumbar vertebra in grey; LAYER_EFO: one shape per bone or part,
// keyed by its id; a paired part is one shape of two parts). The patient's right is the viewer's
// left. Units are about 3 mm; y grows down and the midline is x = 50.
//
// Each hip bone is drawn as its three parts, which meet in the acetabulum: the ilium above (its wing
// with the iliac crest, from the anterior superior iliac spine round to the sacroiliac joint), the
// pubis in front (its superior ramus from the acetabulum to its body at the pubic symphysis, its
// inferior ramus down to the ischium) and the ischium below and behind (its body under the
// acetabulum, the ischial tuberosity, its ramus joining the pubis). The obturator foramen is the
// opening the pubis and the ischium close round. The sacrum sits between the two ilia, the coccyx
// below its tip.

const { pts, ellipse } = require('./skeleton');

// A closed outline with its corners rounded (two rounds of Chaikin's corner cutting).
function rounded(list) {
  let p = list;
  for (let round = 0; round < 2; round++) {
    p = p.flatMap(([x, y], i) => {
      const [u, v] = p[(i + 1) % p.length];
      return [[0.75 * x + 0.25 * u, 0.75 * y + 0.25 * v], [0.25 * x + 0.75 * u, 0.25 * y + 0.75 * v]];
    });
  }
  return pts(p);
}

const mirror = (d) => d.replace(/(-?\d+(?:\.\d+)?) (-?\d+(?:\.\d+)?)/g, (_, x, y) => `${(100 - Number(x)).toFixed(2)} ${y}`);
const both = (d) => d + mirror(d);

const SHAPES = [
  ['VLP_ilium', both(rounded([[10.4, 31], [8.2, 24], [9, 16], [13.6, 9.6], [21, 5.6], [30, 4.8], [37.4, 7], [41.6, 11], [42.6, 18],
    [42.2, 26], [40.8, 31.6], [37.4, 37], [33, 42], [29, 45.2], [24, 45.6], [18.6, 43.2], [15.2, 38.6], [14.4, 35.6], [12.6, 33.2]]))],
  ['VLP_ischium', both(rounded([[15.2, 49], [20, 55.4], [26.2, 57.6], [26.6, 62], [25.6, 66.6], [28.4, 69.6], [33.4, 70.6], [36.6, 69.4],
    [38.2, 72.4], [34.6, 75.6], [27.4, 77], [20.6, 75.2], [16.4, 70], [14.2, 62], [14, 54]]))],
  ['VLP_pubis', both(rounded([[27.6, 46.2], [34, 45.6], [41, 48.8], [48.6, 51.6], [48.6, 64], [44.4, 66.2], [38.6, 69.8], [36.6, 69.4],
    [35.4, 66.2], [39.6, 61.6], [40, 56.6], [35.2, 54.2], [29.4, 54.4], [26.4, 53]]))],
  ['VLP_acetabulum', both(ellipse(21.6, 50, 6.4, 6.6))],
  ['VLP_obturator_foramen', both(rounded([[28.4, 56.2], [33.4, 55.4], [37.6, 57.2], [38.2, 60.8], [35.6, 65.2], [33.6, 68.4], [30, 69],
    [27.4, 67], [27.4, 61.6]]))],
  ['VLB_sacrum', rounded([[41.8, 12.6], [50, 11], [58.2, 12.6], [57.8, 22], [56.4, 31], [53.6, 38.6], [52.2, 42], [47.8, 42], [46.4, 38.6], [43.6, 31],
    [42.2, 22]])],
  ['VLB_coccyx', rounded([[47.8, 42.6], [52.2, 42.6], [52, 46.6], [51, 49.6], [50, 50.6], [49, 49.6], [48, 46.6]])],
  ['VLP_pubic_symphysis', pts([[48.6, 51.6], [51.4, 51.6], [51.4, 64], [48.6, 64]])],
];

const OUTLINE = [
  // The fifth lumbar vertebra on the sacrum.
  pts([[41, 2], [59, 2], [60, 9.6], [57.6, 11.2], [42.4, 11.2], [40, 9.6]]),
];

function pelvisBonesSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80" viewBox="0 0 100 80">'
    + `<g id="LAYER_OUTLINE"><g style="fill:#d6d8da;stroke:#8a8f94;stroke-width:0.4">${OUTLINE.map((d) => `<path d="${d}"/>`).join('')}</g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { rounded, pelvisBonesSvg, PELVIS_BONE_SHAPES: SHAPES.map(([id]) => id) };
