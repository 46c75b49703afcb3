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
//
// The cranial nerves (a second picture, without the arteries) leave the brain in their order from
// front to back: the olfactory bulb under the frontal lobe; the optic nerves into the chiasm; the
// oculomotor nerve between the cerebral peduncles above the pons; the trochlear nerve round the side
// of the midbrain; the trigeminal nerve's thick root on the side of the pons; the abducens nerve at
// the lower border of the pons near the midline; the facial and vestibulocochlear nerves at the angle
// between pons, medulla and cerebellum; the glossopharyngeal and vagus nerves from behind the olive;
// the accessory nerve's root rising beside the medulla; the hypoglossal nerve from in front of the olive.

const { pts, band, ellipse } = require('./skeleton');
const { cord } = require('./limb_nerves');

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

const NERVES = [
  ['VLW_olfactory_bulb', both(ellipse(45.8, 11.5, 2.5, 4.6) + band([45.8, 14], [45.4, 20], [45.2, 26], [45.6, 31], 1.8))],
  ['VLW_optic_nerve', both(cord([[41.6, 34.8], [39, 31], [36.5, 27.5], [34.2, 24.5]], 2.8))],
  ['VLW_oculomotor_nerve', both(cord([[47.4, 53.6], [45, 51.8], [42, 50.2], [39, 49.4]], 2.4))],
  ['VLW_trochlear_nerve', both(cord([[40.2, 58.6], [37.6, 56.6], [35, 53.6], [33, 49.6]], 2.2))],
  ['VLW_trigeminal_nerve', both(cord([[40, 66], [36.5, 65.5], [33, 65], [29, 64.8]], 4))],
  ['VLW_abducens_nerve', both(cord([[46.2, 82], [45.6, 74], [45, 66], [44.3, 59]], 2.2))],
  ['VLW_facial_nerve', both(cord([[40.6, 79], [37.5, 78.8], [34, 78.3], [30.5, 77.8]], 2.4))],
  ['VLW_vestibulocochlear_nerve', both(cord([[42, 83.2], [38, 83.3], [34, 83.6], [29.5, 84]], 2.8))],
  ['VLW_glossopharyngeal_nerve', both(cord([[43, 87], [39, 87.5], [35, 88.2], [31.5, 89]], 2.2))],
  ['VLW_vagus_nerve', both(cord([[43.3, 91], [39, 91.8], [35, 92.8], [31, 94]], 2.8))],
  ['VLW_accessory_nerve', both(cord([[36, 122], [36.5, 112], [35.5, 104], [31, 100.5]], 2.4))],
  ['VLW_hypoglossal_nerve', both(cord([[47.2, 96.5], [44.5, 98.3], [42, 100], [39.5, 101.5]], 2.4))],
];

const OUTLINE = [
  // The frontal lobes with the longitudinal fissure between them, and the temporal lobes.
  both('M49 4C40 2 24 4 16 14C10 22 10 32 14 38C22 36 34 36 40 34C44 30 48 28 49 26Z'),
  both('M12 42C8 50 8 64 12 76C16 86 24 90 30 88C36 84 38 74 38 64C38 54 36 46 30 44C24 42 18 40 12 42Z'),
  // The cerebral peduncles, from under the optic tracts down into the pons.
  both('M43.6 45.4C41.6 45.6 40 46 39.2 46.6C39.8 50 40.6 53.4 41.6 56L47.6 55C47 51.6 45.6 48 43.6 45.4Z'),
];
const TRACTS = both(band([46, 8], [45.4, 16], [45.2, 24], [45.6, 31], 1.6));

function willisSvg() {
  const efo = [...SHAPES, ...NERVES].map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="126" viewBox="0 0 100 126">'
    + `<g id="LAYER_OUTLINE"><g style="fill:#d6d8da;stroke:#8a8f94;stroke-width:0.4">${OUTLINE.map((d) => `<path d="${d}"/>`).join('')}`
    + `<path d="${TRACTS}"/></g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { willisSvg, WILLIS_SHAPES: SHAPES.map(([id]) => id), CRANIAL_NERVES: NERVES.map(([id]) => id) };
