'use strict';
// Our own cross-sections of the trunk, seen from below as a CT scan is read (the front at the top,
// the patient's right on the viewer's left), in the drawings' layout (LAYER_OUTLINE: the body's
// outline, the vertebral arch and the back muscles in grey; LAYER_EFO: one shape per structure,
// keyed by its id; a paired structure is one shape of two parts). Units are about 3 mm; y grows down.
//
// The thorax at the eighth thoracic vertebra, through the four chambers: the right ventricle behind
// the sternum, the left ventricle to its left and behind, the right atrium on the right, the left
// atrium at the back of the heart in front of the oesophagus; the descending aorta to the left of the
// oesophagus, on the side of the vertebral body; the lungs on either side, the left one notched by
// the heart; the ribs cut round the wall.
// The abdomen at the first lumbar vertebra: the liver on the right with the gallbladder under its
// front, the stomach on the left in front, the pancreas lying across the aorta to the spleen at the
// back on the left, the kidneys on either side of the vertebra at the back, the inferior vena cava on
// the right of the aorta in front of the vertebra, the descending colon at the left side.

const { pts, ellipse } = require('./skeleton');
const { cord } = require('./limb_nerves');
const { rounded } = require('./pelvis_bones');

const U = (n) => `UBERON_${n}`;

// A rotated ellipse as a polygon (angle in degrees, clockwise on the screen).
function tilted(cx, cy, rx, ry, angle) {
  const a = (angle * Math.PI) / 180;
  return pts(Array.from({ length: 36 }, (_, i) => {
    const t = (i * Math.PI) / 18, x = rx * Math.cos(t), y = ry * Math.sin(t);
    return [cx + x * Math.cos(a) - y * Math.sin(a), cy + x * Math.sin(a) + y * Math.cos(a)];
  }));
}

// The ribs cut round the wall of the thorax, just inside the outline (an ellipse of the given
// centre and radii), at the given angles (degrees from the front, both sides).
function ribs(cx, cy, rx, ry, angles) {
  return angles.flatMap((deg) => [deg, -deg]).map((deg) => {
    const a = (deg * Math.PI) / 180;
    const x = cx + (rx - 3.4) * Math.sin(a), y = cy - (ry - 3.4) * Math.cos(a);
    return tilted(x, y, 3.2, 1.7, (Math.atan2(ry * Math.sin(a), rx * Math.cos(a)) * 180) / Math.PI);
  }).join('');
}

const THORAX = [
  [U('0002048'), rounded([[15, 32], [22, 19], [34, 12.6], [45, 13.4], [45, 22], [38, 30], [34, 40], [38, 52], [48, 58], [51, 68],
    [44, 77], [30, 77], [18, 69], [12.6, 56], [12.6, 42]])
    + rounded([[105, 32], [98, 19], [86, 12.6], [76, 13.4], [77, 20], [83, 27], [85, 38], [81, 50], [74, 56], [70, 64], [70, 72],
      [76, 77], [90, 77], [102, 69], [107.4, 56], [107.4, 42]])],
  [U('0000948'), tilted(58, 36, 23, 14.6, -22)],
  [U('0002080'), tilted(53, 27.4, 11, 5.6, -22)],
  [U('0002084'), tilted(71, 33, 9.4, 7, -30)],
  [U('0002078'), ellipse(41.4, 40.6, 6.4, 6)],
  [U('0002079'), ellipse(57.4, 45.2, 8, 4.6)],
  [U('0001043'), ellipse(57, 54.6, 3.2, 2.8)],
  [U('0000947'), ellipse(67.6, 56.4, 4.6, 4.6)],
  ['VLB_thoracic_vertebrae', ellipse(60, 64.4, 7.2, 6.4)],
  [U('0002240'), ellipse(60, 75, 2.6, 2.6)],
  ['VLB_sternum', pts([[53, 9.6], [67, 9.6], [66.4, 14.8], [53.6, 14.8]])],
  ['VLB_ribs', ribs(60, 46, 56, 38, [38, 62, 88, 114, 138])],
];

const ABDOMEN = [
  [U('0002107'), rounded([[10, 46], [11.4, 32], [18, 20], [30, 12], [44, 9.6], [56, 11.4], [58, 16], [52, 22], [46, 30], [44, 38],
    [45, 44], [40, 48.6], [30, 46], [22, 50], [14, 55]])],
  [U('0002110'), ellipse(42.4, 35.6, 4.2, 3)],
  [U('0000945'), rounded([[63, 16], [76, 11.4], [90, 15], [98.6, 24], [97, 34], [88, 37], [77, 33.6], [68, 30], [62, 23.6]])],
  [U('0002106'), tilted(101.4, 53, 5.2, 9.6, -32)],
  [U('0001264'), cord([[49, 43.6], [60, 41.6], [71, 40.6], [82, 41], [92, 44.6]], 5.2) + ellipse(48.4, 44, 4.8, 4.2)],
  [U('0002113'), tilted(34, 59, 7.4, 10, 28) + tilted(86, 57, 7.4, 10, -28)],
  ['VLV_inferior_vena_cava', ellipse(52.4, 51, 4.6, 3.4)],
  [U('0000947'), ellipse(64.6, 51, 4, 4)],
  ['VLB_lumbar_vertebrae', ellipse(60, 61, 7.4, 6.6)],
  [U('0001155'), ellipse(105.6, 37, 4.4, 4)],
];

// The vertebral arch round the spinal canal, the spinous process and the muscles of the back.
const arch = (top) => pts([[53.4, top], [66.6, top], [65.4, top + 5], [62.2, top + 7.4], [60.8, top + 11.6], [59.2, top + 11.6],
  [57.8, top + 7.4], [54.6, top + 5]]);
const backMuscles = (top) => pts([[45, top + 2.6], [53.4, top + 0.6], [55.6, top + 7], [58.6, top + 12.6], [51, top + 13], [44, top + 9]])
  + pts([[75, top + 2.6], [66.6, top + 0.6], [64.4, top + 7], [61.4, top + 12.6], [69, top + 13], [76, top + 9]]);

function sectionSvg(shapes, body, top) {
  const efo = shapes.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="90" viewBox="0 0 120 90">'
    + `<g id="LAYER_OUTLINE"><g style="fill:#eceef0;stroke:#9aa0a6;stroke-width:0.5"><path d="${body}"/></g>`
    + `<g style="fill:#d6d8da;stroke:#8a8f94;stroke-width:0.4"><path d="${backMuscles(top)}"/><path d="${arch(top)}"/></g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

const thoraxSectionSvg = () => sectionSvg(THORAX, ellipse(60, 46, 56, 38), 69.4);
const abdomenSectionSvg = () => sectionSvg(ABDOMEN, ellipse(60, 44, 56, 37.6), 66.4);

module.exports = {
  thoraxSectionSvg, abdomenSectionSvg,
  THORAX_SECTION: THORAX.map(([id]) => id),
  ABDOMEN_SECTION: ABDOMEN.map(([id]) => id),
};
