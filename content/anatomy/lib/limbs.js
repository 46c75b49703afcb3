'use strict';
// Our own drawing of the bones of the right upper and lower limb from the front, in the anatomical
// position (palm forwards), in the drawings' layout (LAYER_OUTLINE: the limbs' skin outline in
// grey; LAYER_EFO: one shape per bone or group of bones, keyed by its id). The patient's right is
// the viewer's left, so the lateral side of each limb is on the viewer's left: the radius (thumb side)
// lies lateral to the ulna, the fibula lateral to the tibia. The hand is seen from the front, the
// foot from above. Units are millimetres at about a tenth of life size; y grows down. The upper limb
// lies in x 0..42, the lower limb in x 56..108.

const f = (v) => v.toFixed(2);

// A tapering bar from (x0, y0) to (x1, y1), w0 wide at its start and w1 at its end: the small bones.
function bar(x0, y0, x1, y1, w0, w1 = w0) {
  const len = Math.hypot(x1 - x0, y1 - y0);
  const nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
  const p = [[x0 + (nx * w0) / 2, y0 + (ny * w0) / 2], [x1 + (nx * w1) / 2, y1 + (ny * w1) / 2],
    [x1 - (nx * w1) / 2, y1 - (ny * w1) / 2], [x0 - (nx * w0) / 2, y0 - (ny * w0) / 2]];
  return 'M' + p.map(([x, y]) => `${f(x)} ${f(y)}`).join('L') + 'Z';
}

// The five rays of the hand or foot: [start x, start y, end x, end y] per digit, thumb or big toe first.
const HAND_METACARPALS = [[11, 158, 4, 174], [15, 160, 13, 184], [21, 160, 21, 186], [27, 160, 28, 184], [32, 158, 34, 180]];
const HAND_PHALANGES = [[3.5, 177, 0.5, 194], [12.8, 187, 12, 208], [21, 189, 21, 212], [28.2, 187, 29, 209], [34.4, 183, 36, 200]];
const FOOT_METATARSALS = [[94, 214, 97, 236], [88, 215, 89, 236], [82, 215, 82, 235], [76.5, 214, 75.5, 233], [71, 212, 69, 230]];
const FOOT_PHALANGES = [[97.3, 239, 98, 252], [89.2, 239, 89.5, 249], [82, 238, 82, 248], [75.3, 236, 74.8, 245], [68.8, 233, 68, 241]];

const SHAPES = [
  ['VLL_humerus', 'M7 17C8 11 16 10 19 15C20 18 19.5 21 18.5 23L20 76C24 78 28 82 27 90L7 90C6 83 10 78 14 76'
    + 'L13 27C9 26 6.5 22 7 17Z'],
  ['VLL_radius', bar(11.5, 93, 8, 150, 5, 8)],
  ['VLL_ulna', 'M17.5 90C19 86 24 86 25.5 90L24.5 100C24 118 24.5 134 25 150L19.5 151C19 134 18.5 118 19 100Z'],
  ['VLL_carpals', 'M4 153C12 151 22 151 30 152L33 156C26 160 14 161 5 158Z'],
  ['VLL_metacarpals', HAND_METACARPALS.map(([a, b, c, d]) => bar(a, b, c, d, 3.6, 3)).join('')],
  ['VLL_hand_phalanges', HAND_PHALANGES.map(([a, b, c, d]) => bar(a, b, c, d, 3, 2.4)).join('')],
  // The hip bone with its obturator foramen below the acetabulum, where the femoral head sits.
  ['VLL_hip_bone', 'M62 6C72 0 90 2 100 10L102 26C100 34 96 40 92 44C94 50 94 56 90 60L78 62C74 56 74 50 76 46'
    + 'C70 40 64 32 62 24C60 18 60 11 62 6ZM90.5 53A3.5 4.5 0 1 0 83.5 53A3.5 4.5 0 1 0 90.5 53Z'],
  ['VLL_femur', 'M84 34C89 33 92 37 91 41C90 44 86 46 82 46L78 47L80 120C86 121 92 125 91 132L67 132'
    + 'C66 125 70 121 74 120L71 50C68 48 67 44 69 40C72 38 76 39 78 40C79 37 81 35 84 34Z'],
  ['VLL_patella', 'M75 124C75 120.5 77.5 119 80 119C82.5 119 85 120.5 85 124C85 128 82.5 130 80 130C77.5 130 75 128 75 124Z'],
  ['VLL_tibia', 'M75 134L91 134C92 138 90 141 88 143L87 196C88 199 88 202 86 204L80 204C79 200 79.5 197 80 194'
    + 'L79 144C76 142 74.5 138 75 134Z'],
  ['VLL_fibula', 'M68 136C69 134 72 134 73 136L73 140C72.5 160 72.5 180 73 198C73 201 72 204 70 204'
    + 'C68 203 67.5 200 68 198C69 180 69.5 160 69 140Z'],
  ['VLL_tarsals', 'M70 205C78 203 88 203 94 205L97 212C90 215 78 215 69 212Z'],
  ['VLL_metatarsals', FOOT_METATARSALS.map(([a, b, c, d], i) => bar(a, b, c, d, i === 0 ? 4.6 : 3.6, i === 0 ? 4 : 3)).join('')],
  ['VLL_foot_phalanges', FOOT_PHALANGES.map(([a, b, c, d], i) => bar(a, b, c, d, i === 0 ? 4.4 : 3, i === 0 ? 4 : 2.6)).join('')],
];

// The outline of the arm and the leg around their bones.
const OUTLINE = [
  'M2 8C10 2 30 2 44 5L44 16C36 18 30 20 28 26L31 88C34 110 34 132 36 150C42 160 42 180 40 200'
  + 'C38 214 30 216 20 214C6 212 -2 200 -2 188C-2 174 2 160 4 152C3 130 3 108 4 90L2 26C-1 20 -1 12 2 8Z',
  'M58 4C72 -4 96 -2 106 8L104 60C98 66 95 84 95 120C97 136 95 170 92 200C100 206 102 230 100 256'
  + 'L64 252C62 232 64 214 66 204C64 170 62 140 63 126C62 100 62 70 62 50C58 36 56 18 58 4Z',
];

function limbsSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  const outline = OUTLINE.map((d) => `<path d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="112" height="260" viewBox="-4 -6 112 266">'
    + `<g id="LAYER_OUTLINE"><g style="fill:#eceef0;stroke:#9aa0a6;stroke-width:0.5">${outline}</g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { limbsSvg, LIMB_SHAPES: SHAPES.map(([id]) => id), LIMB_BONES: SHAPES, LIMB_OUTLINE: OUTLINE };
