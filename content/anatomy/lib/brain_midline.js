'use strict';
// Our own drawing of the brain cut in the midline, the front to the viewer's left, in the drawings'
// layout (LAYER_OUTLINE: nothing but the spinal cord below the medulla; LAYER_EFO: one shape per
// structure, keyed by its id). Units are millimetres of a brain about 110 mm long; y grows down.
//
// The corpus callosum arches over the thalamus from its genu in front to its splenium behind; the
// hypothalamus lies below and in front of the thalamus, with the pituitary hanging from it on its
// stalk; the pineal gland sits behind the thalamus, above the midbrain. The brainstem runs down from
// the midbrain through the pons (bulging forwards) to the medulla; the fourth ventricle is the tent
// between the pons and medulla in front and the cerebellum behind.

const U = (n) => `UBERON_${n}`;

const SHAPES = [
  // The medial surface of the hemisphere: the ground the rest lies on.
  [U('0000956'), 'M10 50C8 30 24 10 52 8C80 6 104 18 110 40C114 54 108 64 98 66C90 66 84 62 78 60'
    + 'C70 58 60 60 50 62C40 66 28 70 18 66C12 62 10 56 10 50Z'],
  [U('0002336'), 'M30 44C28 34 40 27 56 27C70 27 82 31 87 39C89 43 88 48 84 49C81 45 75 37 60 36'
    + 'C47 35 39 39 37.5 44C37 47.5 39.5 50 42 51.5L38.5 54C33 52 30 48.5 30 44Z'],
  [U('0001897'), 'M49 47C49 42 54 39.5 60 39.5C66 39.5 70 42 70 46.5C70 51 65 53.5 59 53.5C53 53.5 49 51.5 49 47Z'],
  [U('0001898'), 'M41 55C44 52 48 52 51 53.5C53 55 53.5 58 52 61L46 62.5C43 61.5 40.5 58.5 41 55Z'],
  [U('0000007'), 'M47.5 62.5L50 62.5L50.5 66C53 66.5 54 69 52.5 71C51 72.5 47 72.5 45.5 71C44 69 45 66.5 47.5 66Z'],
  [U('0001905'), 'M72 49.5C72 47.5 74 46.5 76 47C78 47.5 79 49 78.5 50.5C78 52 76 53 74 52.5C72.5 52 72 51 72 49.5Z'],
  [U('0001891'), 'M54 55C60 54.5 68 54 73 55.5L72 64L55.5 64C54.5 61 54 58 54 55Z'],
  [U('0000988'), 'M55.5 64L72 64C73.5 68 73 74 70 78L56 78C51 74.5 51 68 55.5 64Z'],
  [U('0001896'), 'M56.5 78L69.5 78C69.5 84 68.5 90 67.5 96L59.5 96C58.5 90 57 84 56.5 78Z'],
  [U('0002422'), 'M72 66.5L82 72.5L70.5 81.5C71.5 77 72.5 71 72 66.5Z'],
  [U('0002037'), 'M74 61C84 57 97 61 101 69C105 79 97 89 85 89C78 89 73 86 71 83L82 72.5L73 65.5'
    + 'C73 63.5 73.5 62 74 61Z'],
];

function brainMidlineSvg() {
  const efo = SHAPES.map(([id, d]) => `<path id="${id}" style="fill:none;stroke:none" d="${d}"/>`).join('');
  return '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="104" viewBox="0 0 120 104">'
    + '<g id="LAYER_OUTLINE"><path style="fill:#e4e6e8;stroke:#8a8f94;stroke-width:0.4" d="M59.5 95L67.5 95L67 104L60 104Z"/></g>'
    + `<g id="LAYER_EFO">${efo}</g></svg>`;
}

module.exports = { brainMidlineSvg };
