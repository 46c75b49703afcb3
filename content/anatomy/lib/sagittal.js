'use strict';
// Our own drawing of the head and neck cut in the midline, the face to the viewer's left, in the
// drawings' layout: a LAYER_OUTLINE group (the profile, the cervical vertebrae and the mandible, in
// grey) and a LAYER_EFO group with one shape per structure, keyed by its id. Units are millimetres
// of a head about 100 mm from the nose to the back of the neck; y grows downwards.
//
// The airway: the nasal cavity above the hard palate opens through the choanae into the nasopharynx,
// which lies behind them and above the soft palate; the oropharynx runs from the soft palate to the
// tip of the epiglottis, behind the back of the tongue; the laryngopharynx from there to the start of
// the oesophagus at the sixth cervical vertebra, behind the larynx. The larynx (vocal folds at its
// middle) leads down into the trachea, with the oesophagus behind it, in front of the vertebrae.

const U = (n) => `UBERON_${n}`;

const SHAPES = [
  [U('0001707'), 'M9 47C8 41 13 35 21 31C29 28 38 30 44 35L49 46L43 49.5L16 51L11 50Z'],
  [U('0003216'), 'M15 51L43 49.5L43 53L15 55Z'],
  [U('0001733'), 'M43 49.5C48 49.5 52 52.5 54 57.5C55 61 54.5 64.5 52.5 64.5C50.5 64 48 58.5 43 53Z'],
  [U('0001728'), 'M49 46L44 35C50 33 57 35 61.5 39L61.5 56L55.5 57C54 53 51.5 50 49 46Z'],
  [U('0001729'), 'M55.5 57.5L61.5 57L61.5 78L53.5 78C52.5 73 52.5 69 53 66C54.5 64 55.5 61 55.5 57.5Z'],
  [U('0001051'), 'M54.5 79L61.5 79L61.5 96L56 96C55.5 90 55 84 54.5 79Z'],
  [U('0001723'), 'M15 61C14.5 57 20 56 30 56C40 56 47 58.5 50.5 63.5C52.5 69 51.5 74 48 77'
    + 'C41 78.5 31 76 23 71.5C17.5 68 15 65 15 61Z'],
  [U('0001737'), 'M41 82L54 82L55 101L42.5 101C40.5 95 40 88 41 82Z'],
  [U('0000388'), 'M46.5 85C46.5 81 48 77.5 51.5 75L54 76.5C51.5 78.5 50 81.5 50 85Z'],
  ['VLS_vocal_fold', 'M42 88.5L51 91.5L42 94.5Z'],
  [U('0003126'), 'M42.5 101L55 101L55.5 122L43 122Z'],
  [U('0001043'), 'M56 96L61.5 96L61.5 122L56 122Z'],
];

const OUTLINE = [
  // The profile of the head and neck.
  'M20 6C10 12 7 22 8 30C5 34 2 39 2 43C2 46 5 47 8 47C9 50 10 53 12 55C10 57 10 59 12 60C10 62 10 64 12 66'
  + 'C12 70 14 74 18 75C24 77 30 79 34 84L36 124L88 124C86 100 86 80 90 60C95 45 96 25 86 12C72 2 36 0 20 6Z',
  // The cervical vertebrae, their bodies in front of the spinal canal.
  ...[44, 55, 66, 77, 88, 99, 110].map((y) => `M63 ${y}L73 ${y}L73 ${y + 9}L63 ${y + 9}Z`),
  // The mandible, in front of and below the tongue.
  'M12 66C16 72 22 76 30 78L34 82L32 85C24 83 16 79 12 74Z',
];

function sagittalSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  const outline = OUTLINE.map((d) => `<path d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="125" viewBox="0 0 100 125">'
    + `<g id="LAYER_OUTLINE"><g style="fill:#e4e6e8;stroke:#8a8f94;stroke-width:0.4">${outline}</g></g>`
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { sagittalSvg };
