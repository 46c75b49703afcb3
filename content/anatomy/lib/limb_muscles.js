'use strict';
// Our own drawing of the main muscles of the right upper limb, from the front and from behind, and
// of the back of the right lower limb, in the drawings' layout (LAYER_OUTLINE: the limbs' skin outline
// and their bones in grey, from lib/limbs.js; LAYER_EFO: one shape per muscle or group, keyed by the
// muscle map's ids where it has the muscle; a muscle seen in two views is one shape of two parts).
// Same units as lib/limbs.js (millimetres at about a tenth of life size, y down).
//
// The arm from the front (x -2..44, palm forwards, lateral side on the viewer's left): the deltoid caps
// the shoulder and narrows to its tuberosity half way down the humerus; the biceps runs down the
// middle of the front of the arm, with the brachialis showing on either side of its lower half; the
// brachioradialis starts on the lateral ridge above the elbow and runs down the lateral (thumb) side
// of the forearm; the flexors of the wrist and fingers fan out from the medial epicondyle over the
// front of the forearm; in the palm the thenar muscles make the ball of the thumb and the hypothenar
// muscles the little-finger side.
// The arm from behind (the front view mirrored about x = 46: lateral side on the viewer's right): the
// deltoid over the shoulder, the triceps filling the back of the arm down to the olecranon, the
// brachioradialis at the lateral edge below the elbow, the extensors of the wrist and fingers over
// the back of the forearm and, medial to them along the ulna's border, the edge of the flexors.
// The leg from behind (the front view of lib/limbs.js mirrored about x = 110, as in lib/limb_nerves.js:
// lateral side on the viewer's right): the gluteus medius above and lateral to the gluteus maximus,
// which covers the buttock down past the greater trochanter; the adductors on the medial side of
// the upper thigh; of the hamstrings, from the ischial tuberosity, the biceps femoris runs down the
// lateral side to the head of the fibula, the semitendinosus down the medial side over the broader
// semimembranosus, which shows beside it and below it above the knee; the two heads of the
// gastrocnemius make the calf, the soleus shows below and beside them and narrows into the Achilles
// tendon, which runs down to the heel.

const { LIMB_BONES, LIMB_OUTLINE } = require('./limbs');
const { rounded } = require('./pelvis_bones');

const ARM_BACK = 92;
const LEG_BACK = 220;
// A shape of the front view moved to a back view: every x mirrored about the view's axis.
const mirrored = (d, axis) => d.replace(/(-?\d+(?:\.\d+)?) (-?\d+(?:\.\d+)?)/g, (_, x, y) => `${(axis - Number(x)).toFixed(2)} ${y}`);
const armBack = (d) => mirrored(d, ARM_BACK);
const legBack = (d) => mirrored(d, LEG_BACK);

// A muscle belly along its axis: [x, y, half width] from one end to the other, smoothed.
const belly = (axis) => rounded([...axis.map(([x, y, w]) => [x - w, y]), ...axis.slice().reverse().map(([x, y, w]) => [x + w, y])]);

const DELTOID = rounded([[1, 13], [5, 6.5], [13, 4.5], [22, 6], [26, 11], [21, 20], [16.5, 34], [13, 44], [10, 36], [4, 25]]);

const ARM_FRONT = [
  ['VLM_brachialis', rounded([[8.5, 48], [26, 48], [28, 68], [26.5, 86], [22, 95], [14, 95], [9, 86], [8, 68]])],
  ['VLM_biceps_brachii', belly([[19, 13, 3.5], [19.2, 24, 5], [19, 40, 6], [18.8, 56, 5.6], [18.6, 70, 3.6], [18.6, 82, 1.8],
    [18.8, 92, 1.2]])],
  ['VLM_forearm_flexors', rounded([[28, 86], [31.5, 98], [32, 118], [29.5, 140], [25, 150], [15, 150], [13, 132], [12.5, 110],
    [15.5, 96], [22, 92]])],
  ['VLM_brachioradialis', belly([[5.6, 60, 1.6], [6.6, 74, 2.6], [7.6, 92, 3.4], [8.2, 110, 3], [8.2, 130, 2], [8.4, 150, 1.4]])],
  ['VLM_thenar_muscles', rounded([[4, 158], [13, 159], [16, 168], [12, 180], [6, 178], [2.5, 168]])],
  ['VLM_hypothenar_muscles', rounded([[30.5, 160], [37.5, 161], [39, 172], [37, 184], [32, 182], [29.5, 170]])],
];

const ARM_REAR = [
  ['VLM_triceps_brachii', rounded([[8, 30], [24, 30], [27, 56], [26.5, 80], [22, 92], [14, 92], [9.5, 80], [8.5, 56]])],
  ['VLM_brachioradialis', belly([[5, 70, 1.6], [5.6, 84, 2.6], [6.4, 100, 2.6], [7.2, 118, 1.6]])],
  // The flexors show from behind along the ulna's border, medial to the extensors.
  ['VLM_forearm_flexors', belly([[29.4, 92, 1.6], [30.2, 106, 2.6], [30.4, 124, 2.6], [29.6, 140, 1.8], [28.6, 148, 1.2]])],
  ['VLM_forearm_extensors', rounded([[10, 92], [24, 92], [27, 106], [27.4, 126], [26, 146], [20, 150], [12, 146], [9.5, 126],
    [9, 106]])],
];

const LEG_REAR = [
  ['VLM_gluteus_medius', rounded([[61, 10], [72, 2.5], [88, 4], [88, 14], [77, 22], [66, 30], [61.5, 22]])],
  ['VLM_hip_adductors', rounded([[92, 52], [103, 46], [104, 60], [101, 80], [97, 92], [93, 80]])],
  ['VLM_semimembranosus', rounded([[90, 66], [98.5, 66], [100, 92], [98, 112], [93, 122], [88, 112], [87.5, 88]])],
  ['VLM_gluteus_maximus', rounded([[72, 14], [88, 9], [100, 12], [104.5, 24], [103, 44], [94, 54], [78, 56], [67, 50],
    [64.5, 38], [66, 24]])],
  ['VLM_semitendinosus', belly([[88, 54, 2.6], [88.6, 68, 3.6], [89.4, 84, 3.2], [90.4, 98, 2], [92, 112, 1.4], [93.6, 126, 1.2]])],
  ['VLM_biceps_femoris', belly([[84.5, 54, 2.6], [81, 70, 4.4], [77.4, 88, 5], [74, 106, 4.2], [71.4, 122, 2.6], [70, 136, 1.6]])],
  ['VLM_soleus', rounded([[68.5, 148], [80, 142], [92, 148], [91, 172], [86, 188], [80, 194], [74, 188], [69, 172]])],
  ['VLM_achilles_tendon', belly([[80, 178, 1.6], [80.2, 190, 2], [80.5, 198, 2.2], [81, 207, 2.8]])],
  ['VLM_gastrocnemius', rounded([[80.5, 130], [88, 130], [93.5, 142], [93, 164], [88.5, 178], [82, 170], [80.5, 150]])
    + rounded([[71.5, 130], [79.5, 130], [79.6, 148], [78, 164], [74.5, 170], [70, 160], [69, 142]])],
];

// Each muscle once, with the parts of its views: the arm's from the front and from behind, the leg's from
// behind, in the painting order of the front view and then of the back views.
const shape = (list, id) => (list.find(([i]) => i === id) || [])[1] || '';
const ARM_IDS = [...new Set([...ARM_FRONT, ...ARM_REAR].map(([id]) => id))];
const SHAPES = [
  ...ARM_IDS.map((id) => [id, shape(ARM_FRONT, id) + (shape(ARM_REAR, id) && armBack(shape(ARM_REAR, id)))]),
  ['VLM_deltoid', DELTOID + armBack(DELTOID)],
  ...LEG_REAR.map(([id, d]) => [id, legBack(d)]),
];

const UPPER_BONES = new Set(['VLL_humerus', 'VLL_radius', 'VLL_ulna', 'VLL_carpals', 'VLL_metacarpals', 'VLL_hand_phalanges']);
const LOWER_BONES = new Set(['VLL_hip_bone', 'VLL_femur', 'VLL_tibia', 'VLL_fibula', 'VLL_tarsals', 'VLL_metatarsals',
  'VLL_foot_phalanges']);

function limbMusclesSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  const paths = (list) => list.map((d) => `<path d="${d}"/>`).join('');
  const skin = (list) => `<g style="fill:#eceef0;stroke:#9aa0a6;stroke-width:0.5">${paths(list)}</g>`;
  const bones = (set) => `<g style="fill:#d6d8da;stroke:#8a8f94;stroke-width:0.4">`
    + `${paths(LIMB_BONES.filter(([id]) => set.has(id)).map(([, d]) => d))}</g>`;
  return '<svg xmlns="http://www.w3.org/2000/svg" width="172" height="260" viewBox="-4 -6 172 266">'
    + '<g id="LAYER_OUTLINE">'
    + skin([LIMB_OUTLINE[0]]) + bones(UPPER_BONES)
    + `<g transform="matrix(-1 0 0 1 ${ARM_BACK} 0)">${skin([LIMB_OUTLINE[0]])}${bones(UPPER_BONES)}</g>`
    + `<g transform="matrix(-1 0 0 1 ${LEG_BACK} 0)">${skin([LIMB_OUTLINE[1]])}${bones(LOWER_BONES)}</g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

const ids = (list) => list.map(([id]) => id);
module.exports = {
  limbMusclesSvg,
  // In painting order, as the drawing lists them.
  ARM_MUSCLES_FRONT: ['VLM_brachialis', 'VLM_biceps_brachii', 'VLM_forearm_flexors', 'VLM_thenar_muscles', 'VLM_hypothenar_muscles',
    'VLM_brachioradialis', 'VLM_deltoid'],
  ARM_MUSCLES_BACK: ['VLM_brachioradialis', 'VLM_forearm_flexors', 'VLM_triceps_brachii', 'VLM_forearm_extensors', 'VLM_deltoid'],
  LEG_MUSCLES_BACK: ids(LEG_REAR),
};
