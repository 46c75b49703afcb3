'use strict';
// Our own drawing of the heart cut in the four-chamber plane, seen from the front (the patient's
// right on the viewer's left, the apex down and to the viewer's right), in the drawings' layout: a
// LAYER_OUTLINE group (nothing but a faint pericardium) and a LAYER_EFO group with one shape per
// structure, keyed by its id. Units are millimetres of a heart about 100 mm across.
//
// The walls are one shape (the myocardium, drawn as grey ground); the cavities, septa and valves lie
// on it. The conduction system runs in the walls: the sinoatrial node where the superior vena cava
// meets the right atrium, the atrioventricular node in the lower interatrial septum above the
// tricuspid annulus, the bundle of His through the top of the interventricular septum, the right and
// left bundle branches down either side of the septum, and the Purkinje fibres in the ventricular walls.

const U = (n) => `UBERON_${n}`;

const SHAPES = [
  // The myocardium and the heart as a whole.
  [U('0000948'), 'M17 40C15 48 15 58 18 64C22 76 34 88 48 95C57 99 65 102 71 102C78 101 86 93 90 82'
    + 'C94 71 95 60 93 52C94 44 93 36 89 31C82 26 66 27 56 30C52 29 49 29 46 30C43 27 40 27 37 28'
    + 'L36 30L26 30L25 31C21 33 18 36 17 40Z'],
  [U('0001585'), 'M25 8L37 8L37 36L25 36Z'],
  // The descending aorta, cut across behind the left atrium.
  [U('0000947'), 'M68 21A6.5 6.5 0 1 0 81 21A6.5 6.5 0 1 0 68 21Z'],
  [U('0002016'), 'M86 39L99 36L99 42L87 45ZM87 48L99 49L99 55L86 54Z'],
  [U('0002078'), 'M21 40C20 46 20 52 23 57L47 57L47 37C42 33 34 32 28 33C24 34 22 37 21 40Z'],
  [U('0002079'), 'M53 37C61 33 77 33 85 36C89 41 89 50 86 57L53 57Z'],
  [U('0002080'), 'M24 61L46 61C48 72 52.5 82 57.5 89C48 88 35 82 28 74C25 69 23 65 24 61Z'],
  [U('0002084'), 'M57 61L85 61C87 70 84 81 74 90C68 81 61 72 57 61Z'],
  [U('0002085'), 'M47 36L53 36L53 57L47 57Z'],
  [U('0002094'), 'M46.5 58L55.5 58C57.5 70 62 81 70 93L64 96C56 85 50 73 46.5 58Z'],
  // The valves: the annulus and the leaflets hanging into the ventricle.
  [U('0002134'), 'M23 56.5L46.5 56.5L46.5 60C44 60 43 67 40.5 67C38 67 38 60 35.5 60C33 60 32 67 29.5 67'
    + 'C27 67 26 60 23 60Z'],
  [U('0002135'), 'M55.5 56.5L86 56.5L86 60C82 60 80 68 77 68C74 68 73 60 71 60C69 60 68 68 65 68'
    + 'C62 68 60 60 55.5 60Z'],
  // The conduction system.
  ['VLH_sinoatrial_node', 'M24 35C24 32 27 30.5 30 31C33 31.5 34 33.5 33.5 35.5C33 37.5 30 38.5 27.5 38C25 37.5 24 36.5 24 35Z'],
  ['VLH_atrioventricular_node', 'M46.5 53C46.5 51 48 50 50 50C52 50 53.5 51 53.5 53C53.5 55 52 56 50 56'
    + 'C48 56 46.5 55 46.5 53Z'],
  ['VLH_bundle_of_his', 'M49 57L52.5 57L53 64L49.5 64Z'],
  ['VLH_right_bundle_branch', 'M49.5 64L52 64C52.5 72 55.5 80 60 86.5L58 88C53 81 50 72.5 49.5 64Z'],
  ['VLH_left_bundle_branch', 'M51.5 64L54 63.5C55.5 71 59.5 80 66 88.5L64 90C58 81 53 72 51.5 64Z'],
  ['VLH_purkinje_fibres', 'M66 95C75 97 85 88 87.5 73L90 73.5C87.5 90 77 100 66 97.5Z'
    + 'M60 96C46 92 30 82 21.5 67L19.5 68C28 84 44 95 60 98.5Z'],
];

function heartSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="110" viewBox="0 0 100 110">'
    + '<g id="LAYER_OUTLINE"><path style="fill:none;stroke:#b4b8bc;stroke-width:0.5" d="M14 40C11 50 12 62 16 68'
    + 'C22 82 36 94 50 99C59 103 67 106 73 105C82 104 90 95 94 83C98 70 98 58 96 50C97 40 95 32 90 27'
    + 'C83 22 66 23 56 26"/></g>'
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { heartSvg, HEART_SHAPES: SHAPES.map(([id]) => id) };
