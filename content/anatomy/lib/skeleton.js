'use strict';
// Our own drawing of the whole skeleton in the anatomical position (palms forwards), from the front
// and from behind, in the drawings' layout (LAYER_OUTLINE: the body's silhouette in pale grey;
// LAYER_EFO: one shape per bone or group of bones, keyed by its id; a pair of bones is one shape of
// two parts). The figure is 100 units wide and 208 tall (a unit is about 8 mm); y grows down and the midline is x = 50.
//
// From the front the patient's right is the viewer's left; from behind it is the viewer's right.
// The limbs are the same from both sides (lateral is outwards either way): the radius lies lateral
// to the ulna, the fibula lateral to the tibia. From the front the sternum hides the thoracic
// vertebrae, the ribs hide most of the scapula, and the patella lies over the knee; from behind
// the scapulae lie on the ribs, the spine shows from the neck to the coccyx, and the patella and the
// sternum are hidden.

const f = (v) => v.toFixed(2);
// A closed polygon, always wound the same way, so that overlapping parts of one shape (a bone's
// head on its shaft) add up under the nonzero rule instead of cutting each other out.
function pts(list) {
  const area = list.reduce((a, [x, y], i) => { const [u, v] = list[(i + 1) % list.length]; return a + x * v - u * y; }, 0);
  const ordered = area < 0 ? list.slice().reverse() : list;
  return 'M' + ordered.map(([x, y]) => `${f(x)} ${f(y)}`).join('L') + 'Z';
}

// A band of the given width along a cubic Bézier curve (start, two controls, end).
function band(p0, p1, p2, p3, width) {
  const at = (t) => {
    const u = 1 - t;
    return [0, 1].map((k) => u * u * u * p0[k] + 3 * u * u * t * p1[k] + 3 * u * t * t * p2[k] + t * t * t * p3[k]);
  };
  const n = 20;
  const line = Array.from({ length: n + 1 }, (_, i) => at(i / n));
  const side = (sign) => line.map((p, i) => {
    const a = line[Math.max(0, i - 1)], b = line[Math.min(n, i + 1)];
    const dx = b[0] - a[0], dy = b[1] - a[1], len = Math.hypot(dx, dy);
    return [p[0] - (sign * width * dy) / (2 * len), p[1] + (sign * width * dx) / (2 * len)];
  });
  return pts([...side(1), ...side(-1).reverse()]);
}

// A tapering bar from (x0, y0) to (x1, y1), w0 wide at its start and w1 at its end.
function bar(x0, y0, x1, y1, w0, w1 = w0) {
  const len = Math.hypot(x1 - x0, y1 - y0);
  const nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
  return pts([[x0 + (nx * w0) / 2, y0 + (ny * w0) / 2], [x1 + (nx * w1) / 2, y1 + (ny * w1) / 2],
    [x1 - (nx * w1) / 2, y1 - (ny * w1) / 2], [x0 - (nx * w0) / 2, y0 - (ny * w0) / 2]]);
}

// An ellipse as a polygon, so that mirroring it moves every point.
const ellipse = (cx, cy, rx, ry) => pts(Array.from({ length: 36 }, (_, i) => {
  const a = (i * Math.PI) / 18;
  return [cx + rx * Math.cos(a), cy + ry * Math.sin(a)];
}));

// Path data of one side (x < 50) and its mirror image across the midline.
const MIRROR_PATH = (d) => d.replace(/(-?\d+(?:\.\d+)?) (-?\d+(?:\.\d+)?)/g, (_, x, y) => `${f(100 - Number(x))} ${y}`);
const pair = (d) => d + MIRROR_PATH(d);

// The right limbs of the front view (x < 50); the left ones are their mirror images.
const HUMERUS = bar(27.5, 42, 24, 70, 4.4, 4) + ellipse(28.6, 41, 3.1, 3.1) + pts([[19.8, 69.5], [28.2, 69.5], [28.6, 73.5], [19.6, 73.5]]);
const RADIUS = bar(21, 75, 17.2, 101, 3.4, 5);
const ULNA = bar(25.2, 73.6, 22.6, 101, 4.4, 3);
const CARPALS = pts([[14.6, 101.6], [25, 101.8], [25.6, 105.6], [14.4, 105.4]]);
const HAND_RAYS = [[15, 106, 11, 116, 126], [17.6, 106.4, 15.6, 118, 129], [20.2, 106.6, 19.6, 119, 131], [22.6, 106.4, 23, 118, 129.5], [24.8, 106, 26.2, 116, 126]];
const METACARPALS = HAND_RAYS.map(([x0, y0, x1, y1]) => bar(x0, y0, x1, y1, 2.2, 1.9)).join('');
const HAND_PHALANGES = HAND_RAYS.map(([, y0, x1, y1, y2], i) => {
  const dx = (x1 - HAND_RAYS[i][0]) / (y1 - y0);
  return bar(x1 + dx * 1.2, y1 + 1.2, x1 + dx * (y2 - y1), y2, 1.9, 1.5);
}).join('');
const FEMUR = bar(34.6, 114, 39.6, 151, 5, 4.4) + ellipse(37.6, 110.8, 3, 3) + bar(37.4, 111, 33.4, 114.6, 3.4, 4.6)
  + pts([[35.4, 150.5], [44.6, 150.5], [45, 156.4], [35, 156.4]]);
const PATELLA = ellipse(40.2, 152.2, 2.6, 3);
const TIBIA = pts([[36.8, 157.6], [45.4, 157.6], [45.4, 160.6], [43.2, 162]]) + bar(41.4, 161, 41.6, 188, 4.6, 3.6)
  + pts([[39.4, 188], [43.8, 188], [44, 191], [42.4, 191.4], [39.6, 190]]);
const FIBULA = bar(36, 159, 37, 191, 3.2, 3) + ellipse(36.2, 159.2, 1.9, 1.7);
const TARSALS = pts([[36.2, 191.6], [44.2, 191.8], [45.4, 196.6], [35.2, 196.4]]);
const FOOT_RAYS = [[44.4, 197, 46.4, 202, 205.6], [42.2, 197.2, 43.2, 202.6, 206], [40.2, 197.2, 40.4, 202.6, 206], [38.2, 197.2, 37.6, 202.4, 205.6], [36.2, 197, 35, 202, 205]];
const METATARSALS = FOOT_RAYS.map(([x0, y0, x1, y1], i) => bar(x0, y0, x1, y1, i === 0 ? 2.2 : 1.8)).join('');
const FOOT_PHALANGES = FOOT_RAYS.map(([x0, y0, x1, y1, y2], i) => {
  const dx = (x1 - x0) / (y1 - y0);
  return bar(x1 + dx * 0.6, y1 + 0.6, x1 + dx * (y2 - y0 - 5), y2, i === 0 ? 2.2 : 1.6, i === 0 ? 2 : 1.4);
}).join('');

// The hip bone: the iliac wing, the acetabulum where the femoral head sits, and the pubis and
// ischium round the obturator foramen down to the pubic symphysis.
const HIP = 'M46.6 95C44 91 38 88.4 33.2 90.4C29.6 92.2 29.8 98 32.6 103.4C34.4 106.6 34.8 110 35 113'
  + 'C35.6 117 38 121.6 42.6 122.6C45.2 123.2 47 121.4 48 119.6L49.4 119.4L49.4 113.6C46.8 113 45.4 111.4 44.6 109'
  + 'C44.4 105 45.8 100.4 46.6 95Z';
const OBTURATOR = ellipse(43.4, 116.8, 2.1, 2.7);

// The ribs from the front: ten pairs, each a band from the edge of the sternum curving out and
// down; the anterior ends of the lower ribs come up to the sternum as the costal margin.
const RIB_WIDTHS = [9.4, 12.6, 14.8, 16.4, 17.4, 18, 18.2, 17.8, 17, 15.8];
const ribsFront = () => RIB_WIDTHS.map((w, i) => {
  const y = 40.4 + i * 4.1;
  return band([47.4, y + (i > 5 ? (i - 5) * 1.6 : 0)], [50 - w * 0.7, y - 1.8], [50 - w - 0.6, y + 0.8], [50 - w + 0.4, y + 8], 3.2);
}).join('');
// From behind the ribs leave the vertebrae and run out and then down to the sides.
const ribsBack = () => RIB_WIDTHS.map((w, i) => {
  const y = 38.6 + i * 4.1;
  return band([47.4, y], [50 - w * 0.6, y - 1.2], [50 - w - 0.8, y + 1.2], [50 - w + 0.2, y + 7], 3.2);
}).join('');

const vertebrae = (y0, y1, count, w0, w1) => {
  const h = (y1 - y0) / count;
  return Array.from({ length: count }, (_, i) => {
    const w = w0 + ((w1 - w0) * i) / Math.max(1, count - 1);
    return pts([[50 - w / 2, y0 + i * h + 0.25], [50 + w / 2, y0 + i * h + 0.25], [50 + w / 2, y0 + (i + 1) * h - 0.25], [50 - w / 2, y0 + (i + 1) * h - 0.25]]);
  }).join('');
};

const SKULL_OUTLINE = 'M50 0C58.6 0 62.4 6 62.4 13.2C62.4 18 61 21.4 59.6 23.4L58.6 27.4C56.8 30.4 53.6 31.6 50 31.6'
  + 'C46.4 31.6 43.2 30.4 41.4 27.4L40.4 23.4C39 21.4 37.6 18 37.6 13.2C37.6 6 41.4 0 50 0Z';
// From the front: the orbits and the nasal aperture, open to the silhouette behind.
const SKULL_FRONT = SKULL_OUTLINE + ellipse(45.4, 14.4, 3.3, 2.9) + ellipse(54.6, 14.4, 3.3, 2.9)
  + 'M50 17.6C51.6 19 52 21.4 51.4 22.8L48.6 22.8C48 21.4 48.4 19 50 17.6Z';

// The pale silhouette of the body behind the bones.
const SILHOUETTE = 'M50 -2C60 -2 64 6 64 14C64 22 61 28 57 31L56 35C64 36 74 36 79 40C83 46 82 60 81 72'
  + 'C83 84 86 98 87 104C89 112 88 124 84 132C81 134 78 134 76 128C76 118 76 108 75 100C73 90 71 80 70 74'
  + 'C70 88 70 100 70 112C69 128 62 150 59 160C58 172 58 184 58 190C60 196 61 206 56 208L50 208'
  + 'L44 208C39 206 40 196 42 190C42 184 42 172 41 160C38 150 31 128 30 112C30 100 30 88 30 74'
  + 'C29 80 27 90 25 100C24 108 24 118 24 128C22 134 19 134 16 132C12 124 11 112 13 104C14 98 17 84 19 72'
  + 'C18 60 17 46 21 40C26 36 36 36 44 35L43 31C39 28 36 22 36 14C36 6 40 -2 50 -2Z';

function frontShapes() {
  return [
    ['VLB_cervical_vertebrae', vertebrae(29.6, 38.4, 4, 5, 5.6)],
    ['VLB_skull', SKULL_FRONT, 'evenodd'],
    ['VLB_lumbar_vertebrae', vertebrae(80.4, 100.4, 5, 8.4, 9.6)],
    ['VLB_sacrum', 'M44.8 100.8L55.2 100.8C54.6 106 52.6 111 50 114.4C47.4 111 45.4 106 44.8 100.8Z'],
    ['VLB_scapula', pair('M28.6 36.6L39 37.4L41.4 44C39 50 37.4 55 37 59.4L35.4 59.6C33 53 31 47 29.4 44.4C28.4 42 28 39 28.6 36.6Z')],
    ['VLB_ribs', pair(ribsFront())],
    ['VLB_sternum', 'M47 38.8L53 38.8L53.6 43.4L52.4 44.6L52.6 64.6L50.8 67.4L49.2 67.4L47.4 64.6L47.6 44.6L46.4 43.4Z'],
    ['VLB_clavicle', pair(band([47.4, 39.4], [42, 36.6], [36.4, 39.4], [30.2, 36.6], 3.2))],
    ['VLL_humerus', pair(HUMERUS)],
    ['VLL_radius', pair(RADIUS)],
    ['VLL_ulna', pair(ULNA)],
    ['VLL_carpals', pair(CARPALS)],
    ['VLL_metacarpals', pair(METACARPALS)],
    ['VLL_hand_phalanges', pair(HAND_PHALANGES)],
    ['VLL_hip_bone', pair(HIP + OBTURATOR), 'evenodd'],
    ['VLL_femur', pair(FEMUR)],
    ['VLL_patella', pair(PATELLA)],
    ['VLL_tibia', pair(TIBIA)],
    ['VLL_fibula', pair(FIBULA)],
    ['VLL_tarsals', pair(TARSALS)],
    ['VLL_metatarsals', pair(METATARSALS)],
    ['VLL_foot_phalanges', pair(FOOT_PHALANGES)],
  ];
}

function backShapes() {
  return [
    ['VLB_skull', SKULL_OUTLINE],
    ['VLB_ribs', pair(ribsBack())],
    // From behind the neck shows from the occiput down; the cervical vertebrae lie over the skull's jaw.
    ['VLB_cervical_vertebrae', vertebrae(27.6, 38.2, 4, 5.2, 6)],
    ['VLB_thoracic_vertebrae', vertebrae(38.2, 80.2, 12, 5.4, 6.8)],
    ['VLB_lumbar_vertebrae', vertebrae(80.2, 100.2, 5, 8, 9.4)],
    ['VLL_hip_bone', pair(HIP + OBTURATOR), 'evenodd'],
    // From behind the sacrum fills the space between the iliac wings, with the coccyx at its tip.
    ['VLB_sacrum', 'M44.2 100.6L55.8 100.6C55.4 106.4 53.2 112 50 115.6C46.8 112 44.6 106.4 44.2 100.6Z'],
    ['VLB_coccyx', 'M47.6 116.2L52.4 116.2L51.2 121.6L48.8 121.6Z'],
    // The scapula on the back of the ribs: its spine runs up and out to the acromion.
    ['VLB_scapula', pair('M29 37.4L40.6 38.4C41.6 44 42.4 50 43 56.6L40.4 62.4L38.6 62.4C35.4 56 32.4 49 30.2 43.6C29.2 41.4 28.8 39.4 29 37.4Z')],
    ['VLL_humerus', pair(HUMERUS)],
    ['VLL_radius', pair(RADIUS)],
    ['VLL_ulna', pair(ULNA)],
    ['VLL_carpals', pair(CARPALS)],
    ['VLL_metacarpals', pair(METACARPALS)],
    ['VLL_hand_phalanges', pair(HAND_PHALANGES)],
    ['VLL_femur', pair(FEMUR)],
    ['VLL_tibia', pair(TIBIA)],
    ['VLL_fibula', pair(FIBULA)],
    ['VLL_tarsals', pair(TARSALS)],
  ];
}

function svgOf(shapes) {
  const efo = shapes.map(([id, d, rule]) => `<path id="${id}"${rule ? ` fill-rule="${rule}"` : ''} style="fill:none;stroke:none" d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="212" viewBox="0 -2 100 212">'
    + `<g id="LAYER_OUTLINE"><path style="fill:#eef0f2;stroke:#b4b9be;stroke-width:0.3" d="${SILHOUETTE}"/></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

const skeletonFrontSvg = () => svgOf(frontShapes());
const skeletonBackSvg = () => svgOf(backShapes());

module.exports = {
  pts, band, bar, ellipse,
  skeletonFrontSvg, skeletonBackSvg,
  SKELETON_FRONT_SHAPES: frontShapes().map(([id]) => id),
  SKELETON_BACK_SHAPES: backShapes().map(([id]) => id),
};
