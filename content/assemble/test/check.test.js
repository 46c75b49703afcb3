'use strict';
// Run with: node --test content/assemble/test/
const test = require('node:test');
const assert = require('node:assert/strict');
const { checkPinGeometry, checkPartOf, checkPartOfInCategory, checkLabels, checkMedicineFacts, pngSize, PIN_WIDTH_PX, PIN_HEIGHT_PX } = require('../check');
const { PART_OF } = require('../../anatomy/lib/structures');

const picture = (pins, width = 1000, height = 500) => ({ file: 'p.png', width, height, pins });
const pin = (id, x, y) => ({ id, x, y });

test('pins closer than 40 px on one picture are refused, 40 px apart pass', () => {
  assert.deepEqual(checkPinGeometry([picture([pin('a', 0.5, 0.5), pin('b', 0.54, 0.5)])]), []);
  const faults = checkPinGeometry([picture([pin('a', 0.5, 0.5), pin('b', 0.539, 0.5)])]);
  assert.equal(faults.length, 1);
  assert.match(faults[0], /pins a and b are 39\.0 px apart/);
  // Distance is measured in pixels, so the same fractions on a taller picture are farther apart.
  assert.deepEqual(checkPinGeometry([picture([pin('a', 0.5, 0.5), pin('b', 0.5, 0.55)], 1000, 800)]), []);
  assert.equal(checkPinGeometry([picture([pin('a', 0.5, 0.5), pin('b', 0.5, 0.55)], 1000, 500)]).length, 1);
});

test('a pin whose graphic would leave the picture is refused', () => {
  // The graphic stands on its tip: 48 px wide, 64 px tall above the point.
  assert.equal(PIN_WIDTH_PX, 48);
  assert.equal(PIN_HEIGHT_PX, 64);
  const cases = [
    ['top edge (rectus abdominis at y 0.028)', pin('top', 0.45, 0.028), 753, 960, true],
    ['just low enough', pin('ok', 0.5, 64 / 960), 960, 960, false],
    ['left edge', pin('left', 20 / 960, 0.5), 960, 960, true],
    ['right edge', pin('right', 950 / 960, 0.5), 960, 960, true],
    ['bottom edge, tip on the last row', pin('bottom', 0.5, 1), 960, 960, false],
  ];
  for (const [what, p, w, h, refused] of cases) {
    const faults = checkPinGeometry([picture([p], w, h)]);
    assert.equal(faults.length, refused ? 1 : 0, what);
    if (refused) assert.match(faults[0], /would be drawn outside the picture/, what);
  }
});

test('a picture carrying a structure and one of its parts is refused, also through a chain of parts', () => {
  const table = [['thalamus', 'diencephalon'], ['diencephalon', 'brain'], ['chamber', 'heart']];
  assert.deepEqual(checkPartOf([picture([pin('heart', 0.2, 0.2), pin('brain', 0.8, 0.8)])], table), []);
  assert.match(checkPartOf([picture([pin('heart', 0.2, 0.2), pin('chamber', 0.8, 0.8)])], table)[0], /carries heart and its part chamber/);
  assert.match(checkPartOf([picture([pin('thalamus', 0.2, 0.2), pin('brain', 0.8, 0.8)])], table)[0], /carries brain and its part thalamus/);
  // The pack's own table: Heart beside a chamber.
  const faults = checkPartOf([picture([pin('UBERON_0000948', 0.2, 0.2), pin('UBERON_0002084', 0.8, 0.8)])], PART_OF);
  assert.equal(faults.length, 1);
});

test('a category asking a structure and one of its parts on any two of its pictures is refused', () => {
  const table = [['q_wave', 'qrs_complex'], ['gyrus', 'lobe'], ['lobe', 'cortex']];
  assert.deepEqual(checkPartOfInCategory([{ name: 'EC01 ECG', ids: ['q_wave', 'p_wave', 'q_wave'] }], table), []);
  const faults = checkPartOfInCategory([
    { name: 'EC01 ECG', ids: ['q_wave', 'p_wave', 'qrs_complex'] },
    { name: 'AN05 Brain', ids: ['gyrus', 'cerebellum', 'cortex'] },
  ], table);
  assert.deepEqual(faults, ['EC01 ECG: asks qrs_complex and its part q_wave', 'AN05 Brain: asks cortex and its part gyrus']);
  // The pack's own table: the left atrial appendage is part of the left atrium.
  assert.equal(checkPartOfInCategory([{ name: 'AN02 Thorax', ids: ['UBERON_0006618', 'UBERON_0002079'] }], PART_OF).length, 1);
});

test('every question is labelled "Name (description)" in every language', () => {
  const langs = ['en', 'fr'];
  const q = (answer, classification) => ({ where: 'MD01 Medicine: x', answer, classification });
  const good = q({ en: 'Metoprolol', fr: 'Métoprolol' }, { en: 'Metoprolol (Beta blocker)', fr: 'Métoprolol (Bêtabloquant)' });
  assert.deepEqual(checkLabels([good], langs), []);
  const cases = [
    ['the class alone', q({ en: 'Metoprolol', fr: 'Métoprolol' }, { en: 'Beta blocker', fr: 'Métoprolol (Bêtabloquant)' }), /\(en\): classification "Beta blocker"/],
    ['an empty description', q({ en: 'Metoprolol', fr: 'Métoprolol' }, { en: 'Metoprolol ( )', fr: 'Métoprolol (Bêtabloquant)' }), /\(en\)/],
    ['another name', q({ en: 'Metoprolol', fr: 'Métoprolol' }, { en: 'Metoprolol (Beta blocker)', fr: 'Bisoprolol (Bêtabloquant)' }), /\(fr\)/],
    ['no closing bracket', q({ en: 'Metoprolol', fr: 'Métoprolol' }, { en: 'Metoprolol (Beta blocker', fr: 'Métoprolol (Bêtabloquant)' }), /\(en\)/],
  ];
  for (const [what, question, re] of cases) {
    const faults = checkLabels([question], langs);
    assert.equal(faults.length, 1, what);
    assert.match(faults[0], re, what);
  }
});

test('a medicine paragraph that another drug of the table also fits is refused', () => {
  const medicines = [
    { id: 'metoprolol', class: 'Beta blocker' }, { id: 'bisoprolol', class: 'Beta blocker' }, { id: 'furosemide', class: 'Loop diuretic' },
  ];
  const facts = {
    metoprolol: { facts: ['beta1-selective', 'heart-failure', 'cyp2d6-metabolism'], says: ['beta1-selective', 'cyp2d6-metabolism'] },
    bisoprolol: { facts: ['beta1-selective', 'heart-failure', 'once-daily'], says: ['beta1-selective', 'once-daily'] },
  };
  // A drug alone in its class needs no entry; each paragraph above names a fact the other lacks.
  assert.deepEqual(checkMedicineFacts(medicines, facts), []);
  const cases = [
    ['a paragraph saying only what both share',
      { ...facts, metoprolol: { ...facts.metoprolol, says: ['beta1-selective', 'heart-failure'] } }, /metoprolol: its paragraph fits bisoprolol as well/],
    ['a paragraph saying what its facts do not hold',
      { ...facts, bisoprolol: { ...facts.bisoprolol, says: ['once-daily', 'non-selective'] } }, /bisoprolol: its paragraph says non-selective/],
    ['a drug sharing its class without an entry', { metoprolol: facts.metoprolol }, /bisoprolol: no facts, though 2 drugs share its class/],
    ['an entry for a drug the pack lacks', { ...facts, atenolol: { facts: [], says: [] } }, /atenolol is not a medicine of the pack/],
  ];
  for (const [what, table, re] of cases) {
    const faults = checkMedicineFacts(medicines, table);
    assert.ok(faults.some((f) => re.test(f)), `${what}: ${faults.join('; ')}`);
  }
  // The pack's own table holds.
  const pack = require('../../texts/medicine.json');
  const table = require('../../texts/medicine-facts.json');
  assert.deepEqual(checkMedicineFacts(Object.entries(pack).map(([id, m]) => ({ id, class: m.class.en })), table), []);
});

test('a PNG size is read from its header', () => {
  const header = Buffer.alloc(24);
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]).copy(header, 0);
  header.write('IHDR', 12, 'latin1');
  header.writeUInt32BE(753, 16);
  header.writeUInt32BE(960, 20);
  assert.deepEqual(pngSize(header), { width: 753, height: 960 });
  assert.throws(() => pngSize(Buffer.alloc(10)), /not a PNG/);
});
