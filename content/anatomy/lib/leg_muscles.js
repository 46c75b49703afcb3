'use strict';
// Our own drawing of the muscles of the front of the right lower limb, in the drawings' layout
// (LAYER_OUTLINE: the leg's skin outline and its bones in grey, from lib/limbs.js; LAYER_EFO: one
// shape per muscle or group, keyed by the muscle map's ids where it has the muscle). Same units as
// lib/limbs.js; the lateral side is on the viewer's left.
//
// The tensor fasciae latae lies at the side of the hip below the anterior superior iliac spine, where
// the sartorius also starts and runs down and across the thigh to the medial side of the knee. The
// quadriceps (its rectus femoris down the middle, the vastus lateralis outside it, the vastus
// medialis above the knee on the inside) ends on the patella; the adductors fill the upper inner
// thigh. Below the knee the tibialis anterior runs down beside the shin, the extensor digitorum
// longus lateral to it and the fibularis longus on the outer side; the medial head of the
// gastrocnemius shows on the inner side of the calf.

const { pts } = require('./skeleton');
const { LIMB_BONES, LIMB_OUTLINE } = require('./limbs');
const { cord } = require('./limb_nerves');
const { rounded } = require('./pelvis_bones');

const SHAPES = [
  ['VLM_quadriceps_femoris', rounded([[70, 30], [76, 32], [80, 60], [82, 100], [83, 116], [78, 118], [74, 100], [71, 70]])
    + rounded([[64, 44], [70, 40], [74, 70], [77, 104], [77, 116], [72, 114], [66, 100], [63.4, 72]])
    + rounded([[84, 88], [91, 94], [94, 106], [90, 118], [84, 118], [82.6, 102]])],
  ['VLM_hip_adductors', rounded([[88, 24], [101, 14], [103, 30], [99, 56], [92, 82], [86, 88], [84, 66], [84, 40]])],
  ['VLM_tensor_fasciae_latae', rounded([[63.6, 18], [70.6, 19], [69.6, 32], [66.4, 46], [62.8, 45], [62.2, 30]])],
  ['VLM_sartorius', cord([[69, 17], [73.4, 34], [80, 56], [87.4, 80], [92.6, 100], [94.2, 116], [92.6, 132]], 5)],
  ['VLM_gastrocnemius', rounded([[89.6, 134], [94, 137], [95.4, 154], [94, 172], [91, 178], [89, 160]])],
  ['VLM_fibularis_longus', cord([[68.4, 137], [67.8, 160], [68.4, 182], [69.6, 199]], 4.2)],
  ['VLM_extensor_digitorum_longus', cord([[73.2, 140], [73.8, 164], [75.6, 188], [79, 204]], 3.8)],
  ['VLM_tibialis_anterior', cord([[78.4, 139], [79.2, 160], [81, 182], [85.4, 198], [89.6, 208]], 5)],
];

const LOWER_BONES = new Set(['VLL_hip_bone', 'VLL_femur', 'VLL_patella', 'VLL_tibia', 'VLL_fibula', 'VLL_tarsals', 'VLL_metatarsals',
  'VLL_foot_phalanges']);

function legMusclesSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  const bones = LIMB_BONES.filter(([id]) => LOWER_BONES.has(id)).map(([, d]) => `<path d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="112" height="260" viewBox="-4 -6 112 266">'
    + `<g id="LAYER_OUTLINE"><g style="fill:#eceef0;stroke:#9aa0a6;stroke-width:0.5"><path d="${LIMB_OUTLINE[1]}"/></g>`
    + `<g style="fill:#d6d8da;stroke:#8a8f94;stroke-width:0.4">${bones}</g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { legMusclesSvg, LEG_MUSCLES: SHAPES.map(([id]) => id) };
