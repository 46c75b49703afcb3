'use strict';
// Our own drawing of the great vessels of the trunk from the front, in the drawings' layout
// (LAYER_OUTLINE: heart, kidneys and liver in grey, to place them; LAYER_EFO: one shape per
// vessel, keyed by its id). The patient's right is the viewer's left. Units are millimetres at about
// a third of life size; y grows down.
//
// The aortic arch gives off, from right to left, the brachiocephalic trunk, the left common carotid
// and the left subclavian artery; the aorta descends, passes the diaphragm, gives the coeliac trunk
// and the superior mesenteric artery in front and the renal arteries to the sides at the first
// lumbar vertebra, and divides into the common iliac arteries at the fourth. The superior vena cava
// comes down to the heart on the right of the ascending aorta; the inferior vena cava runs up on the
// right of the abdominal aorta, receiving the renal veins, the left one crossing in front of the
// aorta below the superior mesenteric artery; the portal vein runs up and to the right, behind the
// pancreas, to the liver.

// Painting order: a later vessel lies in front. The right renal artery passes behind the inferior
// vena cava, the left renal vein in front of the aorta and behind the superior mesenteric artery.
const SHAPES = [
  ['UBERON_0001585', 'M36 6L43 6L43 46L36 46Z'],
  ['VLV_renal_artery', 'M58.5 111L30 109L30 113L58.5 115ZM66 111L80 109L80 113L65.5 115Z'],
  ['VLV_inferior_vena_cava', 'M39 76L46 76L46.5 150L39.5 150Z'],
  ['UBERON_0000947', 'M50 48C49 36 49 26 53 20C57 15 64 15 67 20C70 25 69 34 68 44L66 92C65 104 62 120 61 146'
    + 'L56.5 150L52.5 146C55 120 58 104 59 92L60 44C61 35 61 27 59.5 25C58 23 56 24 55.5 27'
    + 'C55 33 55.5 40 56.5 48Z'],
  ['VLV_common_iliac_artery', 'M52.5 145L57 149.5L42 186L36 183ZM61 145L56 149.5L71 186L77 183Z'],
  ['VLV_brachiocephalic_trunk', 'M51 21L55 19L48 6L43.5 8Z'],
  ['VLV_left_common_carotid_artery', 'M58 16L61.5 16L61 0L57.5 0Z'],
  ['VLV_left_subclavian_artery', 'M63.5 17L67 19L78 6L74.5 3.5Z'],
  ['VLV_coeliac_trunk', 'M58.5 96L64 95L70 91L71.5 94L65 99L58.5 100Z'],
  ['VLV_renal_vein', 'M46 118L30 117L30 121L46 122ZM45 124L80 119L80 123L46 128Z'],
  ['VLV_superior_mesenteric_artery', 'M58.5 103C54 106 51 112 50 122L53.5 122C54.5 114 57 109 60 106Z'],
  ['VLV_portal_vein', 'M52 112L55 114.5L36 96L32.5 99Z'],
];

const OUTLINE = [
  // The heart, the kidneys and the liver.
  'M34 46C40 42 56 42 66 46C76 52 76 70 66 78C58 84 44 84 36 78C28 70 28 52 34 46Z',
  'M14 104C14 96 24 94 28 100C30 106 30 118 28 124C24 130 14 128 14 118Z',
  'M86 104C86 96 76 94 72 100C70 106 70 118 72 124C76 130 86 128 86 118Z',
  'M8 86C20 82 44 84 54 90C50 98 42 102 30 102C18 102 10 96 8 86Z',
];

function vesselsSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  const outline = OUTLINE.map((d) => `<path d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="200" viewBox="0 -4 100 204">'
    + `<g id="LAYER_OUTLINE"><g style="fill:#e4e6e8;stroke:#8a8f94;stroke-width:0.4">${outline}</g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { vesselsSvg };
