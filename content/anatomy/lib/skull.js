'use strict';
// Our own drawing of the skull from the side, the face to the viewer's left, in the drawings' layout
// (LAYER_OUTLINE: the skull's silhouette in grey, showing through the orbit and the ear canal;
// LAYER_EFO: one shape per bone and suture, keyed by its id). Units are millimetres; y grows down.
//
// The sutures meet where the texts put them: the coronal suture runs from bregma down to the
// pterion, where frontal, parietal, sphenoid (greater wing) and temporal bones meet; the squamous
// suture arches over the temporal squama to the asterion; the lambdoid suture comes down from
// lambda to the asterion. The mandible's condyle sits in front of the external acoustic meatus.

const f = (v) => v.toFixed(2);

// A band of the given width along a cubic Bézier curve (start, two controls, end): the suture lines.
function band(p0, p1, p2, p3, width) {
  const at = (t) => {
    const u = 1 - t;
    return [0, 1].map((k) => u * u * u * p0[k] + 3 * u * u * t * p1[k] + 3 * u * t * t * p2[k] + t * t * t * p3[k]);
  };
  const n = 24;
  const pts = Array.from({ length: n + 1 }, (_, i) => at(i / n));
  const side = (sign) => pts.map((p, i) => {
    const a = pts[Math.max(0, i - 1)], b = pts[Math.min(n, i + 1)];
    const dx = b[0] - a[0], dy = b[1] - a[1], len = Math.hypot(dx, dy);
    return [p[0] - (sign * width * dy) / (2 * len), p[1] + (sign * width * dx) / (2 * len)];
  });
  const left = side(1), right = side(-1).reverse();
  return 'M' + [...left, ...right].map(([x, y]) => `${f(x)} ${f(y)}`).join('L') + 'Z';
}

const BREGMA = [58, 5], PTERION = [46, 45], LAMBDA = [101, 22], ASTERION = [98, 50];

const SHAPES = [
  ['VLK_frontal_bone', 'M16 48C12 36 16 22 28 12C38 6 50 4 58 5C55 20 48 34 46 45L44 47L34 46C28 45 22 45 18 48Z'],
  ['VLK_parietal_bone', 'M58 5C76 3 92 10 101 22C100 32 99 42 98 50C92 40 80 32 70 32C62 32 54 36 46 45C48 34 55 20 58 5Z'],
  ['VLK_occipital_bone', 'M101 22C108 28 113 38 112 48C111 58 108 66 102 72L95 74C97 66 98 58 98 50C99 42 100 32 101 22Z'],
  // The temporal bone with its squama, zygomatic process and mastoid, and the ear canal as a hole.
  ['VLK_temporal_bone', 'M46 45C54 36 62 32 70 32C80 32 92 40 98 50C98 58 97 66 95 74C92 75 90 72 89 68'
    + 'C86 66 82 67 78 67C74 66 70 64 66 62L56 61L55 56L58 56L57 49C53 47 49 46 46 45Z'
    + 'M85 61A3 2.6 0 1 0 79 61A3 2.6 0 1 0 85 61Z'],
  ['VLK_sphenoid_bone', 'M44 47L46 45C50 46 54 47 57 49L58 56C56 56 54 56 52 56C49 55.5 46 54 45 52Z'],
  ['VLK_zygomatic_bone', 'M34 46L44 47L45 52C46 54 50 56 55 56L56 61C50 62 46 64 42 66C38 68 35 66 33 60C34 55 35 50 34 46Z'],
  ['VLK_nasal_bone', 'M16 48L19.5 49C19 54 16 59 11 63L9 61C12 57 14 53 16 48Z'],
  ['VLK_maxilla', 'M19.5 49L22 49C21.5 54 21 57 22 60L33 60C33 64 35 67 38 69C40 72 40 76 38 79L14 80'
    + 'C11 76 10 70 11 63C16 59 19 54 19.5 49Z'],
  ['VLK_mandible', 'M12 84C14 80 30 80 40 80C48 79 54 76 57 70L58 64L61 64L63 71L68 71L71 64L75 64'
    + 'C75 73 72 81 69 88C66 92 60 94 50 95C36 96 22 95 15 92C12 90 11 87 12 84Z'],
  ['VLK_coronal_suture', band(BREGMA, [55, 20], [48, 34], PTERION, 2.2)],
  // The squamous suture follows the temporal bone's upper border in its two arcs.
  ['VLK_squamous_suture', band(PTERION, [54, 36], [62, 32], [70, 32], 2.2) + band([70, 32], [80, 32], [92, 40], ASTERION, 2.2)],
  ['VLK_lambdoid_suture', band(LAMBDA, [100, 32], [99, 42], ASTERION, 2.2)],
];

// The silhouette under the bones: grey where they leave it open (the orbit, the ear canal, the teeth).
const SILHOUETTE = 'M14 50C8 36 14 18 28 9C44 0 80 0 100 16C114 28 116 50 110 64C106 72 100 76 94 76L76 68'
  + 'C74 78 72 86 68 90C62 96 50 97 36 97C24 97 14 95 11 90C9 84 10 80 12 78C9 70 8 62 10 60C12 57 13 54 14 50Z';

function skullSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="100" viewBox="0 0 120 100">'
    + `<g id="LAYER_OUTLINE"><path style="fill:#6f7377;stroke:#2b2b2b;stroke-width:0.3" d="${SILHOUETTE}"/></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { skullSvg, SKULL_SHAPES: SHAPES.map(([id]) => id) };
