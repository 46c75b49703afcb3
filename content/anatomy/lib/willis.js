'use strict';
// Our own drawing of the brain from below with the arterial circle at its base, in the drawings'
// layout (LAYER_OUTLINE: the frontal and temporal lobes and the olfactory tracts in grey; LAYER_EFO:
// the brainstem, the cerebellum, the optic chiasm and the arteries, keyed by their ids; a paired
// artery is one shape of two parts). The front is at the top; the patient's right is the viewer's
// left. Units are millimetres; y grows down and the midline is x = 50.
//
// The two vertebral arteries run up on the medulla and join at the lower border of the pons into
// the basilar artery, which runs up the front of the pons and divides into the posterior cerebral
// arteries. Each internal carotid artery (cut where it enters the circle, beside the optic chiasm)
// gives the middle cerebral artery out into the lateral sulcus and the anterior cerebral artery
// forwards above the optic nerve; the two anterior cerebral arteries are joined by the anterior
// communicating artery in front of the chiasm, and the posterior communicating arteries join each
// carotid to the posterior cerebral artery of its side.

const { pts, band, ellipse } = require('./skeleton');

const mirror = (d) => d.replace(/(-?\d+(?:\.\d+)?) (-?\d+(?:\.\d+)?)/g, (_, x, y) => `${(100 - Number(x)).toFixed(2)} ${y}`);
const both = (d) => d + mirror(d);
const W = 2.4; // the arteries' width

const SHAPES = [
  ['UBERON_0002037', both('M46 92C40 90 30 92 22 96C12 101 10 112 16 118C24 124 38 124 46 118C49 114 49 100 46 92Z')],
  ['UBERON_0000988', 'M40 60C40 56 44 54 50 54C56 54 60 56 60 60L61 74C61 80 56 82 50 82C44 82 39 80 39 74Z'],
  ['UBERON_0001896', 'M42.4 82.4C44.6 83.6 55.4 83.6 57.6 82.4L55.8 108L44.2 108Z'],
  ['VLW_optic_chiasm', pts([[42, 33.4], [46.6, 36.6], [53.4, 36.6], [58, 33.4], [60.4, 35.8], [55.6, 39.2], [55.6, 41.4], [58.8, 44.6],
    [56.6, 46], [52.4, 42], [47.6, 42], [43.4, 46], [41.2, 44.6], [44.4, 41.4], [44.4, 39.2], [39.6, 35.8]])],
  ['VLW_vertebral_artery', both(band([42, 118], [43, 104], [45, 92], [49.2, 83.6], W))],
  ['VLW_basilar_artery', pts([[48.4, 55.6], [51.6, 55.6], [51.8, 84], [48.2, 84]])],
  ['VLW_posterior_cerebral_artery', both(band([49.4, 55.4], [44, 53], [34, 54], [26, 66], W))],
  ['VLW_posterior_communicating_artery', both(band([39, 43.6], [39.4, 47], [40, 51], [40.6, 54.6], 2))],
  ['VLW_middle_cerebral_artery', both(band([37.2, 42.4], [30, 42], [22, 44], [14, 38], W))],
  ['VLW_anterior_cerebral_artery', both(band([39.6, 40.4], [43, 36], [47.6, 32], [47.8, 8], W))],
  ['VLW_anterior_communicating_artery', pts([[46.8, 29], [53.2, 29], [53.2, 31.4], [46.8, 31.4]])],
  ['VLW_internal_carotid_artery', ellipse(38.6, 42.4, 2.8, 2.8) + ellipse(61.4, 42.4, 2.8, 2.8)],
];

const OUTLINE = [
  // The frontal lobes with the longitudinal fissure between them, and the temporal lobes.
  both('M49 4C40 2 24 4 16 14C10 22 10 32 14 38C22 36 34 36 40 34C44 30 48 28 49 26Z'),
  both('M12 42C8 50 8 64 12 76C16 86 24 90 30 88C36 84 38 74 38 64C38 54 36 46 30 44C24 42 18 40 12 42Z'),
];
const TRACTS = both(band([46, 8], [45.4, 16], [45.2, 24], [45.6, 31], 1.6));

function willisSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="126" viewBox="0 0 100 126">'
    + `<g id="LAYER_OUTLINE"><g style="fill:#d6d8da;stroke:#8a8f94;stroke-width:0.4">${OUTLINE.map((d) => `<path d="${d}"/>`).join('')}`
    + `<path d="${TRACTS}"/></g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { willisSvg, WILLIS_SHAPES: SHAPES.map(([id]) => id) };
