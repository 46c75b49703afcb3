'use strict';
// Our own drawing of the main nerves and arteries of the right upper and lower limb, in the drawings'
// layout (LAYER_OUTLINE: the limbs' skin outline and their bones in grey, from lib/limbs.js; LAYER_EFO:
// one shape per nerve or artery, keyed by its id). Same units as lib/limbs.js (millimetres at about a
// tenth of life size, y down). The upper limb (x 0..42) is seen from the front, palm forwards, so its
// lateral side is on the viewer's left. The lower limb is seen from the front (x 56..108, lateral on the
// viewer's left) and from behind (x 112..164, the same bones mirrored: lateral on the viewer's right,
// the patella hidden).
//
// Upper limb. The musculocutaneous nerve runs down the front of the arm on its lateral side, the
// median nerve beside the brachial artery to the middle of the elbow and down the middle of the
// forearm into the palm, the ulnar nerve down the medial side behind the medial epicondyle to the
// little-finger side of the hand. The radial nerve goes behind the humerus in its spiral groove (hidden
// in this view) and comes out in front of the lateral epicondyle, its superficial branch running down
// beside the radius. The axillary artery becomes the brachial artery at the lower border of the armpit;
// it divides at the elbow into the radial artery (thumb side, where the pulse is felt at the wrist) and
// the ulnar artery, which ends in the superficial palmar arch.
//
// Lower limb, from the front. The femoral nerve comes out below the inguinal ligament lateral to the
// femoral artery and fans out into the thigh; its saphenous branch runs with the artery and on down the
// medial side of the leg. The femoral artery runs down from the mid-inguinal point and gives off the
// deep femoral artery lateral and behind it; below the knee the anterior tibial artery runs down the
// front of the leg between tibia and fibula and goes on as the dorsalis pedis artery on the foot. The
// common fibular nerve winds round the neck of the fibula. From behind, the sciatic nerve comes out
// between the ischial tuberosity and the greater trochanter and runs down the back of the thigh; it
// divides above the knee into the tibial nerve (down the middle of the calf, behind the medial
// malleolus) and the common fibular nerve (laterally to the head of the fibula). The popliteal artery
// crosses the back of the knee and divides into the posterior tibial artery, which runs down to
// behind the medial malleolus.

const { pts } = require('./skeleton');
const { LIMB_BONES, LIMB_OUTLINE } = require('./limbs');

// A smooth cord of the given width through a list of points (Catmull-Rom curves between them), as
// one outline, so that its stroke is drawn along its two sides only.
function cord(points, width) {
  const line = [];
  for (let i = 0; i + 1 < points.length; i++) {
    const p0 = points[Math.max(0, i - 1)], p1 = points[i], p2 = points[i + 1], p3 = points[Math.min(points.length - 1, i + 2)];
    const c1 = [p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6];
    const c2 = [p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6];
    for (let k = i === 0 ? 0 : 1; k <= 12; k++) {
      const t = k / 12, u = 1 - t;
      line.push([0, 1].map((j) => u * u * u * p1[j] + 3 * u * u * t * c1[j] + 3 * u * t * t * c2[j] + t * t * t * p2[j]));
    }
  }
  const n = line.length - 1;
  const side = (sign) => line.map((p, i) => {
    const a = line[Math.max(0, i - 1)], b = line[Math.min(n, i + 1)];
    const dx = b[0] - a[0], dy = b[1] - a[1], len = Math.hypot(dx, dy);
    return [p[0] - (sign * width * dy) / (2 * len), p[1] + (sign * width * dx) / (2 * len)];
  });
  return pts([...side(1), ...side(-1).reverse()]);
}

// The back view of the leg: the front view's x mirrored about x = 110.
const BACK = (x) => 220 - x;

const SHAPES = [
  // upper limb: nerves
  ['VLN_musculocutaneous_nerve', cord([[29, 14], [25, 24], [21, 40], [17.5, 58], [14.5, 76], [12.5, 90], [11, 100]], 3)],
  ['VLN_median_nerve', cord([[32, 13], [28.5, 30], [25, 55], [23, 78], [19.5, 92], [16.5, 112], [16, 138], [16.5, 152],
    [15, 164], [12.5, 172]], 3)],
  ['VLN_ulnar_nerve', cord([[35.5, 14], [32, 34], [30, 60], [29.5, 86], [28.3, 100], [28, 128], [29.3, 150], [31, 166]], 3)],
  // Hidden behind the humerus between its two parts.
  ['VLN_radial_nerve', cord([[32, 17], [26, 26], [20.5, 35]], 3)
    + cord([[12.3, 60], [9.6, 72], [8, 86], [7, 100], [6.2, 125], [5.6, 145], [5, 156]], 3)],
  // upper limb: arteries
  ['VLV_axillary_artery', cord([[40, 7], [36.5, 14], [32.5, 24]], 3.4)],
  ['VLV_brachial_artery', cord([[32.5, 24], [29, 42], [26.5, 62], [24, 82], [20, 92]], 3.4)],
  ['VLV_radial_artery', cord([[20, 92], [14, 104], [11.5, 120], [10, 136], [9.5, 150], [8, 158]], 3.2)],
  ['VLV_ulnar_artery', cord([[20, 92], [24.5, 104], [26.5, 120], [27, 138], [27.8, 152]], 3.2)],
  ['VLV_superficial_palmar_arch', cord([[27.8, 152], [28.5, 160], [26, 168], [20, 170.5], [14, 168]], 3.2)],
  // lower limb, front: nerves
  ['VLN_femoral_nerve', cord([[79.5, 34], [79, 44], [78, 52]], 3.8) + cord([[78, 52], [75, 64], [72.5, 80]], 3.4)
    + cord([[78, 52], [79, 66], [79.3, 84]], 3.4)],
  ['VLN_saphenous_nerve', cord([[80.5, 56], [83, 80], [86, 104], [89.5, 124], [90.5, 150], [90.5, 178], [90, 200]], 3.4)],
  // Round the neck of the fibula from behind, then out of sight into the muscles of the front of the leg.
  ['VLN_common_fibular_nerve', cord([[66, 135], [66.3, 140.5], [69, 144], [72, 145]], 3.4)
    + cord([[BACK(80), 106], [BACK(76.5), 118], [BACK(72.5), 129], [BACK(69.5), 135], [BACK(67.5), 140]], 3.6)],
  // lower limb, behind: nerves
  ['VLN_sciatic_nerve', cord([[BACK(82), 30], [BACK(78), 44], [BACK(77), 62], [BACK(76.5), 84], [BACK(78), 106]], 4.6)],
  ['VLN_tibial_nerve', cord([[BACK(78), 106], [BACK(78.5), 126], [BACK(80), 150], [BACK(82.5), 178], [BACK(84.5), 196],
    [BACK(87), 205], [BACK(88.5), 212]], 3.6)],
  // lower limb, front: arteries
  ['VLV_femoral_artery', cord([[86, 34], [86.5, 48], [86.5, 66], [85, 90], [82.5, 110]], 3.8)],
  ['VLV_deep_femoral_artery', cord([[86.3, 47], [82, 53], [79, 64], [77.5, 80], [77, 96]], 3.4)],
  ['VLV_anterior_tibial_artery', cord([[75.8, 140], [76.2, 150], [77, 170], [79, 190], [82, 203]], 3.4)],
  ['VLV_dorsalis_pedis_artery', cord([[82, 203], [84.5, 209], [88, 216], [90.5, 224]], 3.4)],
  // lower limb, behind: arteries
  ['VLV_popliteal_artery', cord([[BACK(82.5), 108], [BACK(80.5), 118], [BACK(79.5), 130], [BACK(79), 141]], 3.8)],
  ['VLV_posterior_tibial_artery', cord([[BACK(79), 141], [BACK(80.5), 160], [BACK(82.5), 182], [BACK(85), 198],
    [BACK(87.5), 207]], 3.4)],
];

const LOWER_BONES = new Set(['VLL_hip_bone', 'VLL_femur', 'VLL_patella', 'VLL_tibia', 'VLL_fibula', 'VLL_tarsals', 'VLL_metatarsals',
  'VLL_foot_phalanges']);

function limbNervesSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  const bones = LIMB_BONES.map(([, d]) => `<path d="${d}"/>`).join('');
  // From behind: the leg's outline and bones mirrored, the patella hidden behind the knee.
  const backBones = LIMB_BONES.filter(([id]) => LOWER_BONES.has(id) && id !== 'VLL_patella').map(([, d]) => `<path d="${d}"/>`).join('');
  const skin = (list) => list.map((d) => `<path d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="168" height="260" viewBox="-4 -6 168 266">'
    + '<g id="LAYER_OUTLINE">'
    + `<g style="fill:#eceef0;stroke:#9aa0a6;stroke-width:0.5">${skin(LIMB_OUTLINE)}</g>`
    + `<g style="fill:#d6d8da;stroke:#8a8f94;stroke-width:0.4">${bones}</g>`
    + '<g transform="matrix(-1 0 0 1 220 0)">'
    + `<g style="fill:#eceef0;stroke:#9aa0a6;stroke-width:0.5">${skin(LIMB_OUTLINE.slice(1))}</g>`
    + `<g style="fill:#d6d8da;stroke:#8a8f94;stroke-width:0.4">${backBones}</g></g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

const ids = (prefix, list) => list.map((n) => prefix + n);
module.exports = {
  cord, limbNervesSvg,
  // The radial nerve first: it goes behind the others at the armpit.
  UPPER_LIMB_NERVES: ids('VLN_', ['radial_nerve', 'musculocutaneous_nerve', 'median_nerve', 'ulnar_nerve']),
  UPPER_LIMB_ARTERIES: ids('VLV_', ['axillary_artery', 'brachial_artery', 'radial_artery', 'ulnar_artery', 'superficial_palmar_arch']),
  LOWER_LIMB_NERVES: ids('VLN_', ['femoral_nerve', 'saphenous_nerve', 'common_fibular_nerve', 'sciatic_nerve', 'tibial_nerve']),
  LOWER_LIMB_ARTERIES: ids('VLV_', ['femoral_artery', 'deep_femoral_artery', 'anterior_tibial_artery', 'dorsalis_pedis_artery',
    'popliteal_artery', 'posterior_tibial_artery']),
};
